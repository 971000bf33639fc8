/*
 * Runs the watchdog against real framework threads while the test clock is advanced by hand. The
 * fixture registers thread owners, attaches a watchdog from the owner's thread and keeps a watched
 * thread busy for a chosen time. The tests then read the answers of check(), the traced texts and
 * the number of active timers. Calls that act on mDog go through onOwner, since its operations
 * belong to that thread. Threads have to be added before attach(), which makes the parasites.
 */
#include "frame/twd/cthreadwatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/ithreadowner.h"
#include "frame/thmi/iworkingthread.h"
#include "frame/twd/cthreadparasite.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"

namespace TWD {
namespace {

    using namespace std::chrono_literals;

    class COwner : public THMI::IThreadOwner {
    public:
        COwner(std::string name, int priority)
            : mName(std::move(name))
            , mPriority(priority)
        {
        }
        std::string getName() const override { return mName; }
        int getDefaultPriority() const override { return mPriority; }

    private:
        std::string mName;
        int mPriority;
    };

    // Counts how the token given to attach() ends; done == 1 in a test means it was released
    // exactly once.
    class CTokenOwner : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    };

    // Configured priority 26 maps to OS priority 0 (watched), 10 to OS 2.
    class ThreadWatchDogTest : public THM::CThmTestEnvironment {
    protected:
        void SetUp() override
        {
            THM::CThmTestEnvironment::SetUp();
            MSGI::startMessaging();
            // Priority 10 maps to OS 2, above the limit of 0 used in attach(), so the owner's
            // thread gets no parasite and does not add to the counts.
            mOwner = std::make_unique<COwner>("Owner", 10);
            THM::registerThreadOwner(mOwner.get());
            mRunner = std::make_unique<oxf::test::Runner>(mOwner->getThread());
        }

        void TearDown() override
        {
            // The watchdog goes first and on its own thread, while the watched threads still
            // exist.
            onOwner([&] { mDog.reset(); });
            // Gives the watched threads time to stop their parasites' timers; without it the count
            // below could still include them.
            oxf::test::advance(20ms);
            // The runners are bound to the watched threads, so they go before those threads'
            // owners are unregistered.
            mBusyRunners.clear();
            EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getActiveCount(), 0);
            mRunner.reset();
            for (auto& watched : mWatched) {
                THM::CThreadMGR::getInstance()->unregisterThreadOwner(watched.get());
            }
            THM::CThreadMGR::getInstance()->unregisterThreadOwner(mOwner.get());
            mWatched.clear();
            mOwner.reset();
            MSGI::IMsgChannel::resetMessaging();
            THM::CThmTestEnvironment::TearDown();
        }

        COwner& addWatched(const std::string& name, int priority)
        {
            // Registration keeps the plain address of the owner; the unique_ptr holds that address
            // steady when the vector grows.
            mWatched.push_back(std::make_unique<COwner>(name, priority));
            THM::registerThreadOwner(mWatched.back().get());
            return *mWatched.back();
        }

        // Waits until the work is done, which is why callers may capture locals by reference.
        void onOwner(std::function<void()> work)
        {
            mRunner->post(std::move(work));
            oxf::test::settle();
        }

