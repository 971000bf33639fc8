#include "io/iopi/exceptionhandlers.h"

#include "io/testing/iopitestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gCalled;

void first() { gCalled += "first "; }
void second() { gCalled += "second "; }

// Slot 0 is filled by no module, so the test may fill it.
TEST(IopiExceptionHandlers, ASlotKeepsItsFirstHandlerAndAnIndexPastTheLastIsAnAssertion)
{
    IOPI::test::COsServices os;
    TCSI::CTestTraceController trace;
    gCalled.clear();
    IOPI::registerExceptionHandler(0, &first);
    IOPI::registerExceptionHandler(0, &second);
    IOPI::registerExceptionHandler(0, nullptr);
    ASSERT_NE(IOPI::getExceptionHandler(0), nullptr);
    IOPI::getExceptionHandler(0)();
    EXPECT_EQ(gCalled, "first ");
    EXPECT_TRUE(trace.takeAssertions().empty());

    IOPI::registerExceptionHandler(IOPI::kExceptionHandlerSlots, &second);
    EXPECT_EQ(IOPI::getExceptionHandler(IOPI::kExceptionHandlerSlots), nullptr);
    const auto assertions = trace.takeAssertions();
    ASSERT_EQ(assertions.size(), 2U);
    EXPECT_EQ(assertions[0].first, "iopi/exceptionhandlers");
    EXPECT_EQ(gCalled, "first ");
}

} // namespace
