#include "io/pfe/cattribute.h"

#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace PFE {
namespace {

    TEST(Attribute, TheAccessorsReadTheirTypeAndAnswerAnyOtherWithAReport)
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
            TCSI::CTestTraceController trace;
            const CAttribute attribute(c.type, c.value);
            const double got = c.accessor == 'f' ? attribute.getFloat() : attribute.getUnsigned();
            EXPECT_DOUBLE_EQ(got, c.expected);
            ASSERT_EQ(trace.assertions.size(), c.reported ? 1u : 0u);
            if (c.reported) {
                EXPECT_EQ(trace.assertions[0].file, "pfe/cattribute");
            }
        }
    }

    TEST(Attribute, TextTypesAnswerTheValueItself)
    {
        TCSI::CTestTraceController trace;
        for (const char* type : { "String", "Text", "Reference" })
            EXPECT_EQ(CAttribute(type, "diFoot").getString(), "diFoot");
        EXPECT_TRUE(trace.assertions.empty());
        EXPECT_EQ(CAttribute("Float", "1.5").getString(), "1.5");
        EXPECT_EQ(trace.assertions.size(), 1u);
    }

} // namespace
} // namespace PFE