        void attach()
        {
            onOwner([&] {
                mDog = std::make_unique<CThreadWatchDog>(mOwner->getThread());
                // Deadline of 100 ms, watching OS priority 0 or lower. The owner of the token is
                // the fixture, so its counters can be read after the watchdog is gone.
                mDog->attach(100, 0, SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mTokens)));
            });
        }

        bool check()
        {
            bool result = false;
            onOwner([&] { result = mDog->check(); });
            return result;
        }

        // The watched thread of the parasite at that place in the list is busy
        // for ms, starting 10 ms after one of its ticks.
        void busy(std::size_t parasite, unsigned ms)
        {
            // Shifts the start away from the tick, so the gap seen by the parasite is 10 + ms: 90
            // gives 100, just the deadline, and 150 gives 160, a miss.
            oxf::test::advance(10ms);
            OMThread* thread = mDog->getParasites().at(parasite)->getWatchedThread()->getThread();
            // The runner must outlive this call because its thread is still to work off the posted
            // delay; TearDown drops it.
            mBusyRunners.push_back(std::make_unique<oxf::test::Runner>(thread));
            mBusyRunners.back()->post([ms] { OMOSFactory::instance()->delayCurrentThread(ms); });
            // Covers the busy time and 100 ms more, so the thread is running again when the test
            // looks at the parasite.
            oxf::test::advance(std::chrono::milliseconds(ms + 100));
        }

        std::vector<std::unique_ptr<oxf::test::Runner>> mBusyRunners;
        std::unique_ptr<COwner> mOwner;
        std::vector<std::unique_ptr<COwner>> mWatched;
        std::unique_ptr<oxf::test::Runner> mRunner;
        std::unique_ptr<CThreadWatchDog> mDog;
        CTokenOwner mTokens;
    };

    TEST_F(ThreadWatchDogTest, WithoutAThreadAtNormalOrLowerPriorityCheckIsAlwaysTrue)
    {
        // OS priority 2 is above the limit, so attach() makes no parasite but still releases the
        // token.
        COwner& high = addWatched("High", 10);
        attach();
        EXPECT_EQ(mDog->getParasiteCount(), 0u);
        EXPECT_EQ(mTokens.done, 1);
        mBusyRunners.push_back(std::make_unique<oxf::test::Runner>(high.getThread()));
        // Blocks the thread for 500 ms, so the checks after 200 and 400 ms fall into the busy time
        // and the one after 600 ms behind it.
        mBusyRunners.back()->post([] { OMOSFactory::instance()->delayCurrentThread(500); });
        for (int i = 0; i < 3; ++i) {
            oxf::test::advance(200ms);
            EXPECT_TRUE(check());
        }
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadWatchDogTest, ABusyThreadMissesItsDeadlineUntilRearmed)
    {
        addWatched("Worker", 26);
        attach();
        ASSERT_EQ(mDog->getParasiteCount(), 1u);
        EXPECT_EQ(mTokens.done, 1);
        EXPECT_EQ(mDog->getParasites()[0]->getDeadline(), 100u);
        oxf::test::advance(300ms);
        EXPECT_TRUE(check());
        // With a single parasite the cursor wraps back to it, so this asks the same one again.
        EXPECT_TRUE(check());

        // A delay of the deadline itself is no miss.
        busy(0, 90);
        EXPECT_TRUE(check());

        busy(0, 150);
        // The thread has been free again for a while, yet the miss stays until rearm().
        EXPECT_FALSE(mDog->getParasites()[0]->isAlive());
        EXPECT_FALSE(check());
        EXPECT_FALSE(check());
        const std::vector<std::string> fatal = texts("TWD");
        // Two failed checks give two lines; the successful checks before them traced nothing.
        ASSERT_EQ(fatal.size(), 2u);
        EXPECT_EQ(fatal[0], "The thread 'Worker' has missed his deadline");
        EXPECT_EQ(lines("TWD")[0].type, TCSI::eTraceFatalError);

        onOwner([&] { mDog->rearm(); });
        EXPECT_TRUE(check());
        // Three deadlines pass without a new miss, so the rearmed parasite is following its thread
        // again.
        oxf::test::advance(300ms);
        EXPECT_TRUE(check());
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadWatchDogTest, CheckAsksTheParasitesInTurn)
    {
        addWatched("A", 26);
        addWatched("B", 21);
        addWatched("C", 31);
        attach();
        ASSERT_EQ(mDog->getParasiteCount(), 3u);
        oxf::test::advance(100ms);

        // Index 1 is the second place in the list, whichever thread stands there; the test does
        // not rely on the order of registration.
        busy(1, 150);
        EXPECT_TRUE(check()); // asks the first
        EXPECT_FALSE(check()); // the second missed; the cursor stays
        EXPECT_FALSE(check());
        // Rearming leaves the cursor where it was, so the next check asks the second parasite
        // again.
        onOwner([&] { mDog->rearm(); });
        EXPECT_TRUE(check()); // second
        EXPECT_TRUE(check()); // third
        busy(0, 150);
        EXPECT_FALSE(check()); // back to the first
        // Taken from the list, since any of the three threads may be first.
        const std::string name = mDog->getParasites()[0]->getWatchedThread()->getName();
        EXPECT_EQ(texts("TWD").back(), "The thread '" + name + "' has missed his deadline");
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadWatchDogTest, RemoveThreadStopsTheParasiteOnItsOwnThread)
    {
        addWatched("A", 26);
        addWatched("B", 26);
        attach();
        ASSERT_EQ(mDog->getParasiteCount(), 2u);
        // Each parasite holds one active timer, which makes the timer count a measure of parasites
        // really stopped.
        EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getActiveCount(), 2);
        THMI::IWorkingThread* first = mDog->getParasites()[0]->getWatchedThread();
        THMI::IWorkingThread* second = mDog->getParasites()[1]->getWatchedThread();

        EXPECT_TRUE(check()); // the cursor is on the second now
        // Removes the entry under the cursor, which is then behind the end of the shortened list;
        // the failing check further down shows that the remaining parasite is still reached.
        onOwner([&] { mDog->removeThread(second); });
        // The timer ends on the watched thread, so that thread needs a moment before the count is
        // read.
        oxf::test::advance(20ms);
        ASSERT_EQ(mDog->getParasiteCount(), 1u);
        EXPECT_EQ(mDog->getParasites()[0]->getWatchedThread(), first);
        EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getActiveCount(), 1);

        // A thread that is not watched changes nothing.
        onOwner([&] { mDog->removeThread(second); });
        EXPECT_EQ(mDog->getParasiteCount(), 1u);

        busy(0, 150);
        EXPECT_FALSE(check());
        // Removes a parasite that has missed its deadline; the miss goes with it, and the empty
        // list answers true.
        onOwner([&] { mDog->removeThread(first); });
        oxf::test::advance(20ms);
        EXPECT_TRUE(check());
        EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getActiveCount(), 0);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(ThreadWatchDogTest, ANullThreadIsAProgramError)
    {
        // The assertion is only counted here, so the constructor carries on and leaves a watchdog
        // with an empty list.
        CThreadWatchDog dog(nullptr);
        EXPECT_EQ(assertionCount(), 1u);
        EXPECT_TRUE(dog.check());
    }

} // namespace
} // namespace TWD
