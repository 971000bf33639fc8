#pragma once

#include "messaging/spds/cspdsender.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace IOPI {
class ICommunicationChannel;
}

namespace SPDS {

class CSpdDatagramm;

// Sends the datagrams of a link in the order they were handed over, each
// cut into frames. A channel send carries up to framesPerWrite frames of one
// datagram, so that the frames of an answer leave together; a send not
// confirmed within kFrameTimeoutMs closes the link.
class CSpdCommunicationChannelSender : public OMReactive, public CSpdSender {
public:
    static constexpr unsigned kFrameTimeoutMs = 10000;
    // For a byte stream: the frames of up to 30 KB of a datagram per send.
    static constexpr std::uint32_t kStreamFramesPerWrite = 16;

    // framesPerWrite 1 for a channel whose every send must hold one frame
    // (the tunnel: each send becomes one datagram of its port).
    CSpdCommunicationChannelSender(
        IOPI::ICommunicationChannel& channel, OMThread* thread, std::uint32_t framesPerWrite = 1);
    ~CSpdCommunicationChannelSender() override;

    // Any thread. With no free datagram record, or when the link's thread
    // refuses the event, the datagram is dropped and its user told at once.
    bool send(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback) override;

    bool isConnected() const;
    std::size_t getQueuedCount() const { return mQueue.size(); }

private:
    struct Chart;

    void makeCurrent(CSpdDatagramm* datagramm);
    // Cuts the frames of the next send of the current datagram; false when
    // all of it has been sent.
    bool cutNextWrite();
    void finishCurrent();
    void dropAll();
    static void drop(CSpdDatagramm* datagramm);

    IOPI::ICommunicationChannel& mChannel;
    std::uint32_t mFramesPerWrite;
    // The frames of the send under way; the buffer keeps its room.
    std::vector<std::uint8_t> mWrite;
    CSpdDatagramm* mCurrent = nullptr;
    std::deque<CSpdDatagramm*> mQueue;

    OMChartPtr<Chart> mChart;
};

} // namespace SPDS
