/*
 * Relays three service test messages between the bus and their typed channels, in both directions.
 * What comes from a channel is stamped with this bridge as its origin before it goes onto the bus,
 * and the bus-side methods drop messages with that stamp. In the other direction, each receiver
 * ignores the bridge's own sender.
 */
#include "messaging/msb/cbus2channel.h"

#include "messaging/msbi/cmsgptuserconfirmed.h"
#include "messaging/msbi/cmsgsrccommand.h"
#include "messaging/msbi/cmsgsrcresponse.h"
#include "messaging/msbi/imsgbus.h"

namespace MSB {

CBus2Channel::CBus2Channel(MSBI::IMsgBus& bus)
    : mBus(bus)
    , mCommandReceiver(*this)
    , mResponseReceiver(*this)
    , mConfirmationReceiver(*this)
{
    mCommandReceiver.setIgnoredSender(&mCommandSender);
    mResponseReceiver.setIgnoredSender(&mResponseSender);
    mConfirmationReceiver.setIgnoredSender(&mConfirmationSender);
    setSubscribed(MSBI::CMsgSrcCommand::kMsgId, true);
    setSubscribed(MSBI::CMsgSrcResponse::kMsgId, true);
    setSubscribed(MSBI::CMsgPTUserConfirmed::kMsgId, true);
    // The bus is passed in because the manager publishes it only after the bus constructor, which
    // makes this bridge, has returned.
    subscribeTo(mBus, 1);
}

CBus2Channel::~CBus2Channel()
{
    // The receivers hold a reference to this bridge, so they leave their channels before it goes.
    mCommandReceiver.detachFromChannel();
    mResponseReceiver.detachFromChannel();
    mConfirmationReceiver.detachFromChannel();
    unsubscribeFrom(mBus);
}

void CBus2Channel::onMsgSrcCommand(MSBI::CMsgSrcCommand& message)
{
    if (message.getOrigin() != this)
        mCommandSender.send(message.getCommand());
}

void CBus2Channel::onMsgSrcResponse(MSBI::CMsgSrcResponse& message)
{
    if (message.getOrigin() != this)
        mResponseSender.send(message.getResponse());
}

void CBus2Channel::onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& message)
{
    if (message.getOrigin() != this)
        mConfirmationSender.send(message.getConfirmation());
}

void CBus2Channel::forwardToBus(const SRCI::CMsgSRCTestCommand& message)
{
    auto* forwarded = new MSBI::CMsgSrcCommand(message.getCommand());
    // Set before the send: once queued, the message may be dispatched and deleted at any moment.
    forwarded->setOrigin(this);
    mBus.send(forwarded);
}

void CBus2Channel::forwardToBus(const SRCI::CMsgSRCTestResponse& message)
{
    auto* forwarded = new MSBI::CMsgSrcResponse(message.getResponse());
    forwarded->setOrigin(this);
    mBus.send(forwarded);
}

void CBus2Channel::forwardToBus(const SRCI::CMsgSRCTestUserConfirmed& message)
{
    auto* forwarded = new MSBI::CMsgPTUserConfirmed(message.getConfirmation());
    forwarded->setOrigin(this);
    mBus.send(forwarded);
}

} // namespace MSB
