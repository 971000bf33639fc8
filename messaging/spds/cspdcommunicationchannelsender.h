#pragma once

#include "messaging/spds/cspdsender.h"
#include "oxf/OMReactive.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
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
    // (the tunnel: each send becomes one datagram of its port). linkMutex:
    // the lock of the link's port table, held while a user is called.
    CSpdCommunicationChannelSender(IOPI::ICommunicationChannel& channel, OMThread* thread,
        std::recursive_mutex& linkMutex, std::uint32_t framesPerWrite = 1);
    ~CSpdCommunicationChannelSender() override;

    // Any thread. With no free datagram record, or when the link's thread
    // refuses the event, the datagram is dropped and its user told at once.
    bool send(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback) override;
    void forgetCallbacks(std::uint8_t portId) override;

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
    void drop(CSpdDatagramm* datagramm);
    // Calls the datagram's user unless its port has closed since.
    void report(const CSpdDatagramm& datagramm, void (SPDI::IProtokollCB::*callback)());

    IOPI::ICommunicationChannel& mChannel;
    std::uint32_t mFramesPerWrite;
    // The frames of the send under way; the buffer keeps its room.
    std::vector<std::uint8_t> mWrite;
    CSpdDatagramm* mCurrent = nullptr;
    std::deque<CSpdDatagramm*> mQueue;
    std::recursive_mutex& mLinkMutex;
    // Datagrams are numbered as they are handed over; those of a port
    // numbered below its mark were handed over before it closed.
    std::atomic<std::uint64_t> mNextSequence { 0 };
    std::array<std::uint64_t, 256> mForgottenBefore {};

    OMChartPtr<Chart> mChart;
};

} // namespace SPDS
