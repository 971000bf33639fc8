#include "io/pfe/cstepperoutputpoint.h"

#include "io/pfe/cattribute.h"
#include "io/pfe/pfetrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PFE {

namespace {
    constexpr const char* kSource = "pfe/cstepperoutputpoint";
    constexpr std::int32_t kPhases = 16;
} // namespace

CStepperOutputPoint::CStepperOutputPoint()
    : mListener(*this)
{
}

void CStepperOutputPoint::resolveOperands()
{
    mPart.configure(*this);
    if (const CAttribute* synch = getAttribute("SynchStep"))
        mSynchStep = static_cast<std::int32_t>(synch->getUnsigned());
    if (const CAttribute* reduction = getAttribute("Reduction"))
        mReduction = reduction->getFloat();
    CInputExpression::resolveOperands();
    if (const CAttribute* minimum = getAttribute("MinValue"))
        mMinValue = minimum->getFloat();
    if (const CAttribute* maximum = getAttribute("MaxValue"))
        mMaxValue = maximum->getFloat();
}

void CStepperOutputPoint::registerIOPoints()
{
    mPart.registerAtIOPointMGR(ioPoint());
    CExpression::registerIOPoints();
}

std::int32_t CStepperOutputPoint::phaseStepOf(std::uint16_t divisor)
{
    switch (divisor) {
    case 1:
        return 4;
    case 2:
        return 2;
    case 4:
        return 1;
    default:
        return 0;
    }
}

std::int32_t CStepperOutputPoint::wrapPhase(std::int32_t phase) { return ((phase % kPhases) + kPhases) % kPhases; }

void CStepperOutputPoint::movePosition(std::int32_t phaseSteps)
{
    {
        BTI::CScopedLock guard(networkLock());
        double position = mStoredValue + phaseSteps / (16.0 * mReduction);
        position = std::min(position, mMaxValue);
        position = std::max(position, mMinValue);
        mStoredValue = position;
    }
    triggerUpdate();
}

void CStepperOutputPoint::CStepperRampStrategyListener::endBlock()
{
    mRepeat = 0;
    mPendingItem = -1;
}

void CStepperOutputPoint::CStepperRampStrategyListener::addStep(std::uint16_t)
{
    if (!mActive)
        return;
    if (mPendingItem >= 0) {
        mPoint.mPhase = wrapPhase(mPendingItem);
        mPendingItem = -1;
        return;
    }
    for (std::int32_t r = 0; r < mRepeat; ++r) {
        std::int32_t delta = phaseStepOf(mDivisor);
        if (delta == 0) {
            traceText(TCSI::eTraceInfo, "Stepdivisor not set. Default 4");
            delta = 1;
        }
        if (!mForward)
            delta = -delta;
        mPoint.movePosition(delta);
        mPoint.mPhase = wrapPhase(mPoint.mPhase + delta);
    }
}

bool CStepperOutputPoint::doExecuteMotion(IOPI::IInterruptCB* callback)
{
    if (!mListener.mStrategy)
        return false;
    mListener.mPendingItem = -1;
    mListener.mDivisor = 0;
    mListener.mRepeat = 0;
    mListener.mTableUsed = false;
    mListener.mTableLoaded = false;
    mListener.mActive = true;
    mListener.mStrategy->apply(mListener.mSteps, mListener.mTimeUs, &mListener);
    const bool done = mListener.mSteps == 0;
    if (done && callback != nullptr)
        callback->onInterrupt();
    return done;
}

bool CStepperOutputPoint::doPrepareMotion(std::int32_t steps, std::int32_t maxTimeUs)
{
    if (!mStrategy)
        return false;
    mListener.mStrategy = mStrategy;
    mListener.mForward = steps > 0;
    mListener.mSteps = steps == INT32_MIN ? INT32_MAX : std::abs(steps);
    mListener.mTimeUs = maxTimeUs;
    return true;
}

void CStepperOutputPoint::setMotionStrategy(const IOPI::CStepperRampStrategyRef& strategy) { mStrategy = strategy; }

bool CStepperOutputPoint::stopsAt(std::int32_t mode, std::int32_t previous, std::int32_t next) const
{
    switch (mode) {
    case 1:
        return previous == 0 && next != 0;
    case 2:
        return next == 0 && previous != 0;
    case 3:
        return next != previous;
    default:
        return false;
    }
}

