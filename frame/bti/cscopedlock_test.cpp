#include "frame/bti/cscopedlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/bti/cmutex.h"
#include "frame/osswin32/cosservicemgr.h"
#include "platform/os/Thread.h"

namespace BTI {
namespace {

    TEST(ScopedLock, GuardsSharedData)
    {
        OSSWin32::COSServiceMGR services;
        CMutex mutex;
        long counter = 0;
        std::vector<platform::os::Thread> threads(4);
        for (platform::os::Thread& thread : threads) {
            ASSERT_TRUE(thread.start([&] {
                for (int i = 0; i < 10000; ++i) {
                    CScopedLock lock(mutex);
                    CScopedLock nested(mutex); // recursive
                    ++counter;
                }
            }));
        }
        for (platform::os::Thread& thread : threads)
            thread.join();
        EXPECT_EQ(counter, 40000);
    }

    struct CHookLog {
        static inline int acquires = 0;
        static inline int releases = 0;
        static inline bool answer = false;
        static bool hook(CScopedLock&, bool acquire)
        {
            ++(acquire ? acquires : releases);
            return answer;
        }
    };

    // The PC services' functions with a lock hook installed as well.
    using S = OSSWin32::COSServiceMGR;
    class CHookedServices : public OSSI::IOSServiceMGR {
    public:
        CHookedServices()
            : IOSServiceMGR(&S::readHighResCounter, &S::getCounterDifferenceUs, &S::getTimeDifference,
                &S::getTimeSinceStart, &S::pushIndex, &S::popIndex, &S::atomicIncrement, &S::atomicDecrement,
                &S::incrementCount16, &S::decrementCount16, &S::spareHook, &S::spareHook, &CHookLog::hook)
        {
        }
        const char* getName() const override { return "hooked"; }
        void getHeapUsageOfSystem(std::uint32_t&, std::uint32_t&) override {}
        std::string getOSVersionText() override { return {}; }
        std::uint32_t spareQuery1(std::uint32_t) override { return 0; }
        std::uint32_t spareQuery2(std::uint32_t) override { return 0; }
        void setThreadName(std::uint32_t, const char*) override {}
    };

    TEST(ScopedLock, InstalledLockHookMayTakeTheLockOver)
    {
        CHookLog::acquires = 0;
        CHookLog::releases = 0;
        {
            CHookedServices services;
            CMutex mutex;
            CHookLog::answer = true;
            {
                CScopedLock lock(mutex); // the hook handles it: the mutex is left alone
            }
            CHookLog::answer = false;
            {
                CScopedLock lock(mutex);
            }
            EXPECT_EQ(CHookLog::acquires, 2);
            EXPECT_EQ(CHookLog::releases, 2);
        }
        OSSWin32::COSServiceMGR restore;
        EXPECT_EQ(OSSI::getLockHook(), nullptr);
    }

} // namespace
} // namespace BTI
