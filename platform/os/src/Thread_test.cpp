/*
 * Compares what the thread functions report with what the kernel shows through /proc and
 * getpriority. Most bodies spin on an atomic flag, which keeps the thread alive while the test
 * inspects it.
 */
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace os = platform::os;

// Reads the name the kernel holds for one thread; getline drops the trailing newline. If the
// thread is gone the file does not open and the result is empty.
std::string osName(std::uint32_t tid)
{
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

int niceOf(std::uint32_t tid)
{
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
}

TEST(Threads, IdsAreKernelIdsAndNamesReachTheOs)
{
    EXPECT_EQ(os::currentThreadId(), static_cast<std::uint32_t>(gettid()));
    std::atomic<bool> release { false };
    os::Thread thread;
    ASSERT_TRUE(thread.start([&] {
        while (!release.load()) {
            sched_yield();
        }
    }));
    // The id is ready here because start waits for the thread to publish it.
    EXPECT_NE(thread.osId(), os::currentThreadId());
    // Named from another thread; the OS keeps 15 bytes.
    EXPECT_TRUE(os::setThreadName(thread.osId(), "CUICSimKorvinPlusMGR"));
    // The name has 20 characters, of which the first 15 reach the OS.
    EXPECT_EQ(osName(thread.osId()), "CUICSimKorvinPl");
    EXPECT_EQ(os::getThreadName(thread.osId()), "CUICSimKorvinPlusMGR");
    release = true;
    thread.join();
    // Joining waits for the thread's thread_local destructors, so its table entry is gone. osId
    // still returns the old id.
    EXPECT_FALSE(os::setThreadName(thread.osId(), "gone"));
    EXPECT_EQ(os::getThreadName(thread.osId()), "");
}

TEST(Threads, PrioritiesAreRecordedAndTheWin32SetIsEnforced)
{
    os::Thread thread;
    std::atomic<bool> release { false };
    ASSERT_TRUE(thread.start([&] {
        while (!release.load()) {
            sched_yield();
        }
    }));
    const std::uint32_t tid = thread.osId();
    EXPECT_EQ(os::getThreadPriority(tid), 0);
    // Rising nice values only, so that an unprivileged run applies each one too.
    struct Step {
        int priority;
        int nice;
    };
    for (const Step step : { Step { -1, 3 }, Step { -2, 6 }, Step { -15, 19 } }) {
        EXPECT_TRUE(os::setThreadPriority(tid, step.priority));
        EXPECT_EQ(os::getThreadPriority(tid), step.priority);
        EXPECT_EQ(niceOf(tid), step.nice);
    }
    // Values between and just beyond the accepted ones. Each refusal must leave the -15 set by the
    // last step above.
    for (const int refused : { 4, 5, 3, -3, 16, -16 }) {
        EXPECT_FALSE(os::setThreadPriority(tid, refused)) << refused;
        EXPECT_EQ(os::getThreadPriority(tid), -15);
    }
    release = true;
    thread.join();
}

TEST(Threads, StartAppliesNamePriorityAndTheStackMinimum)
{
    EXPECT_EQ(os::effectiveStackSize(0), 0u);
    // Both sizes lie at or below the minimum and come back as the minimum, while 4 MiB passes
    // unchanged.
    EXPECT_EQ(os::effectiveStackSize(8192), os::kMinimumStackSize);
    EXPECT_EQ(os::effectiveStackSize(32768), os::kMinimumStackSize);
    EXPECT_EQ(os::effectiveStackSize(4u << 20), 4u << 20);

    std::string seenName;
    int seenPriority = 0;
    std::size_t seenStack = 0;
    os::Thread thread;
    ASSERT_TRUE(thread.start(
        [&] {
            // Read inside the body, which shows that the name and priority are applied before it
            // starts.
            seenName = osName(os::currentThreadId());
            seenPriority = os::getThreadPriority(os::currentThreadId());
            pthread_attr_t attr;
            pthread_getattr_np(pthread_self(), &attr);
            pthread_attr_getstacksize(&attr, &seenStack);
            pthread_attr_destroy(&attr);
        },
        { "PLA", -1, 9192 }));
    EXPECT_EQ(thread.stackSize(), os::kMinimumStackSize);
    thread.join();
    EXPECT_EQ(seenName, "PLA");
    EXPECT_EQ(seenPriority, -1);
    // At least, not equal: the system may grant more than was asked for.
    EXPECT_GE(seenStack, os::kMinimumStackSize);
    EXPECT_FALSE(thread.joinable());
}

TEST(Threads, DestroyingARunningThreadDetachesIt)
{
    // The body holds its own references, so the flags stay valid for the detached thread whatever
    // scope ends first.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<std::atomic<bool>>(false);
    {
        os::Thread thread;
        ASSERT_TRUE(thread.start([release, done] {
            while (!release->load()) {
                sched_yield();
            }
            done->store(true);
        }));
    } // must not wait for the body
    // Released only after the Thread object is gone. A destructor that waited for the body would
    // hang before this line.
    release->store(true);
    while (!done->load()) {
        sched_yield();
    }
}

} // namespace
