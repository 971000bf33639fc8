/*
 * Checks the PC services mainly through the OSSI functions, which forward to whatever the most
 * recently constructed manager installed. Constructing a manager is therefore enough to switch the
 * functions, while storing it as the singleton is a separate step with its own test. Tests that
 * install a manager with no functions construct a COSServiceMGR afterwards, so that later tests
 * find working ones. An assertion probe counts the assertions that wrong use raises and tells
 * which source they came from.
 */
#include "frame/osswin32/cosservicemgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "frame/osswin32/cheapaccount.h"
#include "frame/testing/cassertprobe.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace OSSWin32 {
namespace {

    using OSSI::CTimeStamp;

    // Time stamps are written as microseconds first, then seconds. From 3.5 s to 1 s is -2500000
    // microseconds, split into -2 s and -500000, both negative.
    TEST(OSServiceMGR, TimeDifferenceSplitsTotalTowardZero)
    {
        COSServiceMGR services;
        struct Case {
            CTimeStamp from, to, expected;
        };
        const Case cases[] = {
            { { 999999, 1 }, { 1, 2 }, { 2, 0 } },
            { { 1, 2 }, { 999999, 1 }, { -2, 0 } },
            { { 0, 0 }, { 1, 1 }, { 1, 1 } },
            { { 500000, 3 }, { 0, 1 }, { -500000, -2 } },
            { { 250, 10 }, { 250, 10 }, { 0, 0 } },
        };
        for (const Case& c : cases) {
            // No case expects 77, so a field left unwritten fails.
            CTimeStamp out { 77, 77 };
            OSSI::getTimeDifference(c.from, c.to, out);
            EXPECT_EQ(out.us, c.expected.us) << c.from.us << "/" << c.from.seconds;
            EXPECT_EQ(out.seconds, c.expected.seconds) << c.from.us << "/" << c.from.seconds;
        }
    }

    TEST(OSServiceMGR, ClockFollowsTheFrameworkClock)
    {
        // Virtual time must be on before the manager is constructed, because the constructor takes
        // its start counter from the clock. The inner scope ends the manager before real time
        // returns.
        platform::os::Clock::useVirtual(true);
        {
            COSServiceMGR services;
            std::uint64_t start = 0;
            OSSI::readHighResCounter(start);
            ASSERT_TRUE(platform::os::Clock::advance(1500250));
            std::uint64_t later = 0;
            OSSI::readHighResCounter(later);
            EXPECT_EQ(OSSI::getCounterDifferenceUs(start, later), 1500250);
            EXPECT_EQ(OSSI::getCounterDifferenceUs(later, start), -1500250);
            CTimeStamp since;
            OSSI::getTimeSinceStart(since);
            // The advance of 1500250 microseconds is one whole second and 500250 over.
            EXPECT_EQ(since.seconds, 1);
            EXPECT_EQ(since.us, 500250);
        }
        platform::os::Clock::useVirtual(false);
    }

