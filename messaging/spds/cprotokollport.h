#pragma once

#include "messaging/spdi/iprotokollport.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace SPDS {

class CSpdContext;
class CSpdReader;
class CSpdSender;

// What a received frame did at its port.
enum class EFrameTaken {
    eTaken,
    // It completed a datagram that filled the port's queue.
    eQueueFull,
    // The datagram grew past its limit and was dropped.
    eTooLarge,
};

// An open port of a link. Owned by its user; destroying it detaches it from
// its link (and the link's receiver) before its memory goes.
class CProtokollPort : public SPDI::IProtokollPort {
public:
    CProtokollPort(std::uint8_t portId, SPDI::IProtokollCB* callback, CSpdSender* sender, CSpdContext* link);
    ~CProtokollPort() override;
    CProtokollPort(const CProtokollPort&) = delete;
    CProtokollPort& operator=(const CProtokollPort&) = delete;

    SPDI::CTypedReaderPtr getNextReceived() override;
    SPDI::CTypedWriterPtr createWriter() override;
    std::uint8_t getPortId() const override { return mPortId; }
    SPDI::IProtokollCB* getCallback() const override { return mCallback; }

    // Appends a received frame to the datagram under assembly; a last
    // fragment completes it, queues it and then tells the user (with the
    // port's lock let go). A complete datagram is always queued: the link
    // stops reading while the queue is full.
    EFrameTaken appendFrame(const std::uint8_t* data, std::uint32_t count, bool last);
    // Drops a datagram whose last frame has not arrived.
    void discardAssembly();
    std::size_t getQueuedCount();

    // The link is gone; the port stays usable as a closed one.
    void detachFromLink();

private:
    enum class EAppended { eKept, eQueued, eQueuedFull, eTooLarge };
    EAppended append(const std::uint8_t* data, std::uint32_t count, bool last);

    std::uint8_t mPortId;
    SPDI::IProtokollCB* mCallback;
    CSpdSender* mSender;
    CSpdContext* mLink;
    std::unique_ptr<CSpdReader> mAssembly;
    std::deque<std::unique_ptr<CSpdReader>> mReceived;
    std::recursive_mutex mMutex;
};

} // namespace SPDS