bool CStepperOutputPoint::doMoveToSensor(std::int32_t mode, IOPI::IDigitalInput* input, IStepperMotionDoneCB* callback)
{
    if (!mListener.mStrategy)
        return false;
    const std::int32_t steps = mListener.mForward ? mListener.mSteps : -mListener.mSteps;
    if (!mListener.mRecorder.prepare(mListener.mStrategy, steps, mListener.mTimeUs))
        return false;
    // Walked once more only for the divisor and the table state.
    mListener.mActive = false;
    mListener.mPendingItem = -1;
    mListener.mDivisor = 0;
    mListener.mRepeat = 0;
    std::int32_t drySteps = mListener.mSteps;
    std::int32_t dryTime = mListener.mTimeUs;
    mListener.mStrategy->apply(drySteps, dryTime, &mListener);
    if (mode >= 1 && mode <= 3 && input == nullptr)
        TCSI::assertFailed(kSource, __LINE__);
    std::int32_t old = 0;
    if (input != nullptr)
        input->getValue(old);
    mListener.mStepCounter = 0;
    bool stopped = false;
    const bool forward = mListener.mForward;
    std::int32_t current = 0;
    std::uint16_t duration = 0;
    std::int32_t phase = mPhase;
    while (mListener.mRecorder.nextStep(phase, current, duration)) {
        if (stopped)
            mListener.mStepCounter += forward ? -1 : 1;
        if (phase != mPhase) {
            mPhase = phase;
            std::int32_t delta = phaseStepOf(mListener.mDivisor);
            if (delta == 0)
                TCSI::assertFailed(kSource, __LINE__);
            movePosition(forward ? delta : -delta);
        }
        if (!stopped && input != nullptr) {
            std::int32_t next = 0;
            input->getValue(next);
            if (stopsAt(mode, old, next)) {
                stopped = true;
                mListener.mRecorder.jumpToDeceleration();
            }
            old = next;
        }
    }
    if (callback != nullptr)
        callback->onMotionDone(true, mListener.mStepCounter);
    return true;
}

void CStepperOutputPoint::setReferenceSensor(std::int32_t mode, IOPI::IDigitalInput* input)
{
    mReferenceMode = mode;
    mReferenceInput = input;
    mReferenceHolds = true;
    mReferenceOld = 0;
    if (input != nullptr) {
        input->startup();
        input->enable();
        input->getValue(mReferenceOld);
    }
}

bool CStepperOutputPoint::referenceHolds()
{
    if (!mReferenceHolds || mReferenceMode == 0)
        return mReferenceHolds;
    if (mReferenceInput == nullptr) {
        if (mReferenceMode >= 1 && mReferenceMode <= 3)
            TCSI::assertFailed(kSource, __LINE__);
        return mReferenceHolds;
    }
    std::int32_t next = 0;
    mReferenceInput->getValue(next);
    if (stopsAt(mReferenceMode, mReferenceOld, next))
        mReferenceHolds = false;
    mReferenceOld = next;
    return mReferenceHolds;
}

void CStepperOutputPoint::synchronisePosition()
{
    {
        BTI::CScopedLock guard(networkLock());
        const double cycles = 16.0 * mReduction;
        const auto a = static_cast<std::int64_t>(std::floor(mReduction * mStoredValue * 16.0 + 0.5));
        const std::int32_t expected = wrapPhase(static_cast<std::int32_t>((mSynchStep + a) % kPhases));
        std::int32_t c = mPhase - expected;
        if (c > 8)
            c -= kPhases;
        else if (c < -8)
            c += kPhases;
        double position = static_cast<double>(a + c) / cycles;
        if (position > mMaxValue || position < mMinValue) {
            position = static_cast<double>(c > 0 ? a + c - kPhases : a + c + kPhases) / cycles;
            if (position > mMaxValue || position < mMinValue)
                TCSI::assertFailed(kSource, __LINE__);
        }
        mStoredValue = position;
    }
    triggerUpdate();
}

