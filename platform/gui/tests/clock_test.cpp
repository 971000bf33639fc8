/*
 * Runs the kit's message queue and presentation manager on a framework thread under the test
 * clock, and checks timer periods and the reports about use from a wrong thread. KitHost is a
 * small state machine on that thread: it receives closures as events and a repeating timeout as
 * the tick. A tick advances the queue's timers and dispatches what they posted, down to
 * TimedThing, which notes the time. The fixture creates and destroys the kit's objects inside
 * closures, because they belong to the thread that made them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "oxf/OMReactive.h"
#include "oxf/OMState.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"

using namespace std::chrono_literals;

namespace {

// The kit on a framework thread, as a window host runs it: closures run
// there, and every 50 ms the queue's timers tick and what they posted is
// routed.
class KitHost : public OMReactive {
public:
    // Carries a closure to the host's thread; the leaf state recognises it by its type, not by the
    // event number.
    struct Run : OMEvent {
        explicit Run(std::function<void()> f)
            : OMEvent(1)
            , fn(std::move(f))
        {
        }
        std::function<void()> fn;
    };

    explicit KitHost(OMThread* t)
        : OMReactive(t)
        , mRoot(*this)
        , mLeaf(*this, &mRoot)
    {
        // The root needs its default child before the behaviour starts, since that child is the
        // state that handles the events.
        mRoot.setDefaultChild(&mLeaf);
        setRootState(&mRoot);
    }

    // Posts the closure, then settles. Callers capture locals by reference and read the results
    // right after this, so they rely on the closure having run by then.
    void run(std::function<void()> fn)
    {
        gen(new Run(std::move(fn)));
        oxf::test::settle();
    }
    void startTicking() { mTick = scheduleTimeout(PegMessageQueue::tickMs); }

    std::unique_ptr<PegMessageQueue> queue;
    PegPresentationManager* root = nullptr;

private:
    struct Leaf : OMLeafState {
        Leaf(KitHost& o, OMState* p)
            : OMLeafState(o, p)
            , host(o)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (auto* r = dynamic_cast<Run*>(&ev)) {
                r->fn();
                return OMTakeResult::Consumed;
            }
            // Only the timeout armed last matches mTick; other timeouts are left unconsumed.
            if (isTimeoutFor(ev, host.mTick)) {
                host.tick();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
        KitHost& host;
    };
    void tick()
    {
        // A timeout fires once, so each tick arms the next. Doing it before the work keeps the
        // dispatching out of the period.
        startTicking();
        queue->timerTick();
        PegMessage m;
        // The queue is tested again after each dispatch, so messages posted by a handler are still
        // routed in the same tick.
        while (!queue->isEmpty()) {
            queue->pop(m);
            root->dispatch(m);
        }
    }
    OMComponentState mRoot;
    Leaf mLeaf;
    OMTimeoutHandle mTick;
};

class TimedThing : public PegThing {
public:
    explicit TimedThing(std::vector<std::pair<int, long>>* fired)
        : PegThing(PegRect(0, 0, 9, 9))
        , mFired(fired)
    {
    }
    // Notes the timer's number from msg.data and the test clock's time in milliseconds, then lets
    // the base class handle the message as usual.
    int message(const PegMessage& msg) override
    {
        if (msg.type == PegMessage::timer)
            mFired->emplace_back(msg.data, static_cast<long>(oxf::test::now().count()));
        return PegThing::message(msg);
    }

private:
    std::vector<std::pair<int, long>>* mFired;
};

class KitClock : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        thread = std::make_unique<OMThread>("Kit");
        thread->start();
        host = std::make_unique<KitHost>(thread.get());
        ASSERT_TRUE(host->startBehavior());
        // Queue and manager remember their thread, so they are made on the host's thread and not
        // on the test's.
        host->run([this] {
            host->queue = std::make_unique<PegMessageQueue>();
            host->root = new PegPresentationManager(PegRect(0, 0, 799, 480));
            PegThing::install(nullptr, host->queue.get(), host->root);
        });
    }
    void TearDown() override
    {
        // Deletion also belongs on the host's thread, and the manager goes while the queue still
        // exists.
        host->run([this] {
            delete host->root;
            host->queue.reset();
        });
        // The host runs on the thread, so it must be gone before the thread is.
        host.reset();
        thread.reset();
        oxf::test::Fixture::TearDown();
    }
    std::unique_ptr<OMThread> thread;
    std::unique_ptr<KitHost> host;
};

TEST_F(KitClock, TimersCountFiftyMillisecondTicks)
{
    std::vector<std::pair<int, long>> fired;
    long start = 0;
    host->run([&] {
        auto* thing = new TimedThing(&fired);
        host->root->addChild(thing, false);
        // Both numbers count ticks of 50 ms: 9 give the first call at 450, and steps of 7 give 800
        // and 1150. The next, at 1500, lies beyond the 1200 ms advanced.
        host->queue->setTimer(thing, 1, 9, 7); // 450 ms, then every 350 ms
        host->queue->setTimer(thing, 2, 10, 0); // once at 500 ms
        // 30 ticks are 1500 ms, so this timer must not show up in the results.
        host->queue->setTimer(thing, 141, 30, 0); // beside them, later
        // Start time and first tick are taken in one closure, so the clock does not move between
        // them and the times come out as exact multiples of 50.
        start = static_cast<long>(oxf::test::now().count());
        host->startTicking();
    });
    oxf::test::advance(1200ms);
    for (auto& f : fired)
        f.second -= start;
    EXPECT_EQ(fired, (std::vector<std::pair<int, long>> { { 1, 450 }, { 2, 500 }, { 1, 800 }, { 1, 1150 } }));
}

TEST_F(KitClock, UseFromAnotherThreadIsReported)
{
#ifdef NDEBUG
    GTEST_SKIP() << "debug builds check the thread";
#endif
    PegThing* parent = nullptr;
    PegThing* child = nullptr;
    host->run([&] {
        parent = new PegThing(PegRect(0, 0, 9, 9));
        child = new PegThing(PegRect(0, 0, 9, 9));
    });
    // From the test's thread, as a callback of another component would.
    parent->addChild(child, false);
    host->queue->push(PegMessage(PegMessage::draw, parent));
    // Both calls report and carry on, so the texts appear in call order: first the thing, then the
    // queue.
    EXPECT_EQ(takeAssertions(),
        (std::vector<std::string> { "PegThing: used on another thread than the one that made it",
            "PegMessageQueue: used on another thread than the one that made it" }));
    // The things were made on the host's thread, so they are deleted there too and add no further
    // report.
    host->run([&] { delete parent; });
}

} // namespace
