/*
 * Checks how a container passes steps to its children and how tokens complete. The helpers append
 * to one shared log string, so a single comparison proves both the calls and their order. The
 * fixture also counts assertion reports: a test must collect those it provokes with takeReports(),
 * or TearDown() fails.
 */
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uici/iuithing.h"
#include "frame/symi/imanagercb.h"
#include "trace/testing/ctesttracecontroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands at the top of the token chain and shows when the outermost step is told of its end.
class CSystemStep : public SYMI::IManagerCB {
public:
    void onDone() override { result += "done"; }
    void onFatalError() override { result += "fatal"; }
    std::string result;
};

class CDone : public UICI::IUIConfirmationCB {
public:
    explicit CDone(std::string& log, std::string name)
        : mLog(log)
        , mName(std::move(name))
    {
    }
    void onUIConfirmDone() override { mLog += mName + " done;"; }
    void onUIConfirmFailed() override { mLog += mName + " failed;"; }

private:
    std::string& mLog;
    std::string mName;
};

// Records its steps; keeps the tokens it gets until told to let go.
class CLeaf : public UICI::IUIThing {
public:
    // An answer of false plays a child whose step fails.
    CLeaf(std::string& log, std::string name, bool answer = true)
        : mLog(log)
        , mName(std::move(name))
        , mAnswer(answer)
    {
    }
    bool create() override { return step("create"); }
    bool readConfiguration() override { return step("read"); }
    bool resolveRelations() override { return step("resolve"); }
    void initialize(UICI::CUIConfirmationTokenPtr token) override
    {
        step("init");
        if (keep)
            kept.push_back(token);
    }
    void terminate() override { step("terminate"); }
    bool keep = false;
    std::vector<UICI::CUIConfirmationTokenPtr> kept;

private:
    // Logs before it answers, so a failing step leaves its entry too.
    bool step(const char* what)
    {
        mLog += mName + " " + what + ";";
        return mAnswer;
    }
    std::string& mLog;
    std::string mName;
    bool mAnswer;
};

// Overrides start() alone; being an IUIBehavior is what puts it in the container's second list.
class CBehavior : public UICI::IUIBehavior {
public:
    explicit CBehavior(std::string& log)
        : mLog(log)
    {
    }
    void start() override { mLog += "behavior start;"; }

private:
    std::string& mLog;
};

class UiciThingTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(traces.assertions.size(), reported) << "unexpected assertion reports"; }
    // Returns the reports made since the last call and marks them as expected. With 2 new ones it
    // returns 2, and an immediate second call returns 0.
    std::size_t takeReports()
    {
        const std::size_t fresh = traces.assertions.size() - reported;
        reported = traces.assertions.size();
        return fresh;
    }
    TCSI::CTestTraceController traces;
    std::size_t reported = 0;
    std::string log;
};

TEST_F(UiciThingTest, ContainerCallsEveryChildInOrder)
{
    // The failing child sits in the middle, so the entries for c prove that the calls go on after
    // a false.
    CLeaf a(log, "a"), b(log, "b", false), c(log, "c");
    UICI::IUIThing root;
    for (UICI::IUIThing* child : { &a, &b, &c })
        root.getContainer().addThing(child);
    EXPECT_FALSE(root.readConfiguration());
    EXPECT_FALSE(root.create());
    EXPECT_EQ(log, "a read;b read;c read;a create;b create;c create;") << "every child even after a false";
    EXPECT_TRUE(UICI::CUIThingContainer().readConfiguration()) << "an empty container";

    log.clear();
    root.terminate();
    EXPECT_EQ(log, "a terminate;b terminate;c terminate;");
    EXPECT_TRUE(root.getContainer().getThings().empty());
}

TEST_F(UiciThingTest, AddThingRefusesNullAndRepeats)
{
    CLeaf a(log, "a");
    CBehavior behavior(log);
    UICI::CUIThingContainer container;
    container.addThing(&a);
    container.addThing(&behavior);
    // Both of these are refused, the null and the repeat. That makes two reports, while the list
    // stays at two things.
    container.addThing(nullptr);
    container.addThing(&a);
    EXPECT_EQ(takeReports(), 2U);
    EXPECT_EQ(container.getThings().size(), 2U);
    ASSERT_EQ(container.getBehaviors().size(), 1U) << "only behaviours start";
    container.start();
    EXPECT_EQ(log, "behavior start;");
    container.terminate();
}

TEST_F(UiciThingTest, TokenCompletesItsParentAfterTheLastChildReference)
{
    CSystemStep system;
    CDone top(log, "top");
    CLeaf keeper(log, "k"), quick(log, "q");
    keeper.keep = true;
    {
        // Builds a chain of three: the system token is the parent of root, and root is the parent
        // of child. Each link holds a reference to the one above it.
        UICI::CUIConfirmationTokenPtr root
            = new UICI::CUIConfirmationToken(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&system)), &top);
        CDone thing(log, "thing");
        UICI::CUIConfirmationTokenPtr child = new UICI::CUIConfirmationToken(root, &thing);
        UICI::CUIThingContainer container;
        container.addThing(&keeper);
        container.addThing(&quick);
        container.initialize(child);
        // The test gives up its own references. The keeper's copy still holds child, and child
        // holds root, so nothing completes yet.
        child.reset();
        root.reset();
        EXPECT_EQ(log, "k init;q init;") << "the keeper still holds the child token";
        EXPECT_EQ(system.result, "");
        // Releases the last reference to child, and the chain unwinds from the bottom: thing, then
        // top, then the system step, all within this call.
        keeper.kept.clear();
        EXPECT_EQ(log, "k init;q init;thing done;top done;");
        EXPECT_EQ(system.result, "done") << "the system step ends with the last token";
        container.terminate();
    }
}

TEST_F(UiciThingTest, FailedTokenAndExtraRelease)
{
    CDone cb(log, "t");
    // A raw pointer, so that the test alone moves the count and no smart pointer adds to it.
    auto* token = new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &cb);
    token->addRef();
    token->addRef();
    // Marked before the count falls from 2 to 0. The log stays empty afterwards, so neither
    // callback has written to it.
    token->setFailed();
    token->release();
    token->release();
    EXPECT_EQ(log, "") << "a failed token tells no done";

    auto* spare = new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &cb);
    // A new token starts at 0, so this release has nothing to give back. The token survives it,
    // and the next addRef() and release() pair completes it normally, once.
    spare->release();
    EXPECT_EQ(takeReports(), 1U) << "a release at 0 is reported";
    EXPECT_EQ(spare->getRefCount(), 0U) << "and does not wrap";
    spare->addRef();
    spare->release();
    EXPECT_EQ(log, "t done;");
}

} // namespace
