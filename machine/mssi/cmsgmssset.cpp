/*
 * Remembers the state and value of the last dispatched request for the whole process and
 * translates states to names. Dispatch writes the pair with the channel's lock already held, while
 * the getters and the reset take that lock themselves.
 */
#include "machine/mssi/cmsgmssset.h"

#include "frame/bti/cscopedlock.h"
#include "machine/mssi/cmsstrace.h"

namespace MSSI {

namespace {

    // Guarded by the channel's lock.
    std::int32_t gLastState = eMSSDeactivate;
    std::uint32_t gLastValue = 0;

    // In enum order without gaps, starting at -1. Subtracting eMSSAbort shifts a state to its
    // index: StartSU is 2, so index 3. A new state needs its name here and the upper bound below
    // moved.
    constexpr const char* kStateNames[] = { "Abort", "Stop", "StartFC", "StartSU", "Change", "Activate", "Deactivate",
        "Kickback", "ActivateUB", "StopNozero", "DisableStart", "EnableStart" };

} // namespace

const char* getStateName(std::int32_t state)
{
    if (state < eMSSAbort || state > eMSSEnableStart)
        return "Undefined";
    return kStateNames[state - eMSSAbort];
}

bool CMsgMSSSet::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Stored before delivery, so the record is already current when receivers handle the request.
    gLastState = mState;
    gLastValue = mValue;
    return IMessage::dispatchToReceivers(receivers, target);
}

void CMsgMSSSet::traceSend(TCSI::CTraceArea& area)
{
    traceMSSMessage(
        *this, "CMsgMSSSet", "State=" + std::string(getStateName(mState)) + " Value=" + std::to_string(mValue), area);
}

std::int32_t CMsgMSSSet::getLastState()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastState;
}

std::uint32_t CMsgMSSSet::getLastValue()
{
    BTI::CScopedLock guard(channel().getLock());
    return gLastValue;
}

void CMsgMSSSet::resetLast()
{
    BTI::CScopedLock guard(channel().getLock());
    gLastState = eMSSDeactivate;
    gLastValue = 0;
}

} // namespace MSSI
