#pragma once

#include "io/iopi/idigitalinput.h"
#include "io/pfe/cemulatedpoint.h"

namespace PFE {

// The thread-preload sensor, polled by the control software: a read gives
// the level (bit 1) and what happened since the last read: high (2), low
// (4), a rising (8) and a falling (16) change.
class CDigitalInputPointThreadPreload : public CEmulatedInputPoint<IOPI::IDigitalInput> {
public:
    static constexpr std::uint32_t kHigh = 2;
    static constexpr std::uint32_t kLow = 4;
    static constexpr std::uint32_t kRising = 8;
    static constexpr std::uint32_t kFalling = 16;

    const char* getClassName() const override { return "DigitalInputPointThreadPreload"; }
    double calculate() override;
    void onValueChanged(double value) override;

    using CExpression::getValue;
    // Reads and restarts the latch under the network lock, so that no change
    // between the two is lost.
    bool getValue(std::int32_t& value) override;
    bool registerInterruptCB(IOPI::IInterruptCB* callback) override;
    // Takes the stored callback back as the plain input does: a user that
    // gives its callback up (a script's interrupt tie) must leave nothing
    // behind that a later change would call.
    bool unregisterInterruptCB(IOPI::IInterruptCB* callback) override;

private:
    std::uint32_t mLatch = 0;
    IOPI::IInterruptCB* mInterruptCB = nullptr;
};

} // namespace PFE
