/*
 * Tells callbacks when the shaft enters or leaves a range of encoder steps and how long it stays
 * there. The first callback subscribes the window to its two edge steps and the last one removed
 * ends that; a window of the whole revolution has no edges and always counts as inside. Each edge
 * event updates the state, measures the stay and notifies the callbacks. The same length also
 * converts between speed and window time, and a requested minimum time becomes a speed limit that
 * is passed to the minimum-time callback.
 */
#include "drive/ums/cwindow2encoder.h"

#include "drive/ums/cencoder2window.h"
#include "drive/ums/cmintimecb.h"
#include "drive/ums/cwindowencodermanager.h"
#include "drive/ums/umstrace.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitaloutput.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <string>

namespace UMS {

namespace {

    // (length × 6,000,000) / (divisor) × 10 in 64 bits, kept to 32.
    std::int32_t scaled(std::uint64_t length, std::uint64_t divisor)
    {
        if (divisor == 0)
            return CManager2Encoder::kNoLimit;
        // Serves both directions. For 72 of 144 steps at 100 rpm, 432000000 / 14400 * 10 gives
        // 300000 us; for a minimum of 300000 us, 432000000 / 43200000 * 10 gives 100 rpm. Dividing
        // before the factor 10 rounds results down to multiples of 10.
        const std::uint64_t value = (length * 6000000u) / divisor * 10u;
        return static_cast<std::int32_t>(std::min<std::uint64_t>(value, CManager2Encoder::kNoLimit));
    }

    void traceInfo(const std::string& text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceInfo))
            area.traceText(TCSI::eTraceInfo, text);
    }

} // namespace

void CWindow2Encoder::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> start("Start", &mStart, false);
    sink.addSimpleAttribute(start);
    SERI::CSimpleAttribute<std::uint32_t> stop("Stop", &mStop, false);
    sink.addSimpleAttribute(stop);
}

// Without a manager the size falls back to 144, so lengths can still be computed and the divisors
// stay above zero.
std::uint32_t CWindow2Encoder::encoderSize() const { return mManager != nullptr ? mManager->getEncoderSize() : 144; }

bool CWindow2Encoder::coversRevolution() const { return mLength == encoderSize(); }

bool CWindow2Encoder::initWindow(CWindowEncoderManager* manager, const std::string& name)
{
    mManager = manager;
    mName = name;
    const std::uint32_t size = encoderSize();
    ZEL_ASSERT(mStart < size && mStop < size);
    mLength = lengthOf(mStart % size, mStop % size, size);
    return !coversRevolution();
}

std::int32_t CWindow2Encoder::getWindowTimeAtSpeed(std::int32_t rpm) const
{
    if (rpm == 0)
        return kNoLimit;
    // Negating in unsigned 64-bit arithmetic also gives the right magnitude for the smallest
    // 32-bit value, which has no positive counterpart.
    const std::uint64_t magnitude = rpm < 0 ? 0u - static_cast<std::uint64_t>(rpm) : static_cast<std::uint64_t>(rpm);
    return scaled(mLength, magnitude * encoderSize());
}

std::int32_t CWindow2Encoder::getMaxSpeedForTime(std::uint32_t minUs) const
{
    if (minUs < 10 || !mActive)
        return kNoLimit;
    return scaled(mLength, static_cast<std::uint64_t>(encoderSize()) * minUs);
}

void CWindow2Encoder::onEncoderPosition(std::uint32_t step, bool forward, std::uint64_t stamp)
{
    const std::uint32_t size = encoderSize();
    // Going backward, the shaft enters the step below the reported one. For a window from 10 to
    // 20, armed at 10 and 21, step 21 backward tests 20 and is inside, while step 10 backward
    // tests 9 and is outside; step 0 wraps to the last step.
    const std::uint32_t tested = forward ? step : (step == 0 ? size - 1 : step - 1);
    const bool inWindow = contains(mStart, mStop, tested);
    std::int32_t now = 0;
    const bool read = mManager != nullptr && mManager->readEncoderPosition(now);
    if (inWindow && !mInWindow) {
        mEntryStamp = stamp;
        // After a failed read the marker value lies beyond any step, so the comparison with the
        // size below rejects the measurement.
        mEntryStep = read ? static_cast<std::uint32_t>(now) : 0xFFFFFFFF;
    } else if (!inWindow && mInWindow) {
        mLeaveStamp = stamp;
        mLeaveStep = read ? static_cast<std::uint32_t>(now) : 0xFFFFFFFF;
        mMeasuredUs = static_cast<std::uint32_t>(std::max(OSSI::getCounterDifferenceUs(mEntryStamp, mLeaveStamp), 0));
    }
    // Two notices in a row with the same state mean that an edge was missed; this is traced and
    // the notice is still processed.
    if (mNotified && inWindow == mInWindow) {
        getTraceArea().traceText(TCSI::eTraceError,
            std::string("zweimal Inwindow! ") + (inWindow ? "1" : "0") + " " + mName + " " + std::to_string(tested)
                + " " + std::to_string(mStart) + " " + std::to_string(mStop));
    }
    // Dropping the probe first gives a visible rising edge on a forward entry even if the output
    // was still high.
    if (mProbe != nullptr && forward)
        mProbe->setValue(0);
    std::int32_t windowTime = getWindowTimeAtSpeed(mManager != nullptr ? mManager->getSpeed() : 0);
    if (mEntryStep < size && mLeaveStep < size) {
        std::uint64_t measured = mMeasuredUs;
        const std::uint32_t measuredLength = lengthOf(mEntryStep, mLeaveStep, size);
        // The positions read may span a different distance than the window, so the time is scaled
        // to its length: 200000 us over 48 steps becomes 300000 us for 72. The shorter of this and
        // the time computed from the speed is reported.
        if (measuredLength != mLength && measuredLength != 0)
            measured = measured * mLength / measuredLength;
        if (measured < static_cast<std::uint64_t>(windowTime))
            windowTime = static_cast<std::int32_t>(measured);
    }
    mWindowTimeUs = windowTime;
    traceInfo(std::string("Window reached ") + (inWindow ? "1" : "0") + " " + mName + " " + std::to_string(tested));
    mInWindow = inWindow;
    mNotified = true;
    if (mProbe != nullptr)
        mProbe->setValue(inWindow ? 1 : 0);
    notify(inWindow, forward ? 1 : -1, windowTime);
    afterNotice();

    // Reading the position again after the callbacks shows how far the shaft has moved on since
    // the step that caused this notice.
    std::int32_t again = 0;
    const bool readAgain = mManager != nullptr && mManager->readEncoderPosition(again);
    ZEL_ASSERT(readAgain);
    mMaxDeviation = std::max(mMaxDeviation, again - static_cast<std::int32_t>(step));
    traceInfo("Maximale Fensterabweichung: " + std::to_string(mMaxDeviation));
    mMaxDeviation = 0;
}

