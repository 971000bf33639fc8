#include "messaging/msgi/cmsgtimer.h"

#include "messaging/msgi/cmytimerfactory.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "messaging/msgi/evmsgireceive.h"
#include "messaging/testing/msgitestsupport.h"
#include "oxf/OMExternalWait.h"
#include "oxf/OMOSFactory.h"
#include "platform/os/TimerService.h"
#include "trace/seri/cscontext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace MSGITest {
namespace {

    using namespace std::chrono_literals;
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    class CTimerUser : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        void onMessage(const MSGI::CMsgTimer&) override
        {
            ++calls;
            starts.push_back(oxf::test::now());
            if (onTick)
                onTick(*this);
        }
        std::atomic<int> calls { 0 };
        std::vector<std::chrono::milliseconds> starts;
        std::function<void(CTimerUser&)> onTick;
    };

    class MsgiTimerTest : public MsgiTest {
    protected:
        void SetUp() override
        {
            MsgiTest::SetUp();
            MSGI::startMessaging();
            runOn(mLo, [&] { mUser = std::make_unique<CTimerUser>(); });
        }
        void TearDown() override
        {
            runOn(mLo, [&] { mUser.reset(); });
            EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getActiveCount(), 0);
            MsgiTest::TearDown();
        }
        void onLo(std::function<void()> work) { runOn(mLo, std::move(work)); }

        std::unique_ptr<CTimerUser> mUser;
    };

    TEST_F(MsgiTimerTest, TheTickLengthIsTheFrameworksAndSingleShotsRoundDown)
    {
        EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getTickLength(), 10);
        struct Case {
            std::uint32_t ms;
            int ticks;
        };
        for (Case c : { Case { 25, 2 }, Case { 5, 1 }, Case { 0, 1 }, Case { 10, 1 }, Case { 30, 3 } }) {
            SCOPED_TRACE(c.ms);
            mUser->calls = 0;
            onLo([&] { mUser->startTimerOnce(c.ms); });
            oxf::test::advance(std::chrono::milliseconds(10 * (c.ticks - 1)));
            EXPECT_EQ(mUser->calls.load(), 0);
            oxf::test::advance(10ms);
            EXPECT_EQ(mUser->calls.load(), 1);
            EXPECT_FALSE(mUser->isArmed());
            oxf::test::advance(50ms);
            EXPECT_EQ(mUser->calls.load(), 1);
        }
    }

    TEST_F(MsgiTimerTest, TheTickRunsWhileAMessageTimerIsArmedAndPausesAfterTheLast)
    {
        auto tickDue = [] { return platform::os::TimerService::nextVirtualDeadlineUs() != platform::os::kNoDeadline; };
        oxf::test::advance(20ms);
        EXPECT_FALSE(tickDue());
        onLo([&] { mUser->startTimerCyclic(10); });
        EXPECT_TRUE(tickDue());
        oxf::test::advance(30ms);
        EXPECT_EQ(mUser->calls.load(), 3);
        onLo([&] { mUser->stopTimer(); });
        oxf::test::advance(20ms);
        EXPECT_FALSE(tickDue());
        EXPECT_EQ(mUser->calls.load(), 3);
    }

    TEST_F(MsgiTimerTest, SingleShotHandlerMayArmItAgain)
    {
        mUser->onTick = [](CTimerUser& user) {
            if (user.calls == 1)
                user.startTimerOnce(20);
        };
        onLo([&] { mUser->startTimerOnce(10); });
        oxf::test::advance(10ms);
        EXPECT_EQ(mUser->calls.load(), 1);
        EXPECT_TRUE(mUser->isArmed());
        oxf::test::advance(20ms);
        EXPECT_EQ(mUser->calls.load(), 2);
        oxf::test::advance(100ms);
        EXPECT_EQ(mUser->calls.load(), 2);
        EXPECT_THAT(mAssertions->takeAssertions(), IsEmpty());
    }

    TEST_F(MsgiTimerTest, SlowCyclicHandlerGetsOneTickPerRunWithoutBacklog)
    {
        mUser->onTick = [](CTimerUser& user) {
            OMOSFactory::instance()->delayCurrentThread(35);
            if (user.calls == 3)
                user.stopTimer();
        };
        onLo([&] { mUser->startTimerCyclic(10); });
        oxf::test::advance(300ms);
        ASSERT_EQ(mUser->calls.load(), 3);
        for (std::size_t i = 1; i < mUser->starts.size(); ++i)
            EXPECT_GE(mUser->starts[i] - mUser->starts[i - 1], 35ms);
        EXPECT_FALSE(mUser->isInFlight());
    }

    TEST_F(MsgiTimerTest, TickQueuedBeforeStopOrRestartReachesNoHandler)
    {
        onLo([&] { mUser->startTimerOnce(10); });
        std::promise<void> gate, resumed;
        std::shared_future<void> opened = gate.get_future().share();
        std::future<void> back = resumed.get_future();
        // Lo is busy while the tick is queued; then the step stops and re-arms
        // the timer before the tick is taken.
        mLo.runner->post([&, opened] {
            {
                OMExternalWait idle;
                opened.wait();
            }
            resumed.set_value();
            mUser->stopTimer();
            mUser->startTimerOnce(50);
        });
        oxf::test::settle();
        oxf::test::advance(10ms);
        EXPECT_TRUE(mUser->isInFlight());
        gate.set_value();
        back.wait();
        oxf::test::settle();
        EXPECT_EQ(mUser->calls.load(), 0);
        EXPECT_FALSE(mUser->isInFlight());
        oxf::test::advance(40ms);
        EXPECT_EQ(mUser->calls.load(), 0);
        oxf::test::advance(10ms);
        EXPECT_EQ(mUser->calls.load(), 1);
    }

    class CTickProbe : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        void onMessage(const MSGI::CMsgTimer& tick) override
        {
            references.push_back(tick.getRefCount());
            deliveries.push_back(MSGI::evMSGIReceive::getWaitingCount());
        }
        std::vector<std::int32_t> references;
        std::vector<std::int32_t> deliveries;
    };

    // A tick is the timer's own event, queued again each time: no block of
    // the delivery pool and no reference beyond the timer table's own.
    TEST_F(MsgiTimerTest, ATickTakesNoPooledEventAndNoReference)
    {
        std::unique_ptr<CTickProbe> probe;
        onLo([&] {
            probe = std::make_unique<CTickProbe>();
            probe->startTimerCyclic(10);
        });
        oxf::test::advance(50ms);
        onLo([&] { probe->stopTimer(); });
        EXPECT_THAT(probe->references, ElementsAre(1, 1, 1, 1, 1));
        EXPECT_THAT(probe->deliveries, ElementsAre(0, 0, 0, 0, 0));
        onLo([&] { probe.reset(); });
    }

    // Its owner destroys the timer while the tick waits in the thread's
    // queue: the tick goes with it, and what was queued after it still runs.
    TEST_F(MsgiTimerTest, ATimerDestroyedWithItsTickQueuedTakesTheTickAlong)
    {
        onLo([&] { mUser->startTimerCyclic(10); });
        std::promise<void> gate, resumed;
        std::shared_future<void> opened = gate.get_future().share();
        std::future<void> back = resumed.get_future();
        mLo.runner->post([&, opened] {
            {
                OMExternalWait idle;
                opened.wait();
            }
            mUser.reset();
            resumed.set_value();
        });
        oxf::test::settle();
        oxf::test::advance(10ms);
        ASSERT_TRUE(mUser->isInFlight());
        std::atomic<bool> after { false };
        mLo.runner->post([&] { after = true; });
        gate.set_value();
        back.wait();
        oxf::test::settle();
        EXPECT_FALSE(mUser);
        EXPECT_TRUE(after.load());
        oxf::test::advance(30ms);
        EXPECT_THAT(mAssertions->takeAssertions(), IsEmpty());
    }

    TEST_F(MsgiTimerTest, RefusedTickLeavesTheTimerAlive)
    {
        std::unique_ptr<CTimerUser> user;
        runOn(mSmall, [&] {
            user = std::make_unique<CTimerUser>();
            user->startTimerCyclic(10);
        });
        std::promise<void> gate, resumed;
        std::shared_future<void> opened = gate.get_future().share();
        std::future<void> back = resumed.get_future();
        mSmall.runner->post([&, opened] {
            {
                OMExternalWait idle;
                opened.wait();
            }
            resumed.set_value();
        });
        oxf::test::settle();
        // The two events the queue of Small holds.
        mSmall.runner->post([] {});
        mSmall.runner->post([] {});

        ::testing::internal::CaptureStdout();
        oxf::test::advance(10ms);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, ::testing::HasSubstr("Cant send Msg: CMsgTimer"));
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("imsgreceiverthread", 59)));
        EXPECT_FALSE(user->isInFlight());

        gate.set_value();
        back.wait();
        oxf::test::settle();
        oxf::test::advance(10ms);
        EXPECT_EQ(user->calls.load(), 1);
        runOn(mSmall, [&] { user.reset(); });
    }

    TEST_F(MsgiTimerTest, StartWhileArmedAssertsAndKeepsTheRunningTimer)
    {
        onLo([&] {
            mUser->startTimerCyclic(10);
            mUser->startTimerOnce(100);
            mUser->startTimerCyclic(100);
        });
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("cmsgtimer", 394), Pair("cmsgtimer", 409)));
        oxf::test::advance(30ms);
        EXPECT_EQ(mUser->calls.load(), 3);
        onLo([&] { mUser->stopTimer(); });
    }

    TEST_F(MsgiTimerTest, SixtyFirstTimerAssertsAndNeverFires)
    {
        std::vector<std::unique_ptr<CTimerUser>> users;
        onLo([&] {
            for (int i = 0; i < 61; ++i) {
                users.push_back(std::make_unique<CTimerUser>());
                if (i < 59)
                    users.back()->startTimerCyclic(10);
            }
            mUser->startTimerCyclic(10);
            users.back()->startTimerCyclic(10);
        });
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("ctimercbmgr", 118)));
        EXPECT_FALSE(users.back()->isArmed());
        EXPECT_EQ(MSGI::CTimerCBMgr::getInstance().getFreeCount(), 0);
        oxf::test::advance(20ms);
        EXPECT_EQ(users.back()->calls.load(), 0);
        EXPECT_EQ(users.front()->calls.load(), 2);

        onLo([&] {
            users.front()->stopTimer();
            users.back()->startTimerCyclic(10);
        });
        EXPECT_TRUE(users.back()->isArmed());
        oxf::test::advance(10ms);
        EXPECT_EQ(users.back()->calls.load(), 1);
        onLo([&] {
            users.clear();
            mUser->stopTimer();
        });
    }

    TEST_F(MsgiTimerTest, TimersCountOnlyAfterMessagingHasStarted)
    {
        MSGI::IMsgChannel::resetMessaging();
        onLo([&] { mUser->startTimerOnce(10); });
        oxf::test::advance(50ms);
        EXPECT_EQ(mUser->calls.load(), 0);
        MSGI::startMessaging();
        oxf::test::advance(10ms);
        EXPECT_EQ(mUser->calls.load(), 1);
    }

    TEST_F(MsgiTimerTest, PeriodAboveTheLimitAssertsAndTheRealTimeTimerIsRefused)
    {
        onLo([&] { mUser->startTimerOnce(655360); });
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("ctimercbmgr", 90)));
        onLo([&] { mUser->stopTimer(); });

        EXPECT_EQ(MSGI::CMyTimerFactory::getInstance().createRealTimeTimer(nullptr, nullptr), nullptr);
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("cmytimerfactory", 60)));

        // The tick is never published nor serialised.
        MSGI::CMsgTimer* tick = MSGI::CMsgTimer::create(false);
        SERI::CSContext sink;
        EXPECT_EQ(tick->getChannel(), nullptr);
        tick->describe(sink);
        EXPECT_THAT(mAssertions->takeAssertions(), ElementsAre(Pair("cmsgtimer", 449), Pair("cmsgtimer", 475)));
        delete tick;
    }

} // namespace
} // namespace MSGITest
