#pragma once

#include "io/iopi/idigitalinput.h"
#include "io/pfe/cemulatedpoint.h"

namespace PFE {

// A digital sensor: reads the cached value truncated, and tells its one
// interrupt callback of every change.
class CDigitalInputPoint : public CEmulatedInputPoint<IOPI::IDigitalInput> {
public:
    const char* getClassName() const override { return "DigitalInputPoint"; }
    using CExpression::getValue;
    bool getValue(std::int32_t& value) override;
    // Replaces an earlier callback.
    bool registerInterruptCB(IOPI::IInterruptCB* callback) override;
    bool unregisterInterruptCB(IOPI::IInterruptCB* callback) override;
    // Calls the callback once the update is over.
    void onValueChanged(double value) override;

protected:
    IOPI::IInterruptCB* mInterruptCB = nullptr;
};

// Masked bits latch: a masked bit that was 1 at any change since the last
// read reads 1 once; unmasked bits read their level. The interrupt callback
// is stored but never called.
class CDigitalInputPointWithAutoDelete : public CDigitalInputPoint {
public:
    const char* getClassName() const override { return "DigitalInputPointWithAutoDelete"; }
    void resolveOperands() override;
    using CExpression::getValue;
    // Reads and clears the latch under the network lock, so that no change
    // between the two is lost.
    bool getValue(std::int32_t& value) override;
    void onValueChanged(double value) override;

    std::uint32_t getAutoDeleteMask() const { return mAutoDeleteMask; }

private:
    std::uint32_t mAutoDeleteMask = 0;
    std::uint32_t mLatchedBits = 0;
};

} // namespace PFE
