/*
 * Turns the shaft value into a position within one revolution and tells a callback which armed
 * positions a change passed. Resolving reads the range, resetValue places the position without
 * reporting, and onValueChanged then walks from the old position to the new one. The position, the
 * armed flags and the callback are shared with the callers of the IO point methods, which take the
 * network lock to reach them.
 */
#include "io/pfe/cmachinepositioninputpoint.h"

#include "io/pfe/cexpressionnamespace.h"
#include "trace/tcsi/tcsiassert.h"

#include <utility>

namespace PFE {

namespace {
    constexpr const char* kSource = "pfe/cmachinepositioninputpoint";
}

// Set before configure runs, so a PointId attribute in the network file cannot replace it.
CMachinePositionInputPoint::CMachinePositionInputPoint() { mPart.setPointId(kPointId); }

void CMachinePositionInputPoint::resolveOperands()
{
    mPart.configure(*this);
    // The walk counts increments from 0: another start is a fault of the
    // network file, told once here rather than at every change.
    if (mPart.getRangeMin() != 0)
        CExpressionNamespace::reportFault("the machine position '" + getName() + "' needs a RangeMin of 0, not "
            + std::to_string(mPart.getRangeMin()));
    COutputExpression::resolveOperands();
}

void CMachinePositionInputPoint::registerIOPoints()
{
    mPart.registerAtIOPointMGR(ioPoint());
    CExpression::registerIOPoints();
}

std::int32_t CMachinePositionInputPoint::wrapped(double value)
{
    // Widened to 64 bits before adding 1, so the largest RangeMax does not wrap to a modulus of 0.
    const std::int64_t modulus = std::int64_t { mPart.getRangeMax() } + 1;
    std::int64_t position = truncateToLong(value) % modulus;
    // The C++ remainder keeps the sign of the dividend. With a RangeMax of 999, 1250 becomes 250,
    // while -1 stays -1 and is lifted to 999 here.
    if (position < 0)
        position += modulus;
    return static_cast<std::int32_t>(position);
}

void CMachinePositionInputPoint::resetValue()
{
    COutputExpression::resetValue();
    mPosition.setModulusOnce(static_cast<std::int32_t>(mPart.getRangeMax() + 1));
    mPosition.setValue(wrapped(getCachedValue()));
    mInitialised = true;
}

void CMachinePositionInputPoint::onValueChanged(double value)
{
    // A first value that arrives before resetValue only places the position: there is no earlier
    // one to walk from, so nothing is reported.
    if (!mInitialised) {
        mInitialised = true;
        mPosition.setModulusOnce(static_cast<std::int32_t>(mPart.getRangeMax() + 1));
        mPosition.setValue(wrapped(value));
        return;
    }
    if (mCallback == nullptr)
        return;
    const std::int32_t target = wrapped(value);
    const std::int64_t modulus = mPosition.getModulus();
    if (modulus <= 0)
        return;
    const std::int64_t position = mPosition.getValue();
    // Both distances are brought into 0 to modulus - 1. With a modulus of 1000, going from 990 to
    // 10 is 980 backward and 20 forward, so the walk goes forward through 0. From 0 to 500 both
    // are 500, and the tie goes forward.
    const std::int64_t backward = ((position - target) % modulus + modulus) % modulus;
    const std::int64_t forwardSpan = ((target - position) % modulus + modulus) % modulus;
    const bool forward = backward >= forwardSpan;
    std::vector<std::int32_t> passed;
    while (mPosition.getValue() != target) {
        mPosition.add(forward ? 1 : -1);
        const auto at = static_cast<std::size_t>(mPosition.getValue());
        // The starting position is not checked, but the target is. The size test covers a change
        // that comes before mArmed has been sized; nothing counts as armed then.
        if (at < mArmed.size() && mArmed[at])
            passed.push_back(mPosition.getValue());
    }
    if (passed.empty())
        return;
    // The callback may write an IO point again: it is told after the update.
    callAfterUpdate([this, positions = std::move(passed), forward] {
        IPositionCB* callback = nullptr;
        {
            // The callback is read again because setPositionCB may have changed or cleared it
            // since the walk. The lock is released before the calls, so the callback does not run
            // under this guard.
            BTI::CScopedLock guard(networkLock());
            callback = mCallback;
        }
        if (callback != nullptr)
            for (std::int32_t position : positions)
                callback->onPosition(position, forward);
    });
}

bool CMachinePositionInputPoint::getPosition(std::int32_t& position)
{
    BTI::CScopedLock guard(networkLock());
    position = mPosition.getValue();
    return true;
}

bool CMachinePositionInputPoint::isPositionValid(bool& valid)
{
    valid = true;
    return true;
}

bool CMachinePositionInputPoint::inRange(std::int32_t position)
{
    // Compared as 64-bit signed values: against the unsigned range a position of -1 would turn
    // into a huge number.
    const bool ok = position >= static_cast<std::int64_t>(mPart.getRangeMin())
        && position <= static_cast<std::int64_t>(mPart.getRangeMax());
    if (!ok)
        TCSI::assertFailed(kSource, __LINE__);
    return ok;
}

void CMachinePositionInputPoint::sizeArmed()
{
    mArmed.resize(static_cast<std::size_t>(mPart.getRangeMax()) + 1, false);
}

bool CMachinePositionInputPoint::enablePosition(std::int32_t position)
{
    // The result is true for a refused position too, so callers cannot tell from it whether the
    // position was armed.
    if (!inRange(position))
        return true;
    BTI::CScopedLock guard(networkLock());
    sizeArmed();
    mArmed[static_cast<std::size_t>(position)] = true;
    return true;
}

bool CMachinePositionInputPoint::disablePosition(std::int32_t position)
{
    if (!inRange(position))
        return true;
    BTI::CScopedLock guard(networkLock());
    sizeArmed();
    mArmed[static_cast<std::size_t>(position)] = false;
    return true;
}

bool CMachinePositionInputPoint::setPositionCB(IPositionCB* callback)
{
    BTI::CScopedLock guard(networkLock());
    mCallback = callback;
    return true;
}

bool CMachinePositionInputPoint::reportPosition(IPositionCB* callback)
{
    std::int32_t position = 0;
    // getPosition takes and releases the lock itself, so the callback below runs without it. The
    // direction is given as forward, as no movement is involved.
    getPosition(position);
    if (callback != nullptr)
        callback->onPosition(position, true);
    return true;
}

bool CMachinePositionInputPoint::startup()
{
    {
        BTI::CScopedLock guard(networkLock());
        sizeArmed();
    }
    return mPart.startup();
}

} // namespace PFE
