/*
 * Checks the lines that CTimeTrace prints at the start and end of a scope and the depth it counts
 * on its trace area. Each test captures standard output around an inner block and compares after
 * it, because the exit line appears only when the scope object is destroyed. A virtual clock makes
 * the elapsed times exact.
 */
#include "trace/tcsi/ctimetrace.h"

#include "platform/os/Clock.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

namespace TCSI {
namespace {

    class CTimeTraceTest : public testing::Test {
    protected:
        // The clock switch is static, so it would outlast the test if TearDown() did not reset it.
        void SetUp() override { platform::os::Clock::useVirtual(true); }
        void TearDown() override { platform::os::Clock::useVirtual(false); }

        CTestTraceController controller;
        CTraceArea area { "PLA", 4 };
    };

    TEST_F(CTimeTraceTest, EntryAndExitLinesWithElapsedTimeAndNestingDots)
    {
        testing::internal::CaptureStdout();
        {
            CTimeTrace outer(area, 4, 2, "PLA::CStorageHandler::loadObject()");
            platform::os::Clock::advance(1500);
            {
                CTimeTrace inner(area, 4, 2, "inner()");
                EXPECT_EQ(area.getDepth(), 2);
                // The inner scope sees only these 250 us; the outer one sees 1500 + 250 = 1750.
                platform::os::Clock::advance(250);
            }
        }
        EXPECT_EQ(area.getDepth(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PLA/Info/In> Time: PLA::CStorageHandler::loadObject()...\n"
            "PLA/Info/In> Time: .inner()...\n"
            "PLA/Info/In> Time: .inner() delayed 250 us\n"
            "PLA/Info/In> Time: PLA::CStorageHandler::loadObject() delayed 1750 us\n");
    }

    TEST_F(CTimeTraceTest, RefusedTypeTracesNothingButStillCountsDepth)
    {
        area.setLevel(3);
        testing::internal::CaptureStdout();
        {
            // Type 4 is above level 3 and prints nothing, yet the depth must rise so that entry
            // and exit stay balanced.
            CTimeTrace quiet(area, 4, 2, "quiet()");
            EXPECT_EQ(area.getDepth(), 1);
            CTimeTrace off(area, 0, 2, "off()");
            EXPECT_EQ(area.getDepth(), 2);
        }
        EXPECT_EQ(area.getDepth(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }

    TEST_F(CTimeTraceTest, LevelRaisedDuringTheScopeTracesTheExitOnly)
    {
        area.setLevel(3);
        testing::internal::CaptureStdout();
        {
            CTimeTrace scope(area, 4, 2, "late()");
            // The level is judged anew at the exit: 3 refused the entry line, 4 lets the exit line
            // through. The clock was not advanced, hence 0 us.
            area.setLevel(4);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "PLA/Info/In> Time: late() delayed 0 us\n");
    }

    TEST_F(CTimeTraceTest, DotsAreCappedAtNinetyNine)
    {
        // Depth 150 would give 150 dots; finding 99 before the name and no run of 100 proves the
        // cap.
        for (int i = 0; i < 150; ++i)
            area.incrementDepth();
        testing::internal::CaptureStdout();
        {
            CTimeTrace deep(area, 4, 2, "deep()");
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Time: " + std::string(99, '.') + "deep()..."), std::string::npos);
        EXPECT_EQ(out.find(std::string(100, '.')), std::string::npos);
        for (int i = 0; i < 150; ++i)
            area.decrementDepth();
    }

} // namespace
} // namespace TCSI
