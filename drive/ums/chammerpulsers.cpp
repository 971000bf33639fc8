/*
 * Implements the ways of giving hammer pulses: three switch an output from a 10 ms timer, one
 * leaves the timing to the hardware. Each looks its outputs up in initialize, which must succeed
 * before startPulse. The timer-driven ones count milliseconds in a counter that wraps at the
 * interval and compare it with the weight to choose the level. Those that are given a drive also
 * put it into hammer mode for as long as they pulse.
 */
#include "drive/ums/chammerpulsers.h"

#include "drive/ums/cdrive.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace UMS {

namespace {

    // Levels change only on this grid, so an interval of 43 ms really lasts five ticks, 50 ms.
    constexpr std::uint32_t kTickMs = 10;

    // The named output, none when the registry lacks it; no registry is a
    // program error.
    IOPI::IDigitalOutput* findOutput(const std::string& name)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        ZEL_ASSERT(points != nullptr);
        // An empty name, as when the record gives none, counts as a missing output.
        if (points == nullptr || name.empty() || !points->hasIOPoint(name))
            return nullptr;
        return IOPI::asDigitalOutput(points->getIOPoint(name));
    }

    void setHigh(IOPI::IDigitalOutput* output, bool high)
    {
        // Writes the ends of the output's own range, so it fits outputs whose high value is not 1.
        // A missing output is skipped.
        if (output != nullptr)
            output->setValue(high ? output->getRangeMax() : output->getRangeMin());
    }

} // namespace

void CHammerObserver::IPulser::describeTiming(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint32_t> interval("IntervalMs", &mIntervalMs, false);
    sink.addSimpleAttribute(interval);
    SERI::CSimpleAttribute<std::uint32_t> weight("WeightMs", &mWeightMs, false);
    sink.addSimpleAttribute(weight);
}

bool CPulseByBrake::initialize()
{
    mBrake = findOutput("doMainMotorBrake");
    return mBrake != nullptr;
}

void CPulseByBrake::startPulse()
{
    mCounterMs = 0;
    startTimerCyclic(kTickMs);
}

void CPulseByBrake::stopPulse()
{
    stopTimer();
    // The last tick may have left the brake at 1, so it is released explicitly.
    if (mBrake != nullptr)
        mBrake->setValue(0);
}

void CPulseByBrake::onMessage(const MSGI::CMsgTimer&)
{
    mCounterMs += kTickMs;
    if (mCounterMs >= mIntervalMs)
        mCounterMs = 0;
    // The interval starts with the brake at 0 for the weight and ends with it at 1. A weight as
    // long as the interval or longer therefore keeps it at 0 throughout.
    if (mBrake != nullptr)
        mBrake->setValue(mCounterMs >= mWeightMs ? 1 : 0);
}

CPulseByDigitalOut::CPulseByDigitalOut(CDrive* drive)
    : mDrive(drive)
{
}

void CPulseByDigitalOut::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> output("DigitalOut", &mDigitalOut, false);
    sink.addSimpleAttribute(output);
    describeTiming(sink);
}

bool CPulseByDigitalOut::initialize()
{
    mOutput = findOutput(mDigitalOut);
    return mOutput != nullptr;
}

void CPulseByDigitalOut::startPulse()
{
    // The drive is told before the first pulse; the output itself stays untouched until the first
    // tick.
    if (mDrive != nullptr)
        mDrive->startHammer();
    mCounterMs = 0;
    startTimerCyclic(kTickMs);
}

void CPulseByDigitalOut::stopPulse()
{
    stopTimer();
    // The output goes low before the drive may run again.
    setHigh(mOutput, false);
    if (mDrive != nullptr)
        mDrive->stopHammer();
}

void CPulseByDigitalOut::onMessage(const MSGI::CMsgTimer&)
{
    mCounterMs += kTickMs;
    if (mCounterMs >= mIntervalMs)
        mCounterMs = 0;
    setHigh(mOutput, mCounterMs >= mWeightMs);
}

CPulseByDigitalOutEnable::CPulseByDigitalOutEnable(CDrive* drive)
    : mDrive(drive)
{
}

