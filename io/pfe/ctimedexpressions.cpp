/*
 * Implements the expressions whose value depends on time or on earlier inputs. resolveOperands()
 * looks up operands and attributes; calculate() derives the value from them and from the state
 * kept since the last call. Tick handlers decide whether time alone calls for a new value and then
 * use triggerUpdate(). The handlers set to direct call take the network lock while they touch that
 * state and leave its scope before triggering.
 */
#include "io/pfe/ctimedexpressions.h"

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "frame/ossi/iosservicemgr.h"
#include "io/pfe/cattribute.h"
#include "io/pfe/clogicexpressions.h"

#include <cmath>

namespace PFE {

std::int64_t emulatorTimeUs()
{
    if (!OSSI::hasInstance())
        return 0;
    OSSI::CTimeStamp now;
    OSSI::getTimeSinceStart(now);
    // Widened before the multiplication: 5000 s is already 5,000,000,000 µs, more than 32 bits
    // hold.
    return std::int64_t { now.seconds } * 1000000 + now.us;
}

void CDFlipflop::resolveOperands()
{
    mClock = useOperand("InputClock");
    mData = useOperand("InputData");
    mNotReset = useOperand("InputNotReset");
    mNotSet = useOperand("InputNotSet");
}

double CDFlipflop::calculate()
{
    if (mClock == nullptr || mData == nullptr || mNotReset == nullptr || mNotSet == nullptr)
        return getCachedValue();
    double result = getCachedValue();
    const double clock = mClock->getValue();
    const bool notReset = isTrue(mNotReset->getValue());
    // Set is tested first, so it wins when set and reset are both active; the clock counts only
    // when neither is.
    if (!isTrue(mNotSet->getValue()))
        result = 1.0;
    else if (!notReset)
        result = 0.0;
    else if (mPreviousClock == 0.0 && clock > 0.0)
        result = mData->getValue();
    // Stored even while set or reset is active, so an edge that falls into that time is not caught
    // up later.
    mPreviousClock = clock;
    return result;
}

void CDerivation::resolveOperands()
{
    mInput = useOperand("Input");
    if (const CAttribute* timeOut = getAttribute("TimeOut"))
        mTimeOut = timeOut->getFloat();
}

double CDerivation::calculate()
{
    mTickCount.store(0);
    if (mInput == nullptr)
        return 0.0;
    const double input = mInput->getValue();
    // The first value has nothing to be compared with; it only becomes the reference.
    if (mFirst) {
        mPreviousInput = input;
        mFirst = false;
        mLastOutput = 0.0;
        return 0.0;
    }
    double step = input - mPreviousInput;
    // The reference stays where it is, so a slow drift adds up over several calls until it exceeds
    // the tolerance.
    if (std::fabs(step) < kEqualTolerance) {
        mLastOutput = 0.0;
        return 0.0;
    }
    // A revolution fraction wraps at 1.
    if (step > 0.5)
        step -= 1.0;
    else if (step < -0.5)
        step += 1.0;
    mPreviousInput = mInput->getValue();
    mLastOutput = step;
    return step;
}

void CDerivation::onMessage(const CMsgPFETick&)
{
    // Compared as doubles: a time-out from the network file may be no count
    // of ticks at all (huge, NaN), and then the output never falls back.
    const double limit = std::trunc(mTimeOut * 100.0);
    // fetch_add returns the count before this tick, hence the + 1. A TimeOut of 0.5 gives a limit
    // of 50 ticks, and calculate() starts the count again.
    if (static_cast<double>(mTickCount.fetch_add(1)) + 1.0 >= limit)
        triggerUpdate();
}

CMonoflop::CMonoflop() { setDirectCall(true); }

void CMonoflop::resolveOperands()
{
    mB = useOperand("InputB");
    mNotA = useOperand("InputNotA");
    mNotReset = useOperand("InputNotReset");
    if (const CAttribute* time = getAttribute("Time"))
        mTime = time->getUnsigned();
}

double CMonoflop::calculate()
{
    double result = getCachedValue();
    if (mB == nullptr || mNotA == nullptr || mNotReset == nullptr)
        return result;
    const std::int64_t now = emulatorTimeUs();
    // The end is checked before the inputs, so a trigger in the same call starts a new pulse. With
    // Time 2, the pulse still runs at exactly 2 s and ends at the first calculation after that.
    if (mRunning && static_cast<double>(now - mStartUs) / 1000000.0 > mTime) {
        mRunning = false;
        result = 0.0;
    }
    const double b = mB->getValue();
    const double notA = mNotA->getValue();
    const double notReset = mNotReset->getValue();
    if (!isTrue(notReset)) {
        // mRunning is left alone, so the time goes on, but the output stays 0 after the reset
        // until a new trigger.
        result = 0.0;
    } else if (notA > 0.0 || !isTrue(b)) {
        if (!mRunning)
            result = 0.0;
    } else {
        bool trigger = false;
        if (notReset > 0.0 && notA == 0.0)
            trigger = mPreviousNotA > 0.0;
        else if (notReset > 0.0 && b > 0.0)
            trigger = mPreviousB == 0.0;
        else
            trigger = notA == 0.0 && b > 0.0 && mPreviousNotReset == 0.0 && notReset > 0.0;
        if (trigger) {
            // A trigger while running restarts the pulse.
            result = 1.0;
            mRunning = true;
            mStartUs = now;
        }
    }
    mPreviousNotA = notA;
    mPreviousB = b;
    mPreviousNotReset = notReset;
    mCalculated = true;
    return result;
}

void CMonoflop::onMessage(const CMsgPFETick&)
{
    {
        BTI::CScopedLock guard(networkLock());
        if (mCalculated && !mRunning)
            return; // the same operands give the same value
    }
    triggerUpdate();
}

CRandom::CRandom() { setDirectCall(true); }

void CRandom::resolveOperands()
{
    if (const CAttribute* time = getAttribute("Time"))
        mTime = time->getUnsigned();
}

void CRandom::onMessage(const CMsgPFETick&)
{
    const std::int64_t now = emulatorTimeUs();
    {
        BTI::CScopedLock guard(networkLock());
        // Whole milliseconds are compared: with Time 100, 100,999 µs is not enough and 101,000 µs
        // is.
        if ((now - mLastRefreshUs) / 1000 <= static_cast<std::int64_t>(mTime))
            return;
        mGenerator.seed(static_cast<std::uint32_t>(now));
        // Drawn into separate variables because the order of calls within one expression is not
        // fixed.
        const std::uint32_t r1 = mGenerator.next();
        const std::uint32_t r2 = mGenerator.next();
        const std::uint32_t r3 = mGenerator.next();
        // Two bits go to the top, 15 to the middle and 15 to the bottom, filling 32.
        mNumber = ((r1 % 4) << 30) | (r2 << 15) | r3;
        mLastRefreshUs = now;
    }
    triggerUpdate();
}

// Names the tick receiver, one of two receiver bases; nothing here changes how the save message is
// delivered.
CRotor::CRotor() { CMsgPFETick::CMsgPFETickReceiver::setDirectCall(true); }

void CRotor::resolveOperands()
{
    if (const CAttribute* initial = getAttribute("InitialValue"))
        mPosition = initial->getFloat();
    // InitialValue is read first, so loadSavedValue() is handed it as the starting position.
    loadSavedValue(mPosition);
    mInput = useOperand("Input");
}

void CRotor::onMessage(const CMsgPFETick&)
{
    {
        BTI::CScopedLock guard(networkLock());
        mLastTickUs = emulatorTimeUs();
        if (mFirstTick) {
            mFirstTick = false;
            return;
        }
        const double step = (mInput != nullptr ? mInput->getValue() : 0.0) * 0.01;
        // Both conditions are needed: after loading, a standing rotor may hold a position the
        // network has not yet received.
        if (step == 0.0 && isEqual(getCachedValue(), mPosition))
            return; // standing still, and the network has its position
        // An Input of 30 moves the rotor by 0.3, taking 0.9 to 1.2 and then 0.2. One correction is
        // enough while the step is less than a full turn.
        mPosition += step;
        if (mPosition >= 1.0)
            mPosition -= 1.0;
        else if (mPosition < 0.0)
            mPosition += 1.0;
    }
    triggerUpdate();
}

void CRotor::onMessage(const PFEI::CMsgPFESaveItemValues&) { saveValue(); }

} // namespace PFE