    // With three slots and both positions at 1, pushing 7 fills slot 1 and pushing 8 fills slot 2
    // and wraps write to 0. Two pops bring read to 0 as well, which is empty again.
    TEST(OSServiceMGR, RingStepsKeepEmptyAndFullApart)
    {
        COSServiceMGR services;
        CAssertProbe probe;
        std::uint16_t ring[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
        std::atomic<std::uint16_t> read { 1 };
        std::atomic<std::uint16_t> write { 1 };

        // empty: answers "no block" and changes nothing
        EXPECT_EQ(OSSI::popIndex(ring, read, write, 3), OSSI::kNoIndex);
        EXPECT_EQ(read.load(), 1);
        EXPECT_EQ(write.load(), 1);

        EXPECT_TRUE(OSSI::pushIndex(ring, write, read, 7, 3));
        EXPECT_TRUE(OSSI::pushIndex(ring, write, read, 8, 3)); // wraps after the last position
        EXPECT_EQ(write.load(), 0);
        EXPECT_EQ(OSSI::popIndex(ring, read, write, 3), 7);
        EXPECT_EQ(OSSI::popIndex(ring, read, write, 3), 8);
        EXPECT_EQ(read.load(), 0);
        EXPECT_EQ(OSSI::popIndex(ring, read, write, 3), OSSI::kNoIndex);

        // a ring holding all it can: one more index lands on the read position
        std::atomic<std::uint16_t> fullRead { 1 };
        std::atomic<std::uint16_t> fullWrite { 0 };
        // Index 9 goes to slot 0 and write moves to 1, where read stands: the answer is false, but
        // a full ring raises no assertion.
        EXPECT_FALSE(OSSI::pushIndex(ring, fullWrite, fullRead, 9, 3));
        EXPECT_EQ(probe.count(), 0);

        // 3 is the first position outside a ring of three. It serves as the read position of a pop
        // and then as the write position of a push, and each raises one assertion and gives up.
        std::atomic<std::uint16_t> corrupt { 3 };
        EXPECT_EQ(OSSI::popIndex(ring, corrupt, write, 3), OSSI::kNoIndex);
        EXPECT_FALSE(OSSI::pushIndex(ring, corrupt, read, 1, 3));
        EXPECT_EQ(probe.count(), 2);
        EXPECT_TRUE(probe.allFrom("cosservicemgr"));
    }

    // Starting at -1 shows that the new value is returned, not the old one. The 16-bit count wraps
    // in both directions without an assertion.
    TEST(OSServiceMGR, CountersChangeByOne)
    {
        COSServiceMGR services;
        std::atomic<std::int32_t> counter { -1 };
        EXPECT_EQ(OSSI::atomicIncrement(counter), 0);
        EXPECT_EQ(OSSI::atomicIncrement(counter), 1);
        EXPECT_EQ(OSSI::atomicDecrement(counter), 0);
        std::uint16_t count16 = 0xFFFF;
        EXPECT_EQ(OSSI::incrementCount16(count16), 0);
        EXPECT_EQ(OSSI::decrementCount16(count16), 0xFFFF);
    }

    // Three misuses raise one assertion each: asking while none is stored, storing a second one
    // and storing null. The last two leave the first in place.
    TEST(OSServiceMGR, SingletonIsStoredOnce)
    {
        CAssertProbe probe;
        ASSERT_FALSE(OSSI::hasInstance());
        EXPECT_EQ(OSSI::getInstance(), nullptr);
        EXPECT_EQ(probe.count(), 1);

        // On the heap because deleteInstance deletes the stored manager. The second lives on the
        // stack and must never become the stored one.
        auto* first = new COSServiceMGR;
        OSSI::setInstance(first);
        EXPECT_EQ(OSSI::getInstance(), first);
        COSServiceMGR second;
        OSSI::setInstance(&second);
        OSSI::setInstance(nullptr);
        EXPECT_EQ(OSSI::getInstance(), first);
        EXPECT_EQ(probe.count(), 3);
        EXPECT_TRUE(probe.allFrom("iosservicemgr"));

        OSSI::deleteInstance();
        EXPECT_FALSE(OSSI::hasInstance());
        OSSI::deleteInstance(); // none: nothing
    }

    // A manager that installs null for every function, so that the base class's answers to missing
    // ones show. usedPart lets a test choose the heap usage from which getFreeHeap calculates.
    class CBareServices : public OSSI::IOSServiceMGR {
    public:
        explicit CBareServices(OSSI::LockHookFn lockHook = nullptr)
            : IOSServiceMGR(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, lockHook)
        {
        }
        const char* getName() const override { return "bare"; }
        void getHeapUsage(std::uint32_t& heapSize, std::uint32_t& used) override
        {
            heapSize = kHeapSize;
            used = usedPart;
        }
        void getHeapUsageOfSystem(std::uint32_t&, std::uint32_t&) override {}
        std::string getOSVersionText() override { return {}; }
        std::uint32_t spareQuery1(std::uint32_t) override { return 0; }
        std::uint32_t spareQuery2(std::uint32_t) override { return 0; }
        void setThreadName(std::uint32_t, const char*) override {}

        std::uint32_t usedPart = 0;
    };

    TEST(OSServiceMGR, MissingInstalledFunctionIsAFatalAssertion)
    {
        CAssertProbe probe;
        {
            CBareServices bare;
            std::atomic<std::uint16_t> read { 0 };
            std::atomic<std::uint16_t> write { 0 };
            // The null ring is never read: with no function installed, the call asserts and
            // answers kNoIndex by itself.
            EXPECT_EQ(OSSI::popIndex(nullptr, read, write, 1), OSSI::kNoIndex);
            CTimeStamp out;
            OSSI::getTimeSinceStart(out);
            EXPECT_EQ(OSSI::getLockHook(), nullptr); // optional: no assertion
        }
        EXPECT_EQ(probe.count(), 2);
        EXPECT_TRUE(probe.allFrom("iosservicemgr"));
        // Puts working functions back. They stay usable after this object ends, because they need
        // no manager.
        COSServiceMGR restore;
    }

    // 50176000 - 1024000 leaves 49152000 bytes, which is 48000 units of 1024. A unit of zero and a
    // used part larger than the heap both give 0 instead of a division by zero or a wrapped
    // difference.
    TEST(OSServiceMGR, FreeHeapInUnits)
    {
        CBareServices bare;
        bare.usedPart = 1024000;
        EXPECT_EQ(bare.getFreeHeap(1024), 48000U);
        EXPECT_EQ(bare.getFreeHeap(0), 0U);
        bare.usedPart = kHeapSize + 5;
        EXPECT_EQ(bare.getFreeHeap(1), 0U);
        COSServiceMGR restore;

        // the PC services report the part above the baseline the allocator counted
        CHeapAccount& account = CHeapAccount::global();
        const std::uint64_t before = account.getTotal();
        // The global account is shared by the process and may already hold a count, so only the
        // missing amount is added to reach 1024000 above the baseline. The same amount is released
        // at the end.
        account.allocated(kHeapBaseline + 1024000 - before);
        std::uint32_t heapSize = 0;
        std::uint32_t used = 0;
        restore.getHeapUsage(heapSize, used);
        EXPECT_EQ(heapSize, kHeapSize);
        EXPECT_EQ(used, 1024000U);
        EXPECT_EQ(restore.getFreeHeap(1024), 48000U);
        account.released(kHeapBaseline + 1024000 - before);
    }

    TEST(OSServiceMGR, TextsOfThePCServices)
    {
        COSServiceMGR services;
        EXPECT_STREQ(services.getName(), "???");
        // The minor number is padded to two digits, so a kernel 6.1 reads as 6.01.
        EXPECT_THAT(services.getOSVersionText(), ::testing::MatchesRegex("Linux [0-9]+\\.[0-9][0-9]+ Build [0-9]+"));
        EXPECT_EQ(services.spareQuery1(5), 0U);
        EXPECT_EQ(services.spareQuery2(5), 0U);
    }

    // Keeps what the hook received. The text is copied, so it can be compared after the hook has
    // returned, and 42 differs from the 0 that a run without a hook gives.
    struct CHookLog {
        static inline int calls = 0;
        static inline std::uint32_t pc = 0;
        static inline std::string text;
        static std::int32_t hook(std::uint32_t programCounter, const char* threadText)
        {
            ++calls;
            pc = programCounter;
            text = threadText;
            return 42;
        }
    };

    // Running the hook also removes it, so the second run answers 0 and the count stays at 1.
    // Installing null removes a waiting hook, and a hook can be installed again after it has run.
    TEST(OSServiceMGR, AbortHookRunsOncePerInstall)
    {
        COSServiceMGR services;
        CHookLog::calls = 0;
        EXPECT_EQ(OSSI::runAbortHook(0), 0); // none installed
        services.setAbortHook(&CHookLog::hook);
        platform::os::setThreadName(platform::os::currentThreadId(), "Main");
        EXPECT_EQ(OSSI::runAbortHook(9), 42);
        EXPECT_EQ(CHookLog::pc, 9U);
        EXPECT_EQ(CHookLog::text, "XXX"); // a fixed text, whatever the thread's name
        EXPECT_EQ(OSSI::runAbortHook(0), 0);
        EXPECT_EQ(CHookLog::calls, 1);

        services.setAbortHook(&CHookLog::hook);
        services.setAbortHook(nullptr);
        EXPECT_EQ(OSSI::runAbortHook(0), 0);
        services.setAbortHook(&CHookLog::hook);
        EXPECT_EQ(OSSI::runAbortHook(0), 42);
        EXPECT_EQ(CHookLog::calls, 2);
    }

    TEST(OSServiceMGR, ThreadIdAndName)
    {
        COSServiceMGR services;
        const std::uint32_t id = OSSI::getCurrentThreadId();
        EXPECT_NE(id, 0U);
        EXPECT_EQ(OSSI::getCurrentThreadId(), id);
        // Longer than the 15 characters Linux keeps for a thread name. Nothing is read back: the
        // test asks only that both calls return.
        services.setThreadName(id, "OSSTestThreadWithALongName");
        services.setThreadName(0xFFFFFFF0U, "gone"); // no such thread: ignored
    }

} // namespace
} // namespace OSSWin32
