#pragma once

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iserialprotokollmgr.h"

#include <atomic>
#include <memory>
#include <vector>

namespace SPDS {

class CCommunicationChannelProtokollPort;
class CSpdCommunicationChannelContext;

// The component manager of the serial service protocol: builds the link
// "Main" on the channel to the PC and the link "Monitor" inside port 89 of
// it, serves the control port 0 itself and opens ports for the users.
class CSerialProtokollMGR : public SPDI::ISerialProtokollMGR, public SPDI::IProtokollCB {
public:
    static constexpr const char* kMainLinkName = "Main";
    static constexpr const char* kMonitorLinkName = "Monitor";
    static constexpr const char* kUsbChannelName = "comHostViaUsb";
    static constexpr const char* kTcpChannelName = "comHostViaTcpIp";

    CSerialProtokollMGR();
    ~CSerialProtokollMGR() override;

    // Thread owner.
    std::string getName() const override { return "SPD"; }
    int getDefaultPriority() const override { return 12; }

    // Lifecycle: only the create step does something.
    void doCreateSubSystem() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    void closePort(SPDI::IProtokollPort& port) override;
    std::unique_ptr<SPDI::IProtokollPort> openPort(std::uint8_t portId, SPDI::IProtokollCB* callback) override;

    // The control port's user.
    void onConnectionFailed() override {}
    void onReceived() override;
    void onSent() override {}

    bool isPeerAttached() const { return mPeerAttached.load(); }
    // The links in creation order ("Main", "Monitor"); empty without a channel.
    CSpdCommunicationChannelContext* getLink(std::size_t index) const;

private:
    void sendControl(std::uint32_t code, std::uint32_t portId);

    std::atomic<bool> mPeerAttached { false };
    std::unique_ptr<CCommunicationChannelProtokollPort> mTunnelChannel;
    std::vector<std::unique_ptr<CSpdCommunicationChannelContext>> mLinks;
    std::unique_ptr<SPDI::IProtokollPort> mControlPort;
    std::unique_ptr<SPDI::IProtokollPort> mTunnelPort;
};

} // namespace SPDS
