/*
 * Keeps the last announced system mode in two variables of this file. Dispatching an announcement
 * writes them, getLastSystemMode reads them and resetLastSystemMode puts back the pair for no
 * mode. The channel's lock covers each access, so run mode and sub mode stay together.
 */
#include "machine/maci/cmsgmacsystemmodechanged.h"

#include "frame/bti/cscopedlock.h"
#include "frame/symi/erunmodes.h"
#include "machine/maci/cmodemessagetrace.h"

namespace MACI {

namespace {

    constexpr std::int32_t kNoRunMode = static_cast<std::int32_t>(SYMI::ERunModes::LAST_RUNMODE);
    constexpr std::int32_t kNoSubMode = static_cast<std::int32_t>(SYMI::ESYMISubModes::LAST_SUBMODE);

    // Guarded by the channel's lock.
    std::int32_t gLastRunMode = kNoRunMode;
    std::int32_t gLastSubMode = kNoSubMode;

} // namespace

bool CMsgMACSystemModeChanged::dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // Stored ahead of delivery, so a receiver that asks for the last mode in its handler gets this
    // mode or a newer one.
    gLastRunMode = mRunMode;
    gLastSubMode = mSubMode;
    return IMessage::dispatchToReceivers(receivers, target);
}

void CMsgMACSystemModeChanged::traceSend(TCSI::CTraceArea& area) { traceModeMessage(*this, mRunMode, mSubMode, area); }

void CMsgMACSystemModeChanged::getLastSystemMode(std::int32_t& runMode, std::int32_t& subMode)
{
    // Held over both reads: between the announcements (1, 1) and (2, 95) a caller could otherwise
    // get (1, 95).
    BTI::CScopedLock guard(channel().getLock());
    runMode = gLastRunMode;
    subMode = gLastSubMode;
}

void CMsgMACSystemModeChanged::resetLastSystemMode()
{
    BTI::CScopedLock guard(channel().getLock());
    gLastRunMode = kNoRunMode;
    gLastSubMode = kNoSubMode;
}

} // namespace MACI
