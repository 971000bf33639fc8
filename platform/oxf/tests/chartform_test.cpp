// The chart form: states in the chart struct, initial children, declared
// timeouts, events handed to the parent, impossible events.

#include <gtest/gtest.h>

#include "OMTimerManager.h"
#include "oxf/OMChart.h"
#include "oxf/OXFTest.h"
#include "support.h"

using namespace std::chrono_literals;
using oxf::test::advance;
using oxf::test::settle;
using oxftest::Log;

namespace {

// The value of kNever is matched as text in an assertion message below, so renumbering it breaks
// that test.
enum : OMEventId { kOpen = 1, kClose = 2, kPush = 3, kKnock = 4, kNever = 5, kUnknown = 6, kBreak = 7 };

// What an owner's header holds: its interface and the opaque chart.
class Door : public OMReactive {
public:
    explicit Door(Log& log, OMThread* t = nullptr);
    ~Door() override;
    bool isAjar() const;
    static inline int chartsAlive = 0;

private:
    struct Chart;
    void note(const std::string& s) { mLog.add(s); }

    Log& mLog;
    OMChartPtr<Chart> mChart;
};

// ROOT { Closed (initial, 50 ms: knock), Open (break: terminates) { Wide (initial), Ajar (30 ms: closes) } }
struct Door::Chart : OMChart<Door, Door::Chart> {
    explicit Chart(Door& door)
        : OMChart(door)
    {
        ++chartsAlive;
    }
    ~Chart() { --chartsAlive; }

    class Door_ROOT : public Root {
    public:
        using Root::Root;
    };

    class Door_Closed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().note("enter Closed"); }
        void exitAction() override { o().note("exit Closed"); }
        // Armed on entry and disarmed on exit by the chart form; the state just names the
        // duration.
        unsigned timeoutMs() const override { return 50; }
        OMTakeResult onTimeout() override
        {
            o().note("knock");
            return go(*this); // re-armed by the entry
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The action runs between the exits and the entries, so "swing" is logged after "exit
            // Closed" and before "enter Open".
            if (ev.getId() == kOpen)
                return go(chart().open, [this] { o().note("swing"); });
            if (ev.getId() == kNever)
                return cannotHappen(ev);
            return OMTakeResult::NotConsumed;
        }
    };

    class Door_Open : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().note("enter Open"); }
        void exitAction() override { o().note("exit Open"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled by the composite, so it works from either child: neither Wide nor Ajar has a
            // case for it.
            if (ev.getId() == kClose)
                return go(chart().closed);
            if (ev.getId() == kBreak)
                return terminate();
            if (ev.getId() == kKnock) {
                o().note("Open takes the knock");
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class Door_Wide : public Leaf {
    public:
        using Leaf::Leaf;
        // No exit is logged for this state, so a move from Wide to Ajar shows up as "enter Ajar"
        // alone.
        void entryAction() override { o().note("enter Wide"); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == kPush)
                return go(chart().ajar);
            return OMTakeResult::NotConsumed;
        }
    };

    class Door_Ajar : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().note("enter Ajar"); }
        void exitAction() override { o().note("exit Ajar"); }
        unsigned timeoutMs() const override { return 30; }
        // The target lies outside Open, so the parent is left as well: "exit Ajar", "exit Open",
        // "enter Closed".
        OMTakeResult onTimeout() override { return go(chart().closed); }
    };

    // The declaration order matters: members are built from top to bottom and each state takes its
    // parent by reference, so a parent must stand above its children. OMInitial marks the child
    // entered by default.
    Door_ROOT root { *this };
    Door_Closed closed { *this, root, OMInitial };
    Door_Open open { *this, root };
    Door_Wide wide { *this, open, OMInitial };
    Door_Ajar ajar { *this, open };
};

Door::Door(Log& log, OMThread* t)
    : OMReactive(t)
    , mLog(log)
{
    // Building the chart also registers its root with the owner, so no setRootState call is needed
    // here.
    mChart.make(*this);
}
Door::~Door() = default;
// Placed after the chart's definition because reaching ajar needs the complete type.
bool Door::isAjar() const { return mChart->ajar.isActive(); }

using ChartForm = oxf::test::Fixture;

std::vector<std::string> since(const Log& log, std::size_t from)
{
    // Works on a copy of the log, so from must be a size read earlier from the same log.
    const auto all = log.get();
    return { all.begin() + static_cast<long>(from), all.end() };
}

TEST_F(ChartForm, TheRootRegistersItselfAndInitialChildrenAreEntered)
{
    Log log;
    Door door(log);
    ASSERT_NE(door.getRootState(), nullptr);
    door.startBehavior();
    door.gen(new OMEvent(kOpen));
    settle();
    EXPECT_EQ(
        log.get(), (std::vector<std::string> { "enter Closed", "exit Closed", "swing", "enter Open", "enter Wide" }));
}

