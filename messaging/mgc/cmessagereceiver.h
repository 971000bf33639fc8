#pragma once

#include "messaging/msgi/imsgreceiver.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class OMThread;

namespace MSGI {
class IMessage;
}

namespace MGC {

// Port 5: the PC names message classes; every message of a named class that
// is published in the machine afterwards is copied to the PC as XML text.
// Its own attributes are the registration record.
class CMessageReceiver : public OMReactive, public SPDI::IProtokollCB, public SERI::IComplexType {
public:
    static constexpr std::uint8_t kPortId = 5;

    // Copies the messages of one class, on the controller's thread. Made by
    // the first registration of its class; its attributes are the outgoing
    // record.
    class CReceiver : public MSGI::IMsgReceiver, public SERI::IComplexType {
    public:
        // Keeps a reference to the prototype, through which it joins and
        // leaves the lists of its class.
        CReceiver(MSGI::IMessage& prototype, std::string className, CMessageReceiver& owner);
        // Leaves every list of its class.
        ~CReceiver() override;

        void listen(bool on);

        void receive(MSGI::IMessage& message) override;

        const char* getClassName() const override { return mClassName.c_str(); }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

    private:
        std::int32_t mMessageId = 0;
        std::string mClassName;
        CMessageReceiver& mOwner;
        MSGI::IMessage& mPrototype;
        // Only while it is written.
        MSGI::IMessage* mMessage = nullptr;
    };

    explicit CMessageReceiver(OMThread* thread);
    ~CMessageReceiver() override;

    // Port 5 through the serial protocol manager; false when there is none
    // or the port does not open.
    bool openPort();
    void closePort();
    SPDI::IProtokollPort* getPort() const { return mPort.get(); }

    // Protocol thread: only post.
    void onConnectionFailed() override;
    void onLinkDown() override;
    void onReceived() override;
    void onSent() override;

    // Every waiting datagram, in order.
    void processReceived();
    void handleRegistration(BTI::ITypedReader& datagram);

    const char* getClassName() const override { return "CMessageReceiver"; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Tests: the forwarder of a class, or none.
    CReceiver* findForwarder(const std::string& className) const;
    std::size_t getForwarderCount() const { return mForwarders.size(); }

private:
    friend class CReceiver;
    struct Chart;

    // A port callback posts its event only while none of its kind waits, so
    // that a burst of datagrams cannot empty the event pools; the handler
    // clears the mark before it looks at the port.
    template <class Event> void postOnce(std::atomic<bool>& pending, std::int32_t assertLine);
    void send(const std::string& text);

    std::uint16_t mObjectId = 0;
    std::string mMessageName;
    bool mRegister = false;
    std::map<std::string, std::unique_ptr<CReceiver>> mForwarders;
    std::unique_ptr<SPDI::IProtokollPort> mPort;
    std::atomic<bool> mReceivedPending { false };
    std::atomic<bool> mSentPending { false };
    std::atomic<bool> mFailedPending { false };
    OMChartPtr<Chart> mChart;
};

} // namespace MGC
