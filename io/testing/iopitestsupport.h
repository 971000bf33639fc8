#pragma once

// Helpers of the IO-point tests: the process's OS services, a recorder of a
// channel's reports and one of a ramp walk (the recording trace controller
// comes from the trace group's test support). The protocol tests
// use the same ones.

#include "frame/osswin32/cosservicemgr.h"
#include "io/iopi/icommunicationchannel.h"
#include "io/iopi/iiopoint.h"
#include "io/iopi/cstepperrampstrategysimpleramp.h"
#include "io/iopi/istepperrampstrategy.h"
#include "trace/testing/ctesttracecontroller.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace IOPI::test {

struct COsServices {
    COsServices()
    {
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
    }
};

// Counts what is done to it.
class CCountingPoint : public virtual IIOPoint {
public:
    bool disable() override
    {
        ++disables;
        return true;
    }
    bool enable() override
    {
        ++enables;
        return true;
    }
    bool startup() override
    {
        ++startups;
        return true;
    }
    int disables = 0;
    int enables = 0;
    int startups = 0;
};

// Keeps a channel's reports in the order they came.
class CChannelRecorder : public ICommunicationChannelCB {
public:
    void onConnected() override { log.push_back("connected"); }
    void onDisconnected() override { log.push_back("disconnected"); }
    void onReceived(std::uint32_t n) override { log.push_back("received " + std::to_string(n)); }
    void onSent(std::uint32_t n) override { log.push_back("sent " + std::to_string(n)); }
    void onTransmissionError() override { log.push_back("error"); }
    std::vector<std::string> log;
};

// Keeps what a ramp walk reports, one text per call ("step 1000",
// "delay 10000", "begin 3", "end", ...), and the steps as they would run.
class CRampLog : public IStepperRampStrategy::IStepperRampCB {
public:
    std::int32_t getMaxRepeat() override { return maxRepeat; }
    void endBlock() override
    {
        log.push_back("end");
        const std::vector<std::uint16_t> block(steps.begin() + static_cast<std::ptrdiff_t>(mBlockStart), steps.end());
        for (std::int32_t r = 1; r < mRepeat; ++r)
            steps.insert(steps.end(), block.begin(), block.end());
        mRepeat = 1;
        mBlockStart = steps.size();
    }
    void addDelay(std::int32_t us) override { log.push_back("delay " + std::to_string(us)); }
    void enableStallGuard() override { log.push_back("stallguard"); }
    void invertDirection() override { log.push_back("invert"); }
    void beginBlock(std::int32_t repeat) override
    {
        mRepeat = repeat;
        mBlockStart = steps.size();
        log.push_back("begin " + std::to_string(repeat));
    }
    void setCurrentTable(
        const std::vector<std::int32_t>& table, std::uint16_t index, const IStepperRampStrategy*) override
    {
        tables.push_back(table);
        log.push_back("table " + std::to_string(index));
    }
    void addStep(std::uint16_t us) override
    {
        log.push_back("step " + std::to_string(us));
        steps.push_back(us);
    }
    void useCurrentTable(std::uint16_t index) override { log.push_back("use " + std::to_string(index)); }
    void useCurrentTableItem(const std::uint32_t& item) override { log.push_back("item " + std::to_string(item)); }
    void setStepDivisor(std::uint16_t divisor) override { log.push_back("divisor " + std::to_string(divisor)); }

    std::int32_t maxRepeat = 255;
    std::vector<std::string> log;
    // Every step as it runs: a block's steps once per repeat.
    std::vector<std::uint16_t> steps;
    std::vector<std::vector<std::int32_t>> tables;

private:
    std::int32_t mRepeat = 1;
    std::size_t mBlockStart = 0;
};

// A counted simple ramp of the step times.
inline CStepperRampStrategyRef simpleRamp(const std::vector<std::uint16_t>& stepsUs, const std::string& name = "")
{
    auto* ramp = new CStepperRampStrategySimpleRamp();
    ramp->setRamp(stepsUs);
    ramp->setStrategyName(name);
    return ramp;
}

} // namespace IOPI::test
