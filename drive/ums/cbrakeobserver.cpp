/*
 * Keeps a ring of brake-on times, one slot for each second, and raises an overheat when their sum
 * passes the limit. addBrakeTime fills the current slot between ticks; the timer tick sums the
 * ring, moves on to the oldest slot and clears it, then compares the sum. The flag set there lets
 * a later drive state message raise the exception again.
 */
#include "drive/ums/cbrakeobserver.h"

#include "drive/ums/umstrace.h"
#include "drive/ums/umsexceptions.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace UMS {

CBrakeObserver::CBrakeObserver()
    : mBrakeTime("BrakeTime (ms/ObsTime)", getBrakeObserverArea(), 0)
{
    startTimerCyclic(kTickMs);
}

CBrakeObserver::~CBrakeObserver() = default;

void CBrakeObserver::addBrakeTime(std::int32_t ms) { mSlots[static_cast<std::size_t>(mCurrentSlot)] += ms; }

void CBrakeObserver::checkConfiguration()
{
    const std::int32_t clamped = std::clamp(mObservingTimeS, 1, kSlotCount);
    if (clamped == mObservingTimeS)
        return;
    getBrakeObserverArea().traceText(TCSI::eTraceError,
        "ObservingTimeS " + std::to_string(mObservingTimeS) + " out of 1 to 1000, " + std::to_string(clamped)
            + " taken");
    mObservingTimeS = clamped;
    // The current slot follows a shortened ring, or the next brake time would land outside the
    // sum: with 0 configured only slot 0 is left.
    mCurrentSlot = std::min(mCurrentSlot, mObservingTimeS - 1);
}

void CBrakeObserver::onMessage(const MSGI::CMsgTimer&)
{
    const std::int32_t n = mObservingTimeS;
    // n must lie within 1 to 1000, as it ends the summed range. The second just finished is still
    // included, because the slot moves on only afterwards.
    const std::int32_t sum = std::accumulate(mSlots.begin(), mSlots.begin() + n, 0);
    mBrakeTime.value = sum;
    // The comparison also catches a slot left beyond the end by a shorter valid observing time: at
    // slot 200 with 60 seconds the next one is 0.
    if (mCurrentSlot >= n - 1) {
        mCurrentSlot = 0;
        TCSI::CTraceArea& area = getBrakeObserverArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, "BrakeTime: " + std::to_string(sum) + ", " + std::to_string(n));
    } else {
        ++mCurrentSlot;
    }
    // The slot of n seconds ago starts again.
    mSlots[static_cast<std::size_t>(mCurrentSlot)] = 0;
    // A sum equal to the limit is still allowed. The flag makes one exception of a lasting excess
    // and falls when a tick finds the sum back within the limit.
    if (sum > mMaxBrakeTimeMs) {
        if (!mOverHeat) {
            mOverHeat = true;
            raiseOverHeat();
        }
    } else {
        mOverHeat = false;
    }
}

void CBrakeObserver::onMessage(const UMSI::CMsgUMSDriveState&)
{
    if (mOverHeat)
        raiseOverHeat();
}

void CBrakeObserver::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> maxBrake("MaxBrakeTimeMs", &mMaxBrakeTimeMs, false);
    sink.addSimpleAttribute(maxBrake);
    SERI::CSimpleAttribute<std::int32_t> observing("ObservingTimeS", &mObservingTimeS, false);
    sink.addSimpleAttribute(observing);
    SERI::CSimpleAttribute<bool> log("Log", &mLog, false);
    sink.addSimpleAttribute(log);
}

void CBrakeObserver::raiseOverHeat()
{
    auto* exception = new EXMI::CZEL_MainDriveBlocked("Brake OverHeat");
    ZEL_ASSERT(exception != nullptr);
    raiseMainDriveBlocked(exception);
    getBrakeObserverArea().traceText(TCSI::eTraceError, "Main Motor Blocked: Brake Overheat");
}

} // namespace UMS
