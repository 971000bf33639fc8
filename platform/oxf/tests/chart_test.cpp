// State charts: transitions, history, completion steps, termination,
// destruction.

#include <gtest/gtest.h>

#include <memory>

#include "oxf/OMOSFactory.h"
#include "oxf/OXFTest.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::CountingEv;
using oxftest::Ev;
using oxftest::FnChart;
using oxftest::Log;

namespace {

// root { a (history) { a1, a2 }, b, c } in the generated pattern: a class
// per state, the reactive owns them.
class Chart : public OMReactive {
public:
    enum : int { kA1ToA2 = 1, kAToB = 2, kBToAHistory = 3, kBToA = 4, kA1ToB = 5, kSelfA1 = 6 };

    explicit Chart(Log& log, OMThread* t = nullptr)
        : OMReactive(t)
        , mLog(log)
        , mRoot(*this)
        , mA(*this, &mRoot, "a")
        , mA1(*this, &mA, "a1")
        , mA2(*this, &mA, "a2")
        , mB(*this, &mRoot, "b")
        , mC(*this, &mRoot, "c")
    {
        // The defaults chain: entering the root leads to a and from there to a1, so a start logs
        // "enter a", "enter a1". The root itself logs nothing.
        mRoot.setDefaultChild(&mA);
        mA.setDefaultChild(&mA1);
        mA.setKeepsHistory(true);
        setRootState(&mRoot);
    }
    void keepHistory(bool on) { mA.setKeepsHistory(on); }
    // Both flags are read in b's handler on the chart's thread, so tests set them before
    // startBehavior. With both set, the step to c wins because it is tested first.
    bool bCompletesToC = false;
    bool bCompletesToItself = false;

    struct Leaf : OMLeafState {
        Leaf(Chart& o, OMState* p, const char* n)
            : OMLeafState(o, p)
            , mO(o)
            , mName(n)
        {
        }
        // Entries and exits go to the chart's shared log, so their order across states can be
        // compared as one list.
        void entryAction() override { mO.mLog.add("enter " + mName); }
        void exitAction() override { mO.mLog.add("exit " + mName); }
        OMTakeResult handleEvent(OMEvent& ev) override { return mO.handle(*this, ev); }
        Chart& mO;
        std::string mName;
    };
    struct Composite : OMOrState {
        Composite(Chart& o, OMState* p, const char* n)
            : OMOrState(o, p)
            , mO(o)
            , mName(n)
        {
        }
        void entryAction() override { mO.mLog.add("enter " + mName); }
        void exitAction() override { mO.mLog.add("exit " + mName); }
        OMTakeResult handleEvent(OMEvent& ev) override { return mO.handle(*this, ev); }
        Chart& mO;
        std::string mName;
    };

    // Follows the active children down from the root and stops at a leaf, or at a composite with
    // no active child. It takes no lock, so call it after settle, when no step is changing the
    // chart.
    OMState* activeLeaf()
    {
        OMState* s = &mRoot;
        while (s->asOrState() && s->asOrState()->getActiveChild())
            s = s->asOrState()->getActiveChild();
        return s;
    }
    Leaf& a1() { return mA1; }
    Leaf& a2() { return mA2; }
    Leaf& b() { return mB; }
    Leaf& c() { return mC; }

private:
    // One transition table for the whole chart: each state passes itself as s, and a row applies
    // when both state and event id match. NotConsumed leaves the event to the parent state.
    OMTakeResult handle(OMState& s, OMEvent& ev)
    {
        const int id = ev.getId();
        // The action runs after the exits and before the entries, which the expected logs rely on.
        // The entry kind matters when the target is a composite: it picks the default or the
        // stored substate.
        auto go = [&](OMState& from, OMState& to, OMEntryKind k = OMEntryKind::Default) {
            changeState(
                from, to, [&] { mLog.add("action"); }, k);
            return OMTakeResult::Consumed;
        };
        if (&s == &mA1 && id == kA1ToA2)
            return go(mA1, mA2);
        if (&s == &mA1 && id == kA1ToB)
            return go(mA1, mB);
        if (&s == &mA1 && id == kSelfA1)
            return go(mA1, mA1);
        // Matched on the composite, not on a leaf. With a2 active, a2 has no row for this id and
        // answers NotConsumed, and the event then reaches a.
        if (&s == &mA && id == kAToB)
            return go(mA, mB);
        if (&s == &mB && id == kBToAHistory)
            return go(mB, mA, OMEntryKind::History);
        if (&s == &mB && id == kBToA)
            return go(mB, mA);
        // The null event is the completion step offered after b is entered; no test sends it
        // itself.
        if (&s == &mB && id == OMNullEventId && bCompletesToC)
            return go(mB, mC);
        if (&s == &mB && id == OMNullEventId && bCompletesToItself)
            return go(mB, mB);
        return OMTakeResult::NotConsumed;
    }

