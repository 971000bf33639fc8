#pragma once

#include "io/pfe/cexpression.h"
#include "io/pfe/cmsgpfetick.h"
#include "io/pfe/crand15.h"
#include "io/pfei/cmsgpfesaveitemvalues.h"

#include <atomic>
#include <cstdint>

namespace PFE {

// µs since the start of the process, from the OS services (64 bits: pulses
// of any length stay representable).
std::int64_t emulatorTimeUs();

// A D flip-flop that holds its state between updates: NotSet false sets,
// else NotReset false resets, else a clock edge from exactly 0 to above 0
// takes Data.
class CDFlipflop : public CExpression {
public:
    const char* getClassName() const override { return "DFlipflop"; }
    void resolveOperands() override;
    double calculate() override;

private:
    double mPreviousClock = 0.0;
    CExpression* mClock = nullptr;
    CExpression* mData = nullptr;
    CExpression* mNotReset = nullptr;
    CExpression* mNotSet = nullptr;
};

// The step of a revolution fraction at its last change (wrapped into
// ±0.5); falls back to 0 after about TimeOut × 100 ticks without a change.
class CDerivation : public CExpression, public CMsgPFETick::CMsgPFETickReceiver {
public:
    const char* getClassName() const override { return "Derivation"; }
    void resolveOperands() override;
    double calculate() override;
    // On the thread that built the derivation.
    void onMessage(const CMsgPFETick& tick) override;

private:
    bool mFirst = true;
    double mPreviousInput = 0.0;
    double mLastOutput = 0.0;
    double mTimeOut = 0.0;
    std::atomic<std::int32_t> mTickCount { 0 };
    CExpression* mInput = nullptr;
};

// A retriggerable monostable: a trigger gives 1 for Time seconds; reset
// gives 0 at once while the pulse's time keeps running.
class CMonoflop : public CExpression, public CMsgPFETick::CMsgPFETickReceiver {
public:
    CMonoflop();
    const char* getClassName() const override { return "Monoflop"; }
    void resolveOperands() override;
    double calculate() override;
    // Direct call on the ticking thread: sees the pulse's end within a tick.
    void onMessage(const CMsgPFETick& tick) override;

private:
    bool mRunning = false;
    // Calculated once with the operands: from then on their changes reach
    // it through the network, and only a running pulse changes with time.
    bool mCalculated = false;
    std::int64_t mStartUs = 0;
    double mPreviousB = 0.0;
    double mPreviousNotA = 0.0;
    double mPreviousNotReset = 0.0;
    std::uint32_t mTime = 0;
    CExpression* mB = nullptr;
    CExpression* mNotA = nullptr;
    CExpression* mNotReset = nullptr;
};

// A random unsigned 32-bit number, drawn anew at the first tick more than
// Time ms after the last draw.
class CRandom : public CExpression, public CMsgPFETick::CMsgPFETickReceiver {
public:
    CRandom();
    const char* getClassName() const override { return "Random"; }
    void resolveOperands() override;
    double calculate() override { return static_cast<double>(mNumber); }
    // Direct call on the ticking thread.
    void onMessage(const CMsgPFETick& tick) override;

private:
    std::uint32_t mTime = 0;
    std::int64_t mLastRefreshUs = 0;
    std::uint32_t mNumber = 0;
    CRand15 mGenerator;
};

// A rotor angle in [0, 1) that moves by Input × 0.01 a tick (Input in
// revolutions per second at the 10 ms tick), corrected once a tick.
class CRotor : public CExpression,
               public CMsgPFETick::CMsgPFETickReceiver,
               public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver {
public:
    CRotor();
    const char* getClassName() const override { return "Rotor"; }
    void resolveOperands() override;
    double calculate() override { return mPosition; }
    // Direct call on the ticking thread.
    void onMessage(const CMsgPFETick& tick) override;
    void onMessage(const PFEI::CMsgPFESaveItemValues& message) override;

private:
    double mPosition = 0.0;
    bool mFirstTick = true;
    std::int64_t mLastTickUs = 0;
    CExpression* mInput = nullptr;
};

} // namespace PFE