TEST_F(ChartForm, ADeclaredTimeoutIsArmedOnEntryAndRearmedBySelfTransitions)
{
    Log log;
    Door door(log);
    door.startBehavior();
    settle();
    advance(49ms);
    // One millisecond before the expiry the log still holds just "enter Closed".
    EXPECT_EQ(log.size(), 1u);
    advance(1ms);
    // The second period counts from the re-entry at 50 ms, so it expires at 100 ms and the same
    // three entries appear twice.
    advance(50ms);
    EXPECT_EQ(since(log, 1),
        (std::vector<std::string> { "knock", "exit Closed", "enter Closed", "knock", "exit Closed", "enter Closed" }));
}

TEST_F(ChartForm, LeavingAStateDisarmsItsTimeout)
{
    Log log;
    Door door(log);
    door.startBehavior();
    settle();
    auto pending = [] { return OMTimerManager::instance()->pendingCount(); };
    EXPECT_EQ(pending(), 1u); // Closed's
    door.gen(new OMEvent(kOpen));
    settle();
    // Neither Open nor Wide declares a timeout, so nothing is pending once Closed is left.
    EXPECT_EQ(pending(), 0u);
    door.gen(new OMEvent(kPush));
    settle();
    EXPECT_EQ(pending(), 1u); // Ajar's
    door.gen(new OMEvent(kClose));
    settle();
    EXPECT_EQ(pending(), 1u); // Closed's again
    const std::size_t closed = log.size();
    // No virtual time has passed before this, so Closed's new 50 ms run out exactly here, giving
    // one knock.
    advance(50ms);
    EXPECT_EQ(since(log, closed), (std::vector<std::string> { "knock", "exit Closed", "enter Closed" }));
}

TEST_F(ChartForm, TheExpiryOfATimedLeafEndsItAndEventsItLeavesGoToItsParent)
{
    Log log;
    Door door(log);
    door.startBehavior();
    door.gen(new OMEvent(kOpen));
    door.gen(new OMEvent(kPush));
    door.gen(new OMEvent(kKnock)); // Ajar leaves it to Open
    door.gen(new OMEvent(kUnknown)); // nobody takes it: dropped
    settle();
    ASSERT_TRUE(door.isAjar());
    const std::size_t before = log.size();
    // The unknown event was sent after the knock and logged nothing, so the knock is still the
    // last entry.
    EXPECT_EQ(log.get()[before - 1], "Open takes the knock");
    advance(30ms);
    // The timeout of Closed starts with this entry and needs another 50 ms, so no knock follows.
    EXPECT_EQ(since(log, before), (std::vector<std::string> { "exit Ajar", "exit Open", "enter Closed" }));
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(ChartForm, AnEventThatCannotHappenIsAnAssertionNamingTheState)
{
    Log log;
    Door door(log);
    door.startBehavior();
    door.gen(new OMEvent(kNever));
    settle();
    const auto asserts = takeAssertions();
    ASSERT_EQ(asserts.size(), 1u);
    // The message is matched in two parts, the event number and the state's class name, so the
    // text around them may change. Renaming Door_Closed breaks the second check.
    EXPECT_NE(asserts[0].find("event 5 cannot happen in"), std::string::npos) << asserts[0];
    EXPECT_NE(asserts[0].find("Door_Closed"), std::string::npos) << asserts[0];
}

TEST_F(ChartForm, TerminatingLeavesTheActiveStatesAndEndsTheOwner)
{
    Log log;
    Door door(log);
    door.startBehavior();
    door.gen(new OMEvent(kOpen));
    door.gen(new OMEvent(kPush));
    door.gen(new OMEvent(kBreak)); // Ajar leaves it to Open
    settle();
    const auto all = log.get();
    // The leaf is left before its parent, and no entry follows because termination has no target
    // state.
    EXPECT_EQ(
        std::vector<std::string>(all.end() - 2, all.end()), (std::vector<std::string> { "exit Ajar", "exit Open" }));
    EXPECT_TRUE(door.isTerminated());
    EXPECT_FALSE(door.isAjar());
    EXPECT_EQ(OMTimerManager::instance()->pendingCount(), 0u); // Ajar's went with it
    EXPECT_FALSE(door.gen(new OMEvent(kClose)));
    // Longer than both declared timeouts, 30 and 50 ms, so one still armed would have had time to
    // write to the log.
    advance(100ms);
    EXPECT_EQ(log.size(), all.size());
}

TEST_F(ChartForm, TheChartGoesWithItsOwner)
{
    Log log;
    {
        // Never started: the chart's lifetime depends on the owner's constructor and destructor,
        // not on its behaviour.
        Door door(log);
        EXPECT_EQ(Door::chartsAlive, 1);
    }
    EXPECT_EQ(Door::chartsAlive, 0);
}

} // namespace
