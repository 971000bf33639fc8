#pragma once

#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "links/srci/cmsgsrctestuserconfirmed.h"
#include "messaging/msbi/cmsghandler.h"

namespace MSBI {
class IMsgBus;
}

namespace MSB {

// Joins the bus to the typed channels of the three service test messages:
// what arrives on a channel goes onto the bus, what another handler puts on
// the bus goes onto the channel, and neither comes back to where it came
// from. Made on the bus manager's thread, where its receivers run.
class CBus2Channel : public MSBI::CMsgHandler {
public:
    explicit CBus2Channel(MSBI::IMsgBus& bus);
    ~CBus2Channel() override;

    std::string getName() const override { return "CBus2Channel"; }

    // Bus to channel, on the bus thread.
    void onMsgSrcCommand(MSBI::CMsgSrcCommand& message) override;
    void onMsgSrcResponse(MSBI::CMsgSrcResponse& message) override;
    void onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& message) override;

    // Channel to bus, on the receivers' thread.
    void forwardToBus(const SRCI::CMsgSRCTestCommand& message);
    void forwardToBus(const SRCI::CMsgSRCTestResponse& message);
    void forwardToBus(const SRCI::CMsgSRCTestUserConfirmed& message);

private:
    template <class M> class CReceiver : public M::Receiver {
    public:
        explicit CReceiver(CBus2Channel& owner)
            : mOwner(owner)
        {
        }
        void onMessage(const M& message) override { mOwner.forwardToBus(message); }

    private:
        CBus2Channel& mOwner;
    };

    MSBI::IMsgBus& mBus;
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender mCommandSender;
    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender mResponseSender;
    SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender mConfirmationSender;
    CReceiver<SRCI::CMsgSRCTestCommand> mCommandReceiver;
    CReceiver<SRCI::CMsgSRCTestResponse> mResponseReceiver;
    CReceiver<SRCI::CMsgSRCTestUserConfirmed> mConfirmationReceiver;
};

} // namespace MSB
