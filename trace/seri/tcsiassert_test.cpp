/*
 * Checks how a failed assertion reaches the trace controller and the abort hook. The fixture owns
 * the service manager that holds the hook, and each hook counts its calls in static members
 * because it is a plain function pointer. The tests run from no controller and no hook up to two
 * threads failing at once, and show that reports continue while an installed hook runs once until
 * it is installed again.
 */
#include "trace/tcsi/tcsiassert.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"
#include "trace/testing/ctesttracecontroller.h"

#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <string>

namespace TCSI {
namespace {

    struct CHookCalls {
        static inline int count = 0;
        static inline std::uint32_t pc = 99;
        static inline std::string text;
        static std::int32_t hook(std::uint32_t programCounter, const char* threadText)
        {
            ++count;
            pc = programCounter;
            // Assigning a null pointer to std::string is undefined, hence the fallback to an empty
            // text.
            text = threadText != nullptr ? threadText : "";
            return 7;
        }
    };

    class CAssertTest : public testing::Test {
    protected:
        void SetUp() override
        {
            // Static members outlive a single test, so the count has to start from zero here.
            CHookCalls::count = 0;
            CHookCalls::text.clear();
        }
        void TearDown() override { services.setAbortHook(nullptr); }

        OSSWin32::COSServiceMGR services;
    };

    TEST_F(CAssertTest, WithoutControllerOrHookNothingHappens)
    {
        // The test means something only without a controller, so it stops here if an earlier one
        // is still registered.
        ASSERT_EQ(getTraceController(), nullptr);
        testing::internal::CaptureStdout();
        ZEL_ASSERT(1 == 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }

    TEST_F(CAssertTest, WithoutControllerTheHookStillRuns)
    {
        services.setAbortHook(&CHookCalls::hook);
        assertFailed("nowhere", 1);
        EXPECT_EQ(CHookCalls::count, 1);
    }

    TEST_F(CAssertTest, ReportsFileLineThreadAndRunsTheHookOnce)
    {
        CTestTraceController controller;
        services.setAbortHook(&CHookCalls::hook);
        // Gives the thread a real name, so that the hook text expected below is shown not to come
        // from it.
        platform::os::setThreadName(platform::os::currentThreadId(), "Main");

        // The assertion must stay on the line directly below, as the expected number is computed
        // from this one.
        const int line = __LINE__ + 1;
        ZEL_ASSERT(false);
        ASSERT_EQ(controller.assertionCount(), 1u);
        EXPECT_EQ(controller.assertions[0].file, "tcsiassert_test") << "the file's name without its extension";
        EXPECT_EQ(controller.assertions[0].line, line);
        EXPECT_EQ(controller.assertions[0].threadId, OSSI::getCurrentThreadId());
        EXPECT_EQ(CHookCalls::count, 1);
        EXPECT_EQ(CHookCalls::pc, 0u);
        EXPECT_EQ(CHookCalls::text, "XXX"); // a fixed text, not the thread's name

        // Only reported from now on.
        assertFailed("second.cpp", 5);
        EXPECT_EQ(controller.assertionCount(), 2u);
        EXPECT_EQ(CHookCalls::count, 1);

        // Installing the hook again arms it for the next one.
        services.setAbortHook(&CHookCalls::hook);
        assertFailed("third.cpp", 6);
        EXPECT_EQ(controller.assertionCount(), 3u);
        EXPECT_EQ(CHookCalls::count, 2);
    }

    struct CAssertingHook {
        static inline int count = 0;
        static std::int32_t hook(std::uint32_t, const char*)
        {
            ++count;
            // Fails again while the outer assertion is still running its hook; without a guard
            // this would recurse without end.
            assertFailed("hook.cpp", 4); // e.g. raised by the fatal-error reaction
            return 0;
        }
    };

    TEST_F(CAssertTest, AnAssertionInsideTheHookIsReportedWithoutRunningItAgain)
    {
        CTestTraceController controller;
        CAssertingHook::count = 0;
        services.setAbortHook(&CAssertingHook::hook);
        assertFailed("outer.cpp", 1);
        EXPECT_EQ(CAssertingHook::count, 1);
        ASSERT_EQ(controller.assertionCount(), 2u);
        // The outer failure is reported before its hook runs, so it comes first in the list.
        EXPECT_EQ(controller.assertions[0].file, "outer.cpp");
        EXPECT_EQ(controller.assertions[1].file, "hook.cpp");
    }

    TEST_F(CAssertTest, AssertionsOfTwoThreadsAtOnceRunTheHookOnce)
    {
        CTestTraceController controller;
        services.setAbortHook(&CHookCalls::hook);
        std::atomic<int> entered { 0 };
        controller.onAssertion = [&] {
            // The first caller gets 1 and waits below; the second gets 2 and returns at once,
            // which lets its report complete. The spin limit turns a missing second report into a
            // failed count instead of a hang.
            if (++entered != 1)
                return;
            // The first report is still in progress while the other thread's
            // assertion comes in.
            for (long spins = 0; controller.assertionCount() < 2 && spins < 200000000L; ++spins)
                std::this_thread::yield();
        };
        platform::os::Thread other;
        ASSERT_TRUE(other.start([] { assertFailed("other.cpp", 1); }));
        // Holds this thread back until the other one is inside its report, so that the two
        // assertions are sure to overlap.
        while (entered.load() == 0)
            std::this_thread::yield();
        assertFailed("main.cpp", 2);
        other.join();
        EXPECT_EQ(controller.assertionCount(), 2u);
        EXPECT_EQ(CHookCalls::count, 1);
        EXPECT_NE(controller.assertions[0].threadId, controller.assertions[1].threadId);
    }

} // namespace
} // namespace TCSI