bool CStepperOutputPoint::doStepPattern(IStepPatternDoneCB* callback, const std::list<std::int32_t>& steps,
    std::int32_t mode, std::int32_t direction, std::int32_t repeatCount, bool setPhase, std::int32_t phase)
{
    if (setPhase) {
        mPhase = wrapPhase(phase);
        synchronisePosition();
    }
    std::int32_t step = mode == 0 ? 4 : mode == 1 ? 2 : mode == 2 ? 1 : 0;
    if (direction == 0)
        step = -step;
    for (std::int32_t r = 0; r < repeatCount; ++r) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            mPhase = wrapPhase(mPhase + step);
            synchronisePosition();
        }
    }
    if (callback != nullptr)
        callback->onStepPatternDone();
    return true;
}

void CStepperOutputPoint::buildTimingRecord(const std::vector<double>& firstUs, const std::vector<double>& secondUs)
{
    CTimingRecord record;
    auto fill = [](const std::vector<double>& times, std::vector<std::uint16_t>& ticks, double& totalMs) {
        const bool fits = times.size() <= kMaxTimingEntries;
        if (!fits)
            TCSI::assertFailed(kSource, __LINE__);
        for (std::size_t i = 0; i < times.size() && i < kMaxTimingEntries; ++i) {
            const double scaled = std::trunc(times[i] / kClockFactor);
            ticks.push_back(static_cast<std::uint16_t>(std::clamp(scaled, 0.0, 65535.0)));
            totalMs += times[i] / 1000.0;
        }
    };
    fill(firstUs, record.first, record.firstTotalMs);
    fill(secondUs, record.second, record.secondTotalMs);
    double sum = mStepTimes.empty() ? 0.0 : mStepTimes.back();
    for (std::uint16_t ticks : record.first) {
        sum += ticks * kClockFactor;
        mStepTimes.push_back(sum);
    }
    if (!record.first.empty())
        mStepTimeUs = record.first.back() * kClockFactor;
    mRecords.push_back(std::move(record));
}

std::optional<std::uint32_t> CStepperOutputPoint::getStepTime(
    std::int32_t stepIndex, std::int32_t list, std::int32_t, std::int32_t extraCount) const
{
    if (list != 1) {
        TCSI::assertFailed(kSource, __LINE__);
        return std::nullopt;
    }
    if (mStepTimes.empty() || stepIndex < 0)
        return std::nullopt;
    const auto half = static_cast<std::size_t>(stepIndex / 2);
    double time = 0.0;
    if (half < mStepTimes.size())
        time = mStepTimes[half];
    else
        time = mStepTimes.back() + static_cast<double>(half - (mStepTimes.size() - 1)) * mStepTimeUs;
    time += static_cast<double>(extraCount + 2) * mStepTimeUs;
    return static_cast<std::uint32_t>(std::clamp(time, 0.0, 4294967295.0));
}

bool CStepperOutputPoint::doStepPattern(const std::list<std::int32_t>& steps, std::int32_t mode, std::int32_t direction,
    std::int32_t repeatCount, bool setPhase, std::int32_t phase)
{
    return doStepPattern(mDoneCallback, steps, mode, direction, repeatCount, setPhase, phase);
}

std::optional<std::uint32_t> CStepperOutputPoint::prepareStepRun(
    std::int32_t count, std::int32_t mode, std::int32_t direction, std::int32_t extra)
{
    mRunCount = count;
    mRunMode = mode;
    mRunDirection = direction;
    mRunExtra = extra;
    return static_cast<std::uint32_t>(count) * 16u;
}

bool CStepperOutputPoint::setDoneCallback(IStepPatternDoneCB* callback)
{
    mDoneCallback = callback;
    return true;
}

void CStepperOutputPoint::runSteps()
{
    const std::int32_t sign = mRunDirection != 0 ? 1 : -1;
    std::int32_t remaining = mRunCount;
    while (remaining > 0 && referenceHolds()) {
        if (mPhase % 2 == 0 && remaining > 1 && mRunMode != 2) {
            mPhase = wrapPhase(mPhase + 2 * sign);
            remaining -= 2;
        } else {
            mPhase = wrapPhase(mPhase + sign);
            remaining -= 1;
        }
        synchronisePosition();
    }
    for (std::int32_t i = 0; i < mRunExtra && referenceHolds(); ++i) {
        mPhase = wrapPhase(mPhase + sign);
        synchronisePosition();
    }
    for (std::int32_t i = 0; i < mRunExtra && referenceHolds(); ++i) {
        mPhase = wrapPhase(mPhase - sign);
        synchronisePosition();
    }
    if (mDoneCallback != nullptr)
        mDoneCallback->onStepPatternDone();
}

} // namespace PFE
