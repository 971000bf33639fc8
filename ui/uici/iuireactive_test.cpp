/*
 * Drives things through their statechart on the default framework thread and checks states, hook
 * calls and completions. The life-cycle calls only post events, so settle() follows them before a
 * result is checked. A step is held open by keeping its token and ended by letting that token go.
 * The first fixture covers the plain chart, the second the bus subscription that the completions
 * switch on and off.
 */
#include "ui/uici/iuireactive.h"
#include "ui/uici/iuireactiveandmsghandler.h"
#include "ui/testing/uicitestsupport.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps its tokens when asked to, so that a step stays open.
class CReactiveLeaf : public UICI::IUIReactive {
public:
    // Without keep, the by-value token is let go on return and the step completes by itself.
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override
    {
        log += "doInitialize;";
        if (keep)
            kept.push_back(token);
    }
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override
    {
        log += "doDeinitialize;";
        if (keep)
            kept.push_back(token);
    }
    void startChildren() override
    {
        log += "startChildren;";
        IUIReactive::startChildren();
    }
    void terminateChildren() override
    {
        log += "terminateChildren;";
        IUIReactive::terminateChildren();
    }
    bool keep = false;
    std::vector<UICI::CUIConfirmationTokenPtr> kept;
    std::string log;
};

// Overrides terminate() without calling the base, so the flag shows exactly that the parent's
// container reached it.
class CChild : public UICI::IUIThing {
public:
    void terminate() override { terminated = true; }
    bool terminated = false;
};

// Stands for the caller of a step and counts how often its token completes.
class CTop : public UICI::IUIConfirmationCB {
public:
    void onUIConfirmDone() override { ++done; }
    void onUIConfirmFailed() override {}
    int done = 0;
};

class UiciReactiveTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        holder = std::make_unique<CReactiveLeaf>();
        ASSERT_TRUE(leaf().startBehavior(OMThread::defaultThread()));
        oxf::test::settle();
    }
    void TearDown() override
    {
        // A kept token points back to the leaf as its callback. It is released while the leaf is
        // whole, and settle() lets the posted completion be handled before the leaf is destroyed.
        leaf().kept.clear();
        oxf::test::settle();
        holder.reset();
        // Checked after the leaf is gone, so reports made during its destruction count too.
        EXPECT_TRUE(traces.assertions.empty());
        oxf::test::Fixture::TearDown();
    }
    UICI::CUIConfirmationTokenPtr token()
    {
        // Has no parent token; its last release tells top directly.
        return new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top);
    }

    TCSI::CTestTraceController traces;
    CTop top;
    std::unique_ptr<CReactiveLeaf> holder;
    CReactiveLeaf& leaf() { return *holder; }
};

TEST_F(UiciReactiveTest, LeafWithoutWorkIsInitializedAtOnce)
{
    EXPECT_TRUE(leaf().isUninitialized());
    // Nothing keeps the token, so one settle() covers both the initialize event and the completion
    // it causes.
    leaf().initialize(token());
    oxf::test::settle();
    EXPECT_TRUE(leaf().isInitialized());
    EXPECT_EQ(leaf().getPending(), UICI::IUIReactive::eNone);
    EXPECT_EQ(top.done, 1);
    leaf().start();
    oxf::test::settle();
    EXPECT_TRUE(leaf().isStarted());
    EXPECT_EQ(leaf().log, "doInitialize;startChildren;");
}

