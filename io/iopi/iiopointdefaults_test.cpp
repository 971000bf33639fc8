#include "io/iopi/idigitalinput.h"
#include "io/iopi/istepper.h"

#include "io/testing/iopitestsupport.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace IOPI;
using TAssertions = std::vector<std::pair<std::string, std::int32_t>>;

// Points that keep the defaults of the optional operations.
class CPlainInput : public IDigitalInput {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool getValue(std::int32_t& value) override
    {
        value = 0;
        return true;
    }
    bool registerInterruptCB(IInterruptCB*) override { return true; }
};

class CPlainStepper : public IStepper {
public:
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return true; }
    std::int32_t getRangeMax() override { return 100; }
    std::int32_t getRangeMin() override { return -100; }
};

TEST(IOPointDefaults, TheUnsupportedOperationsReportTheirOwnSourceAndLine)
{
    test::COsServices os;
    TCSI::CTestTraceController trace;
    CPlainInput input;
    CPlainStepper stepper;
    stepper.setReferenceSensor(0, nullptr);
    EXPECT_EQ(trace.takeAssertions(), TAssertions {}) << "clearing the sensor is no fault";
    stepper.setReferenceSensor(1, &input);
    EXPECT_EQ(trace.takeAssertions(), (TAssertions { { "iopi/istepper", 96 } }));
    EXPECT_FALSE(input.unregisterInterruptCB(nullptr));
    EXPECT_EQ(trace.takeAssertions(), (TAssertions { { "iopi/idigitalinput", 45 } }));
}

} // namespace
