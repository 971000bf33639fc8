#include "messaging/cmdi/ccalculationfactory.h"

#include "messaging/testing/cmditestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CMDITest {
namespace {

    using CMDI::CCalculationFactory;

    double calculate(const char* symbol, double a, double b)
    {
        double result = -12345.0;
        EXPECT_TRUE(CCalculationFactory::createCalculation(symbol).calculate(a, b, result)) << symbol;
        return result;
    }

    TEST(CmdiCalculationTest, EveryOperatorOfTheTable)
    {
        struct Case {
            const char* symbol;
            double a;
            double b;
            double result;
        };
        const Case cases[] = {
            { "+", 2, 3.5, 5.5 },
            { "-", 2, 3.5, -1.5 },
            { "*", 4, 2.5, 10 },
            { "/", 1, 4, 0.25 },
            { "%", 7.9, 3, 1 },
            { "%", -7, 3, -1 },
            { "&", 6, 3, 2 },
            { "|", 6, 3, 7 },
            { "^", 6, 3, 5 },
            { "!&", 6, 1, 1 },
            { "!&", 6, 2, 0 },
            { "!|", 0, 0, 1 },
            { "!|", 0.5, 0, 1 },
            { "!|", 1, 0, 0 },
            { "=>", -1, -2, -1 },
            { "=<", 4, 4, 4 },
            { "=<", 1, 2, 1 },
            { "==", 0.1 + 0.2, 0.3, 0 },
            { "==", 2, 2, 1 },
            { "!=", 0.1 + 0.2, 0.3, 1 },
            { ">", 2, 1, 1 },
            { ">", 1, 1, 0 },
            { ">=", 1, 1, 1 },
            { "<", 1, 2, 1 },
            { "<=", 2, 1, 0 },
            { "<=", 2, 2, 1 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(calculate(c.symbol, c.a, c.b), c.result) << c.a << " " << c.symbol << " " << c.b;
        EXPECT_EQ(calculate("/", 1, 0), std::numeric_limits<double>::infinity());
        EXPECT_TRUE(std::isnan(calculate("/", 0, 0)));
    }

    TEST(CmdiCalculationTest, IntegerOperatorsNeverTrapOnTheirOperands)
    {
        // Remainders by 0 and of the lowest value by -1 would stop the program.
        EXPECT_EQ(calculate("%", 7, 0.5), 0);
        EXPECT_EQ(calculate("%", -2147483648.0, -1), 0);
        EXPECT_EQ(calculate("%", 1e30, 7), 2147483647 % 7);
        EXPECT_EQ(calculate("&", -1e30, 1), static_cast<double>(std::numeric_limits<std::int32_t>::min() & 1));
        EXPECT_EQ(calculate("|", std::nan(""), 4), 4);
    }

    TEST(CmdiCalculationTest, OnlyTheExactSymbolFindsItsOperator)
    {
        double result = 0;
        for (const char* symbol : { "<>", " + ", "", "plus" }) {
            const CCalculationFactory::ICalculation& unknown = CCalculationFactory::createCalculation(symbol);
            EXPECT_STREQ(unknown.getSymbol(), "") << symbol;
            EXPECT_FALSE(unknown.calculate(1, 2, result)) << symbol;
        }
        EXPECT_STREQ(CCalculationFactory::createCalculation("!&").getSymbol(), "!&");
        EXPECT_EQ(&CCalculationFactory::createCalculation("+"), &CCalculationFactory::createCalculation("+"));
    }

    using CmdiOperandTest = CmdiTest;

    TEST_F(CmdiOperandTest, AVariableShadowsTheNumberAndTextIsReadAsByTheCLibrary)
    {
        CMDI::CCmdSession session(thread(), nullptr);
        CMDI::CCmdSession::CVariableContext& variables = *session.getVariableContext(true);
        variables.setVariable("5", 8);
        variables.setVariable("x", 1.5);
        struct Case {
            const char* text;
            bool found;
            double value;
        };
        const Case cases[] = {
            { " 2.5e1", true, 25 },
            { "5", true, 8 },
            { "x", true, 1.5 },
            { "12abc", true, 12 },
            { "-.5", true, -0.5 },
            { "", false, 0 },
            { "abc", false, 0 },
            { " ", false, 0 },
        };
        for (const Case& c : cases) {
            double value = -1;
            EXPECT_EQ(CCalculationFactory::resolveOperand(&variables, c.text, value), c.found) << '"' << c.text << '"';
            if (c.found) {
                EXPECT_EQ(value, c.value) << '"' << c.text << '"';
            }
        }
        double value = 0;
        EXPECT_TRUE(CCalculationFactory::resolveOperand(nullptr, "5", value));
        EXPECT_EQ(value, 5);
    }

} // namespace
} // namespace CMDITest
