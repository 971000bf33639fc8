#include "embroidery/emmcmd/cestimatedrivespeed.h"

#include "embroidery/emmcmd/emmcmdtrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/symi/erunmodes.h"

namespace EMMCmd {

namespace {
    bool isEmbroidering(std::int32_t runMode, std::int32_t subMode)
    {
        using SYMI::ERunModes;
        using SYMI::ESYMISubModes;
        if (runMode == static_cast<std::int32_t>(ERunModes::Embroidery))
            return true;
        return runMode == static_cast<std::int32_t>(ERunModes::Service)
            && (subMode == static_cast<std::int32_t>(ESYMISubModes::UserEbyTestPattern)
                || subMode == static_cast<std::int32_t>(ESYMISubModes::UserEmbroidery));
    }
} // namespace

CEstimateDriveSpeed::CEstimateDriveSpeed() { CMsgUMSPositionWindowReachedReceiver::detachFromChannel(); }

CEstimateDriveSpeed::~CEstimateDriveSpeed()
{
    if (mWindowIsRegistered)
        unregisterWindow(mWindowName);
}

void CEstimateDriveSpeed::onMessage(const MACI::CMsgMACSystemModeChanged&)
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    if (isEmbroidering(runMode, subMode)) {
        if (!mWindowIsRegistered) {
            CMsgUMSPositionWindowReachedReceiver::attachToChannel();
            registerWindow(mWindowName, 0);
            mWindowIsRegistered = true;
        }
    } else if (mWindowIsRegistered) {
        unregisterWindow(mWindowName);
        CMsgUMSPositionWindowReachedReceiver::detachFromChannel();
        mWindowIsRegistered = false;
    }
}

void CEstimateDriveSpeed::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (message.getWindowName() != mWindowName)
        return;
    std::uint64_t now = 0;
    OSSI::readHighResCounter(now);
    const std::int32_t sinceEntry = OSSI::getCounterDifferenceUs(mEntryTime, now);
    if (!message.mInWindow) {
        mTimeInWindowUs = sinceEntry;
        return;
    }
    // The first entry has no earlier one to measure a revolution from.
    if (mEntrySeen)
        mPeriodUs = sinceEntry;
    mEntrySeen = true;
    mEntryTime = now;
}

std::int32_t CEstimateDriveSpeed::getCurrentSpeed() const
{
    if (!mWindowIsRegistered) {
        traceText(TCSI::eTraceError, "myWindowIsRegistered is false: not in SYMI::eEmbroideryMode");
        return 0;
    }
    if (mPeriodUs < 1)
        return 0;
    return static_cast<std::int32_t>(1.8e8 / (3.0 * mPeriodUs));
}

} // namespace EMMCmd