    Log& mLog;
    OMComponentState mRoot;
    Composite mA;
    Leaf mA1, mA2, mB, mC;
};

using Charts = oxf::test::Fixture;

TEST_F(Charts, ExternalTransitionsExitToTheCommonAncestorRunTheActionAndEnter)
{
    struct Case {
        std::vector<int> events;
        std::vector<std::string> tail; // what the last event logs
    };
    // The events of a case are sent in order, and the tail covers the last one. A transition
    // inside a leaves a active, so "exit a" is missing from the a1 to a2 and self-transition rows.
    const Case cases[] = {
        { { Chart::kA1ToA2 }, { "exit a1", "action", "enter a2" } },
        { { Chart::kA1ToB }, { "exit a1", "exit a", "action", "enter b" } },
        { { Chart::kSelfA1 }, { "exit a1", "action", "enter a1" } },
        { { Chart::kA1ToA2, Chart::kAToB }, { "exit a2", "exit a", "action", "enter b" } }, // from the composite
        { { Chart::kA1ToA2, Chart::kAToB, Chart::kBToA }, { "exit b", "action", "enter a", "enter a1" } },
    };
    for (const auto& c : cases) {
        // A new log and chart per case, so no history or entries carry over from the one before.
        Log log;
        Chart chart(log);
        chart.startBehavior();
        settle();
        ASSERT_EQ(log.get(), (std::vector<std::string> { "enter a", "enter a1" }));
        std::size_t before = 0;
        for (int id : c.events) {
            // Re-read ahead of each event, so after the loop it marks where the last event's
            // entries begin. In the last case the log grows from 2 to 5 to 9, and the tail is the
            // four entries from index 9.
            before = log.size();
            chart.gen(new OMEvent(static_cast<OMEventId>(id)));
            // Without this wait the next size could be read while the step is still logging.
            settle();
        }
        auto all = log.get();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.tail)
            << "last event " << c.events.back();
    }
}

TEST_F(Charts, HistoryEntryReturnsToTheStoredSubstateAndDefaultsWithoutOne)
{
    Log log;
    Chart chart(log);
    chart.startBehavior();
    // These need no settle in between: the queue keeps their order, and only the final state is
    // looked at.
    chart.gen(new OMEvent(Chart::kA1ToA2));
    chart.gen(new OMEvent(Chart::kAToB));
    chart.gen(new OMEvent(Chart::kBToAHistory));
    settle();
    // Leaving a with a2 active stored a2, so the history entry returns there and not to the
    // default a1.
    EXPECT_EQ(chart.activeLeaf(), &chart.a2());

    Log fresh;
    Chart other(fresh);
    // The same events with history off: a2 was the last active substate here too, but the entry
    // falls back to a1.
    other.keepHistory(false);
    other.startBehavior();
    other.gen(new OMEvent(Chart::kA1ToA2));
    other.gen(new OMEvent(Chart::kAToB));
    other.gen(new OMEvent(Chart::kBToAHistory));
    settle();
    EXPECT_EQ(other.activeLeaf(), &other.a1());
}