void CWindow2Encoder::subscribeEdges(bool add)
{
    if (mManager == nullptr || coversRevolution())
        return;
    const std::uint32_t size = encoderSize();
    if (CEncoder2Window* entry = mManager->getEncoder2Window(mStart))
        entry->subscribe(this, add);
    // The exit edge is the step after the end and wraps: a window ending at 143 of 144 steps
    // leaves at step 0.
    if (CEncoder2Window* exit = mManager->getEncoder2Window((mStop + 1) % size))
        exit->subscribe(this, add);
}

void CWindow2Encoder::moveEdges(std::uint32_t oldStart, std::uint32_t oldStop)
{
    if (mActive && mManager != nullptr) {
        const std::uint32_t size = encoderSize();
        const std::uint32_t newStart = mStart;
        const std::uint32_t newStop = mStop;
        // The members already hold the new edges, but subscribeEdges() works from them, so the old
        // ones are put back while the window leaves its former steps.
        mStart = oldStart;
        mStop = oldStop;
        subscribeEdges(false);
        mStart = newStart;
        mStop = newStop;
        // The length must be renewed before subscribing again, because subscribeEdges() uses it to
        // skip a window of the whole revolution.
        mLength = lengthOf(mStart, mStop, size);
        subscribeEdges(true);
        return;
    }
    mLength = lengthOf(mStart, mStop, encoderSize());
}

bool CWindow2Encoder::addWindowCB(CWindowCB* callback, bool reportNow)
{
    // This has to be tested before the callback is stored, so that the edges are subscribed only
    // once however many callbacks follow.
    if (mCallbacks.empty() && !coversRevolution()) {
        subscribeEdges(true);
        if (mMinTimeCB != nullptr)
            mMinTimeCB->addWindow(*this);
    }
    mActive = true;
    bool report = false;
    if (coversRevolution()) {
        mInWindow = true;
        report = reportNow;
    } else {
        std::int32_t now = 0;
        // Without synchronisation or a readable position the state is unknown, so no immediate
        // report is made even if one was asked for.
        if (mManager != nullptr && mManager->isSynchronised() && mManager->readEncoderPosition(now)) {
            mInWindow = contains(mStart, mStop, static_cast<std::uint32_t>(now));
            // The shaft may be past an edge whose step event is still
            // queued: the next notice may repeat this state without an edge
            // having been missed.
            mNotified = false;
            report = reportNow;
        }
    }
    traceInfo("Register Window " + mName);
    mCallbacks.push_back(callback);
    if (report)
        notify(mInWindow, mManager != nullptr ? mManager->getDirection() : 0, mWindowTimeUs);
    return true;
}

void CWindow2Encoder::setMaxSpeed(std::int32_t rpm, bool useBrake)
{
    // The time is derived from a speed, so no reaction time is added to it.
    setMinWindowTime(static_cast<std::uint32_t>(getWindowTimeAtSpeed(rpm)), useBrake, true);
}

void CWindow2Encoder::setMinWindowTime(std::uint32_t us, bool useBrake, bool fromSpeed)
{
    // The reaction time tightens the limit: for 72 of 144 steps, 300000 us allow 100 rpm, but with
    // 2300 us added only 90. A request of 0 stays 0, which leaves the speed unlimited.
    if (!fromSpeed && us != 0)
        us += mManager != nullptr ? mManager->getReactionTimeUs() : getReactionTime();
    mRequestedMinUs = us;
    mUseBrake = useBrake;
    // While no callback is registered only the request is noted; the effective limit stays as it
    // is and nobody is informed.
    if (!mActive)
        return;
    mMinWindowTimeUs = us;
    mMaxSpeed = getMaxSpeedForTime(us);
    if (mMinTimeCB != nullptr)
        mMinTimeCB->onWindowNotice(*this);
}

bool CWindow2Encoder::removeWindowCB(CWindowCB* callback)
{
    const auto found = std::find(mCallbacks.begin(), mCallbacks.end(), callback);
    if (found == mCallbacks.end())
        return false;
    mCallbacks.erase(found);
    if (mCallbacks.empty()) {
        // The window is inactive before the minimum-time callback hears of the removal, so a speed
        // limit computed from then on is kNoLimit.
        mActive = false;
        subscribeEdges(false);
        if (mMinTimeCB != nullptr && !coversRevolution())
            mMinTimeCB->removeWindow(*this);
    }
    return true;
}

} // namespace UMS
