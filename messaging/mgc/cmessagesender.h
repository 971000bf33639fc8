#pragma once

#include "messaging/msgi/imsgsender.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace MSGI {
class IMessage;
}

namespace MGC {

// Port 6: the PC sends a message as XML text; it is published in the machine
// as if a component had sent it, and the PC is answered with the message as
// read, its sequence number and its class name. Its own attributes are the
// send request.
class CMessageSender : public OMReactive, public SPDI::IProtokollCB, public SERI::IComplexType {
public:
    static constexpr std::uint8_t kPortId = 6;

    // The attributes that close an answer: -1 and no name when nothing was
    // published.
    class CSenderRecord : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CSender"; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

        std::int32_t mMessageId = -1;
        std::string mMessageName;
    };

    // Publishes one request's message on its class's channel.
    class CSender : public MSGI::IMsgSender, public CSenderRecord {
    public:
        explicit CSender(MSGI::IMsgChannel* channel)
            : IMsgSender(channel)
        {
        }
    };

    explicit CMessageSender(OMThread* thread);
    ~CMessageSender() override;

    bool openPort();
    void closePort();
    SPDI::IProtokollPort* getPort() const { return mPort.get(); }

    void onConnectionFailed() override;
    void onLinkDown() override;
    void onReceived() override;
    void onSent() override;

    // Handles the waiting requests in order; one waits while the machine is
    // still busy with the previous publication (see mPublished).
    void processReceived();
    void handleSendRequest(BTI::ITypedReader& datagram);

    // How long at most a request waits for the previous one, looking again
    // at every step.
    static constexpr unsigned kPaceLimitMs = 500;
    static unsigned paceStepMs();

    const char* getClassName() const override { return "CMessageSender"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

private:
    struct Chart;

    // A port callback posts its event only while none of its kind waits, so
    // that a burst of datagrams cannot empty the event pools; the handler
    // clears the mark before it looks at the port.
    template <class Event> void postOnce(std::atomic<bool>& pending, std::int32_t assertLine);
    void dropMessage();
    // Whether the previous publication may still be at work: a delivery of it
    // is queued or in hand, or the threads have more events waiting than just
    // before it (what its receivers posted on). A request that came in one burst with others is
    // published only when the machine has caught up, so that a PC sending
    // faster than the receivers' pools can take loses nothing; a receiver
    // that keeps the message holds the next request back kPaceLimitMs at most.
    bool previousStillAtWork();
    void releasePublished();
    std::size_t pendingEventsElsewhere() const;
    void onPaceStep();

    std::uint16_t mObjectId = 0;
    // One reference while a request is handled; none between requests.
    MSGI::IMessage* mMessage = nullptr;
    std::unique_ptr<SPDI::IProtokollPort> mPort;
    // The last published message, one reference, until it is done.
    MSGI::IMessage* mPublished = nullptr;
    MSGI::IMsgChannel* mPublishedChannel = nullptr;
    std::size_t mPendingBefore = 0;
    unsigned mPacedMs = 0;
    OMTimeoutHandle mPace;
    std::atomic<bool> mReceivedPending { false };
    std::atomic<bool> mSentPending { false };
    std::atomic<bool> mFailedPending { false };
    OMChartPtr<Chart> mChart;
};

} // namespace MGC
