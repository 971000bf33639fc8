#pragma once

#include "frame/bti/cmutex.h"
#include "frame/bti/cscopedlock.h"
#include "io/iopi/iinterruptcb.h"
#include "io/iopi/iiopoint.h"
#include "io/pfe/cinputexpression.h"
#include "io/pfe/ciopoint.h"
#include "io/pfe/coutputexpression.h"

#include <cmath>
#include <cstdint>

namespace PFE {

// The IO-point face of an emulated point: the IO-point operations answer
// through the point's numeric part (name, description and raw range).
template <class... TInterfaces> class CEmulatedPoint : public TInterfaces... {
public:
    CEmulatedPoint() = default;
    ~CEmulatedPoint() override { mPart.unregisterAtIOPointMGR(ioPoint()); }
    CEmulatedPoint(const CEmulatedPoint&) = delete;
    CEmulatedPoint& operator=(const CEmulatedPoint&) = delete;

    bool disable() override { return mPart.disable(); }
    bool enable() override { return mPart.enable(); }
    bool startup() override { return mPart.startup(); }
    std::int32_t getRangeMax() override { return static_cast<std::int32_t>(mPart.getRangeMax()); }
    std::int32_t getRangeMin() override { return static_cast<std::int32_t>(mPart.getRangeMin()); }

    IOPI::IIOPoint* ioPoint() { return this; }
    CNumericIOPoint& getPart() { return mPart; }

protected:
    CNumericIOPoint mPart;
};

// A value as the control software's 32-bit long reads it: truncated toward
// zero, taken modulo 2^32 (so that an output written as unsigned reads back
// with its bits), NaN as 0.
inline std::int32_t truncateToLong(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    constexpr double kLimit = 9.2e18;
    const auto wide = static_cast<std::int64_t>(whole > kLimit ? kLimit : (whole < -kLimit ? -kLimit : whole));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// Tells the callback in the slot of the change once the update is over; the
// slot is read again then, so that a callback removed meanwhile is not
// called.
inline void interruptAfterUpdate(IOPI::IInterruptCB* const* slot)
{
    if (*slot == nullptr)
        return;
    CExpression::callAfterUpdate([slot] {
        IOPI::IInterruptCB* callback = nullptr;
        {
            BTI::CScopedLock guard(CExpression::networkLock());
            callback = *slot;
        }
        if (callback != nullptr)
            callback->onInterrupt();
    });
}

// An input point: follows its operand "Value"; the control software reads
// the cached value.
template <class TInterface> class CEmulatedInputPoint : public COutputExpression, public CEmulatedPoint<TInterface> {
public:
    // PointId, Description and the range, then "Value".
    void resolveOperands() override
    {
        this->mPart.configure(*this);
        COutputExpression::resolveOperands();
    }
    void registerIOPoints() override
    {
        this->mPart.registerAtIOPointMGR(this->ioPoint());
        CExpression::registerIOPoints();
    }
};

// An output point: a value source of the network that the control software
// writes; the whole downstream network follows before setValue returns.
template <class TInterface> class CEmulatedOutputPoint : public CEmulatedPoint<TInterface>, public CInputExpression {
public:
    // PointId, Description and the range, then "InitialValue" and the saved
    // value.
    void resolveOperands() override
    {
        this->mPart.configure(*this);
        CInputExpression::resolveOperands();
    }
    void registerIOPoints() override
    {
        this->mPart.registerAtIOPointMGR(this->ioPoint());
        CExpression::registerIOPoints();
    }
    // The argument read as unsigned: a negative long stores 2^32 or more.
    bool setValue(std::int32_t value) override
    {
        setStoredValue(static_cast<double>(static_cast<std::uint32_t>(value)));
        return true;
    }
};

} // namespace PFE