void CPulseByDigitalOutEnable::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> output("DigitalOut", &mDigitalOut, false);
    sink.addSimpleAttribute(output);
    SERI::CSimpleAttribute<std::string> enable("Enable", &mEnable, false);
    sink.addSimpleAttribute(enable);
    SERI::CSimpleAttribute<std::int32_t> delay("DelayMs", &mDelayMs, false);
    sink.addSimpleAttribute(delay);
    describeTiming(sink);
}

bool CPulseByDigitalOutEnable::initialize()
{
    mOutput = findOutput(mDigitalOut);
    mEnableOutput = findOutput(mEnable);
    if (mOutput == nullptr || mEnableOutput == nullptr)
        return false;
    // Both outputs must exist before the enable output is started; a failed startup makes the
    // pulser unusable.
    const bool started = mEnableOutput->startup();
    mEnableOutput->enable();
    return started;
}

void CPulseByDigitalOutEnable::startPulse()
{
    ZEL_ASSERT_AT("cpulsebydigitaloutenable", 500, mOutput != nullptr);
    setHigh(mEnableOutput, true);
    // Marks the next tick as the end of the delay. The timer is single-shot here, and a delay of
    // zero or less becomes 1 ms.
    mDelaying = true;
    startTimerOnce(static_cast<std::uint32_t>(mDelayMs > 0 ? mDelayMs : 1));
    if (mDrive != nullptr)
        mDrive->startHammer();
    // The output is already high during the delay, so the first pulse is longer than the later
    // ones by DelayMs.
    setHigh(mOutput, true);
}

void CPulseByDigitalOutEnable::stopPulse()
{
    stopTimer();
    setHigh(mOutput, false);
    if (mDrive != nullptr)
        mDrive->stopHammer();
    // Switched off last, so the enable output outlasts the pulses.
    setHigh(mEnableOutput, false);
}

void CPulseByDigitalOutEnable::onMessage(const MSGI::CMsgTimer&)
{
    if (mDelaying) {
        mDelaying = false;
        mCounterMs = 0;
        startTimerCyclic(kTickMs);
        return;
    }
    if (mCounterMs >= mIntervalMs)
        mCounterMs = 0;
    // Compared before counting on, so counter 0 is used and the interval starts high. With weight
    // 15 the values 0 and 10 are high, and 20, 30 and 40 are low.
    setHigh(mOutput, mCounterMs <= mWeightMs);
    mCounterMs += kTickMs;
}

// Whole counts, rounded down: 15 ms gives 241. Up to 4067 ms the result fits the two bytes that
// initialize writes.
std::uint32_t CPulseByFpga::toCount(std::uint32_t ms) { return (ms * 66000u) / 4096u; }

bool CPulseByFpga::initialize()
{
    mMode = findOutput("doPWMHammerMode5");
    if (mMode != nullptr) {
        mMode->startup();
        mMode->enable();
    }
    // The timing is fixed here; later changes to the interval or weight take effect only with
    // another initialize.
    const std::uint32_t interval = toCount(mIntervalMs);
    const std::uint32_t weight = toCount(mWeightMs);
    const struct {
        const char* name;
        std::uint32_t count;
    } counts[] = { { "doPWMHammerIntervalL", interval % 256 }, { "doPWMHammerIntervalH", interval / 256 },
        { "doPWMHammerWeightL", weight % 256 }, { "doPWMHammerWeightH", weight / 256 } };
    bool all = mMode != nullptr;
    for (const auto& count : counts) {
        IOPI::IDigitalOutput* output = findOutput(count.name);
        if (output == nullptr) {
            // Goes on after a missing output, so the remaining ones are still written, but the
            // result is false.
            all = false;
            continue;
        }
        output->startup();
        output->setValue(static_cast<std::int32_t>(count.count));
    }
    return all;
}

void CPulseByFpga::startPulse()
{
    ZEL_ASSERT_AT("cpulsebyfpga", 217, mMode != nullptr);
    if (mMode != nullptr)
        mMode->setValue(1);
}

void CPulseByFpga::stopPulse()
{
    ZEL_ASSERT_AT("cpulsebyfpga", 224, mMode != nullptr);
    if (mMode != nullptr)
        mMode->setValue(0);
}

} // namespace UMS