TEST_F(Charts, CompletionStepsRunAfterTheStepUntilNoneIsTaken)
{
    Log log;
    Chart chart(log);
    chart.bCompletesToC = true;
    chart.startBehavior();
    chart.gen(new OMEvent(Chart::kA1ToB));
    settle();
    EXPECT_EQ(chart.activeLeaf(), &chart.c());
    const auto all = log.get();
    // Taking the last four entries skips the start and the exit from a. "enter b" comes from the
    // event sent; the other three come from the completion step, with no further event queued.
    EXPECT_EQ(std::vector<std::string>(all.end() - 4, all.end()),
        (std::vector<std::string> { "enter b", "exit b", "action", "enter c" }));
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(Charts, AnEndlessCompletionLoopIsAnAssertion)
{
    Log log;
    Chart chart(log);
    // Entering b again raises another completion step, so the chart would go round for ever unless
    // the framework cut it off.
    chart.bCompletesToItself = true;
    chart.startBehavior();
    chart.gen(new OMEvent(Chart::kA1ToB));
    settle();
    // Taking the text also keeps TearDown from failing the test for an assertion it expects.
    const auto asserts = takeAssertions();
    ASSERT_EQ(asserts.size(), 1u);
    EXPECT_NE(asserts[0].find("endless completion loop"), std::string::npos);
}

TEST_F(Charts, TerminateRefusesFurtherEventsAndDeletesOnlyWhenAskedTo)
{
    for (bool deleteOnTerminate : { false, true }) {
        CountingEv::resetCounts();
        bool deleted = false;
        // Held by a raw pointer because the owner differs: the framework deletes it in the round
        // that asks for it, the test in the other.
        auto* r = new FnChart;
        r->deletedFlag = &deleted;
        r->setDeleteOnTerminate(deleteOnTerminate);
        std::atomic<int> handled { 0 };
        std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
        r->onEvent = [&](FnChart& o, OMEvent& ev) {
            ++handled;
            if (ev.getId() == Ev::kId) {
                // Keeps the step open until the test has queued the second event, so there is
                // something behind the termination to purge.
                go->wait();
                o.markTerminated();
            }
            return OMTakeResult::Consumed;
        };
        r->startBehavior();
        // Due within the 20 ms advanced below: if it outlived the termination, handled would
        // exceed 1.
        r->scheduleTimeout(10);
        r->gen(new Ev);
        r->gen(new CountingEv); // queued behind the terminating step: purged
        go->signal();
        settle();
        advance(20ms);
        EXPECT_EQ(handled.load(), 1);
        EXPECT_EQ(CountingEv::destroyed.load(), 1);
        EXPECT_EQ(deleted, deleteOnTerminate);
        // The object may be touched here alone; in the other round it is already gone.
        if (!deleteOnTerminate) {
            EXPECT_TRUE(r->isTerminated());
            EXPECT_FALSE(r->gen(new CountingEv));
            // A refused event is still destroyed by gen, so the count goes from 1 to 2 and the
            // caller must not delete it.
            EXPECT_EQ(CountingEv::destroyed.load(), 2);
            EXPECT_FALSE(r->startBehavior());
            delete r;
        }
    }
}

// The thread is held in another reactive's step while the victim has
// events queued and a timeout pending; the holder then deletes the victim
// on its own thread.
TEST_F(Charts, DestroyingAReactiveRemovesItsQueuedEventsAndTimeouts)
{
    CountingEv::resetCounts();
    OMThread t("T");
    t.start();
    std::unique_ptr<OMOSEventFlag> go(OMOSFactory::instance()->createEventFlag());
    auto* victim = new FnChart(&t);
    std::atomic<int> reached { 0 };
    victim->onEvent = [&](FnChart&, OMEvent&) {
        ++reached;
        return OMTakeResult::Consumed;
    };
    victim->startBehavior();
    FnChart holder(&t);
    holder.onEvent = [&](FnChart&, OMEvent&) {
        go->wait();
        delete victim;
        return OMTakeResult::Consumed;
    };
    holder.startBehavior();
    // Both charts have finished starting before the holder blocks the thread, so the queue counted
    // below holds nothing else.
    settle();
    ASSERT_TRUE(victim->scheduleTimeout(30));
    ASSERT_TRUE(victim->scheduleTimeout(10));
    holder.gen(new Ev);
    for (int i = 0; i < 3; ++i)
        victim->gen(new CountingEv(i));
    advance(10ms); // the 10 ms timeout is queued too
    // Three CountingEv and the fired 10 ms timeout. The holder's own event has left the queue
    // since it is being handled, and the 30 ms timeout is still with the timer manager.
    EXPECT_EQ(t.pendingCount(), 4u);
    go->signal();
    settle();
    // Goes past the due time of the 30 ms timeout, so one that survived the deletion would fire
    // here.
    advance(50ms);
    // Zero shows that neither the queued events nor the timeouts reached the victim, and the three
    // destroyed events show that the purge freed them.
    EXPECT_EQ(reached.load(), 0);
    EXPECT_EQ(CountingEv::destroyed.load(), 3);
    EXPECT_EQ(t.pendingCount(), 0u);
}

// A derived chart tests its own transitions first, then the inherited ones.
TEST_F(Charts, ARefinedStateTestsItsTransitionsBeforeTheInheritedOnes)
{
    Log log;
    FnChart base;
    base.onEvent = [&](FnChart&, OMEvent& ev) {
        log.add("base " + std::to_string(ev.getId()));
        return OMTakeResult::Consumed;
    };
    struct Refined : OMLeafState {
        Refined(OMReactive& o, OMState* parent, OMState& inherited, Log& l)
            : OMLeafState(o, parent)
            , mInherited(inherited)
            , mLog(l)
        {
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == 7) {
                mLog.add("refined 7");
                return OMTakeResult::Consumed;
            }
            // A plain call into the inherited state's handler, which need not be active for this.
            // The event is not passed up to the parent; the inherited answer becomes this state's
            // own.
            return mInherited.handleEvent(ev);
        }
        OMState& mInherited;
        Log& mLog;
    };
    Refined refined(base, base.leaf().getParent(), base.leaf(), log);
    // The refined state sits beside the inherited leaf under the same parent. Making it the
    // default before startBehavior is what gets it entered in place of that leaf.
    base.leaf().getParent()->asOrState()->setDefaultChild(&refined);
    base.startBehavior();
    base.gen(new OMEvent(7));
    base.gen(new OMEvent(8));
    settle();
    // Event 7 stops at the refined state although the base handler would take it too; event 8
    // falls through to the base.
    EXPECT_EQ(log.get(), (std::vector<std::string> { "refined 7", "base 8" }));
}

} // namespace
