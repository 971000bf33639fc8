/*
 * Drives a heap account through allocations and releases and checks the counted total, the part
 * above a fixed baseline and the calls of the heap usage callback. The fixture installs a static
 * recorder as that callback before each test and removes it afterwards, since the callback is
 * process state and not part of the account. The recorder can allocate from inside the callback,
 * which is how re-entry is tested.
 */
#include "frame/osswin32/cheapaccount.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/Thread.h"

namespace OSSWin32 {
namespace {

    struct CCallbackLog {
        static inline int calls = 0;
        static inline std::uint32_t heapSize = 0;
        static inline std::uint32_t used = 0;
        static inline CHeapAccount* reenter = nullptr;
        static void record(std::uint32_t size, std::uint32_t part)
        {
            ++calls;
            heapSize = size;
            used = part;
            if (reenter != nullptr)
                reenter->allocated(100); // as a callback that allocates would
        }
    };

    class HeapAccount : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The recorded heapSize and used are not reset: they are read only after a call has
            // set them.
            CCallbackLog::calls = 0;
            CCallbackLog::reenter = nullptr;
            OSSI::setHeapUsageCallback(&CCallbackLog::record);
        }
        void TearDown() override { OSSI::setHeapUsageCallback(nullptr); }
        CHeapAccount account;
    };

    // The baseline lies at 12000000: 11999990 gives no part, 20 more gives 10. The release takes
    // the total below the baseline again, yet the part stays at 10.
    TEST_F(HeapAccount, PartIsTheExcessLastSeenAboveTheBaseline)
    {
        account.allocated(11999990);
        EXPECT_EQ(account.getPart(), 0U);
        account.allocated(20);
        EXPECT_EQ(account.getPart(), 10U);
        account.released(20);
        EXPECT_EQ(account.getTotal(), 11999990U);
        EXPECT_EQ(account.getPart(), 10U);
        EXPECT_EQ(account.getUsedAboveBaseline(), 10U);
        EXPECT_EQ(CCallbackLog::calls, 0);
    }

    // The limit is exclusive: a part of exactly 46000000 is still quiet, one byte more calls.
    TEST_F(HeapAccount, CallbackRunsAboveTheThresholdOnEveryAllocation)
    {
        account.allocated(kHeapBaseline + kHeapAlarmThreshold);
        EXPECT_EQ(account.getPart(), 46000000U);
        EXPECT_EQ(CCallbackLog::calls, 0);
        account.allocated(1);
        EXPECT_EQ(CCallbackLog::calls, 1);
        EXPECT_EQ(CCallbackLog::heapSize, 50176000U);
        EXPECT_EQ(CCallbackLog::used, 46000001U);
        account.allocated(1);
        EXPECT_EQ(CCallbackLog::calls, 2);
        account.released(2); // freeing never calls it
        EXPECT_EQ(CCallbackLog::calls, 2);
    }

    // The nested 100 bytes are counted, hence 101 above the limit, but make no second call. The
    // last allocation shows that the block on re-entry ends with the outer call.
    TEST_F(HeapAccount, CallbackIsNotEnteredFromItself)
    {
        CCallbackLog::reenter = &account;
        account.allocated(kHeapBaseline + kHeapAlarmThreshold + 1);
        EXPECT_EQ(CCallbackLog::calls, 1);
        EXPECT_EQ(account.getTotal(), kHeapBaseline + kHeapAlarmThreshold + 101);
        CCallbackLog::reenter = nullptr;
        account.allocated(1);
        EXPECT_EQ(CCallbackLog::calls, 2);
    }

    TEST_F(HeapAccount, TotalsDoNotDriftAcrossThreads)
    {
        // The recorder's fields are plain and unsynchronised, so it must not run from several
        // threads.
        OSSI::setHeapUsageCallback(nullptr);
        account.allocated(kHeapBaseline);
        // Sized before any thread starts, so no element moves while its thread runs.
        std::vector<platform::os::Thread> threads(4);
        for (platform::os::Thread& thread : threads) {
            ASSERT_TRUE(thread.start([this] {
                for (int i = 0; i < 20000; ++i) {
                    account.allocated(24);
                    account.released(24);
                }
            }));
        }
        for (platform::os::Thread& thread : threads)
            thread.join();
        EXPECT_EQ(account.getTotal(), kHeapBaseline);
    }

} // namespace
} // namespace OSSWin32
