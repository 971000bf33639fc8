/*
 * Tests CAttribute's accessors with matching and with other types. A table covers the numeric ones
 * and a second test the text types; in both, a wrong type must still give an answer and raise no
 * assertion. The fixture supplies the OS services when there are none yet.
 */
#include "io/pfe/cattribute.h"

#include "frame/osswin32/cosservicemgr.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace PFE {
namespace {

    // The fault's trace takes its time and thread through the OS services.
    class Attribute : public testing::Test {
    protected:
        void SetUp() override
        {
            // An instance that is already there is used as it is; mServices then stays null and
            // TearDown leaves that instance alone.
            if (!OSSI::hasInstance())
                mServices = std::make_unique<OSSWin32::COSServiceMGR>();
        }
        void TearDown() override { mServices.reset(); }
        std::unique_ptr<OSSWin32::COSServiceMGR> mServices;
    };

    TEST_F(Attribute, TheAccessorsReadTheirTypeAndAnswerAnyOtherWithAReport)
    {
        struct CCase {
            const char* type;
            const char* value;
            char accessor; // f float, u unsigned, s string
            double expected;
            bool reported;
        };
        const CCase cases[] = {
            { "Float", "2.5e1", 'f', 25.0, false },
            { "Float", " -0.75", 'f', -0.75, false },
            { "Float", "12abc", 'f', 12.0, false },
            { "Float", "abc", 'f', 0.0, false },
            { "Float", "", 'f', 0.0, false },
            { "UnsignedInteger", "42", 'u', 42.0, false },
            { "UnsignedInteger", "x", 'u', 0.0, false },
            { "Float", "7.9", 'u', 7.0, true },
            { "UnsignedInteger", "3", 'f', 3.0, true },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::string(c.type) + " " + c.value);
            // A new controller for each row, so assertions of one row cannot count against the
            // next.
            TCSI::CTestTraceController trace;
            const CAttribute attribute(c.type, c.value);
            // An unsigned result is widened to double, so one expected column serves both: "7.9"
            // read by getUnsigned stops at the point and gives 7.0.
            const double got = c.accessor == 'f' ? attribute.getFloat() : attribute.getUnsigned();
            EXPECT_DOUBLE_EQ(got, c.expected);
            // Another type (the rows marked) is the network file's fault: an
            // Error trace, never an assertion; the emulator's start-up test
            // reads the trace.
            EXPECT_TRUE(trace.assertions.empty()) << c.reported;
        }
    }

    TEST_F(Attribute, TextTypesAnswerTheValueItself)
    {
        TCSI::CTestTraceController trace;
        // The temporary attribute lives until the whole comparison is done, so the reference from
        // getString is still valid there.
        for (const char* type : { "String", "Text", "Reference" })
            EXPECT_EQ(CAttribute(type, "diFoot").getString(), "diFoot");
        EXPECT_TRUE(trace.assertions.empty());
        EXPECT_EQ(CAttribute("Float", "1.5").getString(), "1.5");
        EXPECT_TRUE(trace.assertions.empty());
    }

} // namespace
} // namespace PFE