TEST_F(UiciReactiveTest, StepsOutOfTheirStateAreDiscarded)
{
    leaf().keep = true;
    leaf().initialize(token());
    oxf::test::settle();
    EXPECT_TRUE(leaf().isInitializing());
    // The start meets the initializing state, which does not take it. The log at the end has no
    // startChildren entry, which shows it was not put off until later either.
    leaf().start();
    oxf::test::settle();
    EXPECT_EQ(top.done, 0);
    // Drops the last reference: the leaf's token completes, the chart moves to initialized, and
    // the parent token raises top.done from 0 to 1.
    leaf().kept.clear();
    oxf::test::settle();
    EXPECT_TRUE(leaf().isInitialized()) << "the start during initializing was discarded";
    EXPECT_EQ(top.done, 1);

    leaf().terminate();
    oxf::test::settle();
    EXPECT_TRUE(leaf().isInitialized()) << "terminate in ready is discarded";

    leaf().deinitialize(token());
    oxf::test::settle();
    EXPECT_TRUE(leaf().isUninitializing());
    leaf().kept.clear();
    oxf::test::settle();
    EXPECT_TRUE(leaf().isUninitialized());
    EXPECT_EQ(top.done, 2);
    EXPECT_EQ(leaf().log, "doInitialize;doDeinitialize;");
}

TEST_F(UiciReactiveTest, TerminateInUninitializedEndsTheChart)
{
    // This local dies before the leaf does. That works because terminate empties the leaf's
    // container, so the leaf's destructor finds no child to call.
    CChild child;
    leaf().getContainer().addThing(&child);
    leaf().terminate();
    oxf::test::settle();
    EXPECT_TRUE(child.terminated);
    EXPECT_TRUE(leaf().isTerminated());
    EXPECT_EQ(leaf().log, "terminateChildren;");
}

} // namespace

namespace {

// Keeps the token of either step, so a step stays open until the test resets kept.
class CHandlerLeaf : public UICI::IUIReactiveAndMsgHandler {
public:
    std::string getName() const override { return "Leaf"; }
    void doInitialize(UICI::CUIConfirmationTokenPtr token) override { kept = token; }
    void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override { kept = token; }
    UICI::CUIConfirmationTokenPtr kept;
};

class UiciMsgHandlerTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        // The manager is registered before the leaf exists and cleared after it is destroyed,
        // since the leaf's destructor still leaves the bus.
        MSBI::IMsgBusMGR::registerInstance(&manager);
        holder = std::make_unique<CHandlerLeaf>();
        ASSERT_TRUE(holder->startBehavior(OMThread::defaultThread()));
        oxf::test::settle();
    }
    void TearDown() override
    {
        holder->kept.reset();
        oxf::test::settle();
        holder.reset();
        MSBI::IMsgBusMGR::clearInstance(&manager);
        EXPECT_TRUE(traces.assertions.empty());
        oxf::test::Fixture::TearDown();
    }
    TCSI::CTestTraceController traces;
    UICI::test::CBusMGR manager;
    std::unique_ptr<CHandlerLeaf> holder;
};

TEST_F(UiciMsgHandlerTest, SubscribedExactlyBetweenTheCompletions)
{
    CHandlerLeaf& leaf = *holder;
    EXPECT_TRUE(leaf.resolveRelations());
    // A null parent is enough here; the leaf still wraps it in a token of its own.
    leaf.initialize(UICI::CUIConfirmationTokenPtr());
    oxf::test::settle();
    EXPECT_EQ(manager.bus.subscribed, nullptr) << "initialize has not completed";
    // Ends initialize. The completion subscribes first and then posts the event that makes the
    // leaf initialized.
    leaf.kept.reset();
    oxf::test::settle();
    EXPECT_EQ(manager.bus.subscribed, &leaf);
    EXPECT_EQ(manager.bus.priority, 1);
    EXPECT_TRUE(leaf.isInitialized());

    leaf.deinitialize(UICI::CUIConfirmationTokenPtr());
    oxf::test::settle();
    // The leaf stays subscribed while deinitialize is open, although it has already left ready and
    // no longer dispatches messages.
    EXPECT_EQ(manager.bus.subscribed, &leaf) << "deinitialize has not completed";
    leaf.kept.reset();
    oxf::test::settle();
    EXPECT_EQ(manager.bus.subscribed, nullptr);
    EXPECT_TRUE(leaf.isUninitialized());

    // The manager is still registered, so this checks the second half of the condition, a manager
    // without a bus.
    manager.hasBus = false;
    EXPECT_FALSE(leaf.resolveRelations()) << "no bus";
}

} // namespace
