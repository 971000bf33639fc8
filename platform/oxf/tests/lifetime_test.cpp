// Charts deleted while their thread still holds work for them: the start,
// posted events and fired timeouts, deleted from another thread, from
// another framework thread and from their own.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "oxf/OMChart.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::CountingEv;
using oxftest::Ev;
using oxftest::FnChart;

namespace {

// A part whose teardown gives up the processor, as one that releases
// resources may.
struct SlowToGo {
    ~SlowToGo() { std::this_thread::yield(); }
};

// A chart in the framework's form. Its states and the buffer its steps write
// go first, then a part that takes a while: a step that runs then touches
// freed memory. Break ends it (terminate connector).
class Doomed : public OMReactive {
public:
    static constexpr OMEventId kBreak = 13;
    static inline std::atomic<int> alive { 0 };

    explicit Doomed(OMThread* t)
        : OMReactive(t)
        , mSeen(std::make_unique<int[]>(3))
    {
        mChart.make(*this);
        ++alive;
    }
    ~Doomed() override { --alive; }

private:
    struct Chart;
    void step(int what) { ++mSeen[what]; }

    SlowToGo mSlow;
    std::unique_ptr<int[]> mSeen;
    OMChartPtr<Chart> mChart;
};

// ROOT { Idle (initial), Timed (10 ms: back to Idle; break: terminates) }
struct Doomed::Chart : OMChart<Doomed, Doomed::Chart> {
    using OMChart::OMChart;

    static OMTakeResult posted(Doomed& owner, const OMEvent& ev)
    {
        if (ev.getId() != CountingEv::kId)
            return OMTakeResult::NotConsumed;
        owner.step(1);
        return OMTakeResult::Consumed;
    }

    class Doomed_ROOT : public Root {
    public:
        using Root::Root;
    };

    class Doomed_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().step(0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == Ev::kId)
                return go(chart().timed);
            return posted(o(), ev);
        }
    };

    class Doomed_Timed : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return 10; }
        OMTakeResult onTimeout() override
        {
            o().step(2);
            return go(chart().idle);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kBreak)
                return terminate();
            return posted(o(), ev);
        }
    };

    Doomed_ROOT root { *this };
    Doomed_Idle idle { *this, root, OMInitial };
    Doomed_Timed timed { *this, root };
};

// Deletes the chart an event names, on the killer's thread.
struct KillEv : OMEvent {
    static constexpr OMEventId kId = 12;
    explicit KillEv(Doomed* d)
        : OMEvent(kId)
        , victim(d)
    {
    }
    Doomed* victim;
};

using Lifetime = oxf::test::Fixture;

// Each round holds the framework's main thread in a step while charts
// collect work on it: half of them armed their timeout, which fires and is
// queued; the other half were just made, their start queued. Then the step
// ends and every chart is deleted at once, while the thread works through
// the queue: a third by the held step itself (its own thread), a third by a
// chart on another framework thread, a third by the test's thread. A few
// more end themselves with work queued behind the break, and the framework
// deletes them inside their own step.
TEST_F(Lifetime, AChartDeletedWithWorkQueuedGetsNoStepOnceItsTeardownBegan)
{
    constexpr int kRounds = 50;
    constexpr int kCharts = 18;
    constexpr int kSelfEnding = 4;
    CountingEv::resetCounts();
    Doomed::alive = 0;
    OMThread* home = OMThread::defaultThread();
    OMThread other("Killer");
    other.start();
    FnChart killer(&other);
    killer.onEvent = [](FnChart&, OMEvent& ev) {
        if (ev.getId() == KillEv::kId)
            delete static_cast<KillEv&>(ev).victim;
        return OMTakeResult::Consumed;
    };
    killer.startBehavior();
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    std::vector<Doomed*> own;
    FnChart holder(home);
    holder.onEvent = [&](FnChart&, OMEvent&) {
        go->wait();
        for (Doomed* d : own)
            delete d;
        return OMTakeResult::Consumed;
    };
    holder.startBehavior();
    settle();
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Doomed*> charts;
        for (int i = 0; i < kCharts / 2; ++i) {
            charts.push_back(new Doomed(home));
            charts.back()->startBehavior();
            charts.back()->gen(new Ev); // into Timed
        }
        std::vector<Doomed*> ending;
        for (int i = 0; i < kSelfEnding; ++i) {
            ending.push_back(new Doomed(home));
            ending.back()->setDeleteOnTerminate(true);
            ending.back()->startBehavior();
            ending.back()->gen(new Ev);
        }
        settle();
        holder.gen(new Ev);
        for (Doomed* d : ending) {
            d->gen(new OMEvent(Doomed::kBreak));
            d->gen(new CountingEv);
        }
        for (int i = 0; i < kCharts / 2; ++i) {
            charts.push_back(new Doomed(home));
            charts.back()->startBehavior(); // queued
        }
        for (Doomed* d : charts) {
            d->gen(new CountingEv);
            d->gen(new CountingEv);
        }
        advance(10ms); // the timeouts of the first half are queued
        own.clear();
        std::vector<Doomed*> mine;
        for (int i = 0; i < kCharts; ++i) {
            if (i % 3 == 0)
                own.push_back(charts[i]);
            else if (i % 3 == 1)
                killer.gen(new KillEv(charts[i]));
            else
                mine.push_back(charts[i]);
        }
        go->signal();
        for (Doomed* d : mine)
            delete d;
        settle();
        ASSERT_EQ(home->pendingCount(), 0u);
    }
    advance(20ms);
    EXPECT_EQ(Doomed::alive.load(), 0);
    EXPECT_EQ(CountingEv::destroyed.load(), CountingEv::made.load()) << "each queued event disposed of once";
}

} // namespace
