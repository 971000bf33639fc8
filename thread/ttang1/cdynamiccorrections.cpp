/*
 * Computes corrections to the thread tension and to the movement values around a stitch. The
 * linear equations map a speed, tension or needle position to a value on a line between two
 * configured points. CDynamicFFX collects feed messages and works them into its positions when the
 * position window is reached. The two skip stitch classes share the flags that CDynamicNBC takes
 * from messages, and their correct() methods rewrite the caller's four values in place, keeping
 * history between calls, so they depend on being called once per stitch and in order.
 */
#include "thread/ttang1/cdynamiccorrections.h"

#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "thread/ttang1/ttang1attribute.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/isercontext.h"

#include <cmath>
#include <sstream>

namespace TTANG1 {

CTwoPointLinearEquation::CTwoPointLinearEquation(
    const char* xStart, const char* yStart, const char* xEnd, const char* yEnd)
    : mNames { xStart, yStart, xEnd, yEnd }
{
}

void CTwoPointLinearEquation::describe(SERI::ISerContext& sink)
{
    addOptional(sink, mNames[0], &mStartX);
    addOptional(sink, mNames[1], &mStartY);
    addOptional(sink, mNames[2], &mEndX);
    addOptional(sink, mNames[3], &mEndY);
}

void CTwoPointLinearEquation::readFrom(SERI::IInputStreamer& streamer)
{
    IComplexType::readFrom(streamer);
    // The slope depends on all four values, so it is computed after reading and before onLoaded()
    // can use it.
    updateSlope();
    onLoaded();
}

void CTwoPointLinearEquation::updateSlope()
{
    // Avoids a division by zero. The old slope then stays but is not used, because valueAt() has
    // no range left between start and end.
    if (mEndX != mStartX)
        mSlope = (mEndY - mStartY) / (mEndX - mStartX);
}

// Flat outside the two points: with (100, 1) and (200, 3) the slope is 0.02, so 50 gives 1, 150
// gives 2 and 250 gives 3.
double CTwoPointLinearEquation::valueAt(double x) const
{
    if (x < mStartX)
        return mStartY;
    if (x < mEndX)
        return (x - mStartX) * mSlope + mStartY;
    return mEndY;
}

CDynamicSpeedFactor::CDynamicSpeedFactor()
    : CTwoPointLinearEquation("SpeedStart", "TensionFactorStart", "SpeedEnd", "TensionFactorEnd")
{
}

void CDynamicSpeedFactor::setWorkingPoint(double workingPoint)
{
    if (std::fabs(workingPoint - mWorkingPoint) <= 0.01)
        return;
    mWorkingPoint = workingPoint;
    // Starts from the configured factor, not the current mStartY, so repeated calls do not
    // multiply up. The end point stays, which is why the slope changes.
    mStartY = mConfiguredStartFactor * workingPoint;
    updateSlope();
}

CDynamicSpeedOffset::CDynamicSpeedOffset()
    : CTwoPointLinearEquation("SpeedStart", "TensionOffsetStart", "SpeedEnd", "TensionOffsetEnd")
{
}

CDynamicWorkingPoint::CDynamicWorkingPoint()
    : CTwoPointLinearEquation("TensionStart", "TensionSpeedFactorStart", "TensionEnd", "TensionSpeedFactorEnd")
{
}

CDynamicLMROffset::CDynamicLMROffset()
    : CTwoPointLinearEquation("NeedlePositionLeft", "TensionOffsetLeft", "NeedlePositionRight", "TensionOffsetRight")
{
}

double CDynamicLMROffset::getSpan(double a, double b) const { return std::fabs(valueAt(b) - valueAt(a)); }

CDynamicFFX::CDynamicFFX()
{
    // Detached until the configuration activates the tracking.
    FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmReceiver::detachFromChannel();
    FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmReceiver::detachFromChannel();
}

void CDynamicFFX::describe(SERI::ISerContext& sink) { addOptional(sink, "Factor", &mFactor); }

void CDynamicFFX::activate()
{
    // Without a sender of work feed states there is nothing to track, and the receivers stay
    // detached.
    if (FFXI::CMsgFFXWorkFeedStateChanged::channel().getSenderCount() == 0)
        return;
    registerWindow(kWindow, 0);
    FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmReceiver::attachToChannel();
    FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmReceiver::attachToChannel();
}

void CDynamicFFX::deactivate()
{
    FFXI::CMsgFFXSetWorkFeedMm::CMsgFFXSetWorkFeedMmReceiver::detachFromChannel();
    FFXI::CMsgFFXSetMaxTraversingRangeMm::CMsgFFXSetMaxTraversingRangeMmReceiver::detachFromChannel();
}

void CDynamicFFX::onMessage(const FFXI::CMsgFFXSetWorkFeedMm& message) { mPendingFeed = message.mFeedMm; }

void CDynamicFFX::onMessage(const FFXI::CMsgFFXSetMaxTraversingRangeMm& message) { mMaxStroke = message.mMaxStroke; }

void CDynamicFFX::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    if (!message.mInWindow || message.getWindowName() != kWindow)
        return;
    // The order matters: each line needs the values of the previous stitch that the lines after it
    // overwrite.
    mOld = mLast - mNext;
    mLast = mActual - mNext;
    mNext = mActual + mPendingFeed;
    std::ostringstream text;
    text << "FFX Next: " << mNext << " Actual: " << mActual << " Last: " << mLast << " Old: " << mOld;
    getDynamicFFXArea().traceText(TCSI::eTraceInfo, text.str());
    // The feed has gone into mNext; clearing it keeps it from being added again at the next
    // window.
    mPendingFeed = 0.0;
}

