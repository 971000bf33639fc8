/*
 * Turns encoder readings into a shaft speed in rpm. Window entries add up whole turns between
 * measurements, and the cyclic timer decides when measure() runs. That method joins the turns with
 * the difference of two step readings and divides by the time between two counter stamps. Each
 * completed measurement leaves its direction, step and stamp as the base for the next, even when
 * its result was rejected.
 */
#include "drive/ums/cspeedmeasuring.h"

#include "drive/ums/cmanager2encoder.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/ispeedmeasurecb.h"
#include "drive/ums/umstrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "trace/tcsi/ctracearea.h"

namespace UMS {

CSpeedMeasuring::CSpeedMeasuring(std::int32_t periodMs, ISpeedMeasureCB* callback, CWindowEncoderManager* manager)
    : mPeriodMs(periodMs)
    , mCallback(callback)
{
    ZEL_ASSERT(manager != nullptr);
    setWindowEncoderManager(manager);
    if (manager != nullptr) {
        mEncoderSize = manager->getEncoderSize();
        mLastDirection = manager->getDirection();
        std::int32_t step = 0;
        manager->readEncoderPosition(step);
        mLastStep = static_cast<std::uint32_t>(step);
        mWindow = registerAtWindow(kWindowName, true, false);
    }
    OSSI::readHighResCounter(mStamps[0]);
    // Slot 0 holds the starting time, so the first measurement writes slot 1 and has something to
    // subtract.
    mStampIndex = 1;
    startTimerCyclic(kTickMs);
}

CSpeedMeasuring::~CSpeedMeasuring()
{
    stopTimer();
    if (mWindow != nullptr)
        registerAtWindowObject(mWindow, false, false);
}

void CSpeedMeasuring::onWindow(
    const std::string&, bool inWindow, std::int32_t, std::int32_t, UMSI::CWindow2ReceiverList*)
{
    if (inWindow)
        ++mRevolutions;
}

void CSpeedMeasuring::onMessage(const MSGI::CMsgTimer&)
{
    if (mElapsedMs < mPeriodMs) {
        mElapsedMs += kTickMs;
        return;
    }
    measure();
    mElapsedMs = 0;
}

void CSpeedMeasuring::measure()
{
    CWindowEncoderManager* manager = getWindowEncoderManager();
    if (manager == nullptr || mEncoderSize == 0)
        return;
    const std::int32_t d = manager->getDirection();
    std::int32_t read = 0;
    manager->readEncoderPosition(read);
    auto s = static_cast<std::uint32_t>(read);

    std::uint64_t& now = mStamps[mStampIndex & 1];
    OSSI::readHighResCounter(now);
    const std::uint64_t before = mStamps[(mStampIndex + 1) & 1];
    ++mStampIndex;
    const std::int32_t t = OSSI::getCounterDifferenceUs(before, now);

    const std::uint32_t stop = mWindow != nullptr ? mWindow->getCurrentStop() : 0;
    const bool inside = mWindow != nullptr && mWindow->isInWindow();
    std::int32_t carried = 0;
    std::int64_t h = 0;
    // A direction of 0 now continues the last one. A reversal between 1 and -1 fits neither case,
    // so h stays 0 and a speed of 0 is reported.
    const bool forward = (mLastDirection == 1 && d != -1) || (mLastDirection == 0 && d == 1);
    const bool backward = (mLastDirection == -1 && d != 1) || (mLastDirection == 0 && d == -1);
    // The backward case may replace s; the next measurement has to start from the raw reading.
    const std::uint32_t measuredStep = s;
    if (forward) {
        // An entry whose notice is still to come is counted now.
        if (s <= stop && !inside) {
            ++mRevolutions;
            // The late notice will still add one in the next period, so minus one is carried over
            // to cancel it.
            carried = -1;
        }
        h = static_cast<std::int64_t>(mEncoderSize) * mRevolutions + s - static_cast<std::int64_t>(mLastStep);
    } else if (backward) {
        // Backward, the window is entered at its stop, before step 0 is crossed, so that turn
        // belongs to the next period. With 144 steps and stop 71, going from 100 to 50 counts one
        // entry but moves only 50 steps.
        if (s <= stop) {
            --mRevolutions;
            carried = 1;
        }
        if (s == 0 && mRevolutions > 0)
            s = mEncoderSize;
        h = static_cast<std::int64_t>(mEncoderSize) * mRevolutions + static_cast<std::int64_t>(mLastStep) - s;
    }

    // Unsigned and truncated: steps over steps a turn in t µs, per minute.
    std::uint64_t speed = 0;
    const std::uint64_t steps = static_cast<std::uint64_t>(h < 0 ? -h : h);
    // An interval of zero or less skips the division and leaves 0. On a 144-step encoder, 144
    // steps in 800000 µs give 75.
    if (t > 0)
        speed = steps * 60000000ull / (static_cast<std::uint64_t>(mEncoderSize) * static_cast<std::uint64_t>(t));
    // Fewer steps than at the last measurement while moving on: no speed, as a wrapped count would be.
    if (h < 0) {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, "Wrong Speed value: -" + std::to_string(speed));
    } else if (speed <= kHighestSpeed) {
        mLastSpeed = static_cast<std::int32_t>(speed);
        if (mCallback != nullptr)
            mCallback->onSpeedMeasured(mLastSpeed);
    } else {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, "Wrong Speed value: " + std::to_string(speed));
    }
    mLastDirection = d;
    mLastStep = measuredStep;
    mRevolutions = carried;
}

} // namespace UMS