CDynamicNBC::CDynamicNBC(TCSI::CTraceArea& area)
    : mArea(area)
{
}

void CDynamicNBC::describe(SERI::ISerContext& sink) { addOptional(sink, "Enable", &mEnable); }

void CDynamicNBC::onMessage(const NBCI::CMsgNBCSkipStitch& message)
{
    // What was the next stitch becomes the actual one, so the old flag must be moved on before it
    // is overwritten.
    mActualIsSkip = mNextIsSkip;
    mNextIsSkip = message.mNext;
}

void CDynamicNBC::onMessage(const NBCI::CMsgNBCEnableDeclutch& message)
{
    mDeclutchEnabled = message.mNBCDeclutchIsEnabled;
}

void CDynamicNBC::trace(const char* what, std::int32_t a, std::int32_t n, std::int32_t l, std::int32_t o)
{
    std::ostringstream text;
    text << what << a << " Next: " << n << " Last: " << l << " Old: " << o;
    mArea.traceText(TCSI::eTraceInfo, text.str());
}

CDynamicNBCNPX::CDynamicNBCNPX()
    : CDynamicNBC(getDynamicNBCNPXArea())
{
}

void CDynamicNBCNPX::correct(std::int32_t& actual, std::int32_t& next, std::int32_t& last, std::int32_t& old)
{
    if (!isActive())
        return;
    // While the actual stitch is skipped, mActual keeps the position of the last real one.
    if (!mActualIsSkip)
        mActual = actual;
    if (mNextIsSkip) {
        // Frozen at the last real stitch.
        next = mNext;
        last = mLast;
        old = mOld;
        actual = mActual;
        trace("Next is a SkipStitch: Actual: ", actual, next, last, old);
    } else {
        mNext = next;
        last = mLast;
        old = mOld;
        actual = mActual;
        trace("NBC NPX Set Actual: ", actual, next, last, old);
        // The history moves on only after the outputs were taken from it, and only when a real
        // stitch follows.
        mOld = mLast;
        mLast = mActual;
    }
    if (mActualIsSkip) {
        actual = next = last = old = 0;
        trace("Actual is a SkipStitch: Actual: ", actual, next, last, old);
    }
}

CDynamicNBCFFX::CDynamicNBCFFX()
    : CDynamicNBC(getDynamicNBCFFXArea())
{
}

void CDynamicNBCFFX::correct(std::int32_t& actual, std::int32_t& next, std::int32_t& last, std::int32_t& old)
{
    if (!isActive())
        return;
    // Feeds add up over skipped stitches: 3 before a skip and then 2 before a real stitch give a
    // next of 5.
    mFeed += next;
    next = mFeed;
    last = mLast;
    old = mOld;
    if (mNextIsSkip) {
        // The feed carries over to the next real stitch.
        trace("Next is a SkipStitch: Actual: ", actual, next, last, old);
    } else {
        trace("NBC FFX Set Actual: ", actual, next, last, old);
        const std::int32_t previousLast = mLast;
        mLast = actual - mFeed;
        // With a previous mLast of -4, an actual of 0 and a feed of 5, mLast becomes -5 and mOld
        // -9.
        mOld = previousLast + actual - mFeed;
        mFeed = 0;
    }
    // Comes after the history update, so a skipped stitch gets zeros as output without losing what
    // was gathered.
    if (mActualIsSkip) {
        actual = next = last = old = 0;
        trace("Actual is a SkipStitch: Actual: ", actual, next, last, old);
    }
}

} // namespace TTANG1
