/*
 * Drives the list with real runners around managers that do nothing, and reads the outcome as
 * text: the runners' names joined in list order, and the name at the cursor. Rejected moves are
 * recognised by the environment's assertion count together with an unchanged order.
 */
#include "frame/sym/csubsystemlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/sym/csubsystemrunner.h"
#include "frame/symi/imanagercb.h"
#include "frame/symi/isubsystemmgr.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"

namespace SYM {
namespace {

    // Each step is empty or reports success at once, so the name is all that tells one manager
    // from another.
    class CIdleMGR : public SYMI::ISubSystemMGR {
    public:
        explicit CIdleMGR(std::string name)
            : mName(std::move(name))
        {
        }
        std::string getName() const override { return mName; }
        int getDefaultPriority() const override { return 13; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}

    private:
        std::string mName;
    };

    class CNoOwner : public SYMI::IManagerCB {
    public:
        void onDone() override {}
        void onFatalError() override {}
    };

    class SubSystemList : public THM::CThmTestEnvironment {
    protected:
        // The list does not own its runners, so they are deleted here, after settle() and before
        // the base class takes the environment down.
        void TearDown() override
        {
            oxf::test::settle();
            mList.forEach([](CSubSystemRunner& runner) { delete &runner; });
            CThmTestEnvironment::TearDown();
        }

        SYMI::ISubSystemMGR* add(const std::string& name)
        {
            auto* manager = new CIdleMGR(name);
            THM::registerThreadOwner(manager);
            mList.append(new CSubSystemRunner(manager, &mOwner));
            return manager;
        }

        std::string order()
        {
            std::string names;
            mList.forEach([&](CSubSystemRunner& runner) { names += runner.getManager()->getName(); });
            return names;
        }

        // Gives "-" when the cursor is at the end, where current() is null.
        std::string atCursor() const
        {
            CSubSystemRunner* runner = mList.current();
            return runner != nullptr ? runner->getManager()->getName() : "-";
        }

        CNoOwner mOwner;
        CSubSystemList mList;
    };

    TEST_F(SubSystemList, MovesARunnerInFrontOfTheCursor)
    {
        SYMI::ISubSystemMGR* a = add("A");
        SYMI::ISubSystemMGR* b = add("B");
        SYMI::ISubSystemMGR* c = add("C");
        mList.first();
        mList.next();
        mList.moveInFrontOfCurrent(c);
        EXPECT_EQ(order(), "ACB");
        EXPECT_EQ(atCursor(), "B");
        // A is already ahead of B, so nothing moves and no assertion is raised.
        mList.moveInFrontOfCurrent(a);
        EXPECT_EQ(order(), "ACB");
        EXPECT_EQ(assertionCount(), 0u);

        mList.moveInFrontOfCurrent(b); // the runner at the cursor itself
        // Like the call before it, this fails the entry check: one assertion each makes two, and
        // the order stays.
        mList.moveInFrontOfCurrent(nullptr);
        EXPECT_EQ(assertionCount(), 2u);
        EXPECT_EQ(order(), "ACB");
    }

    TEST_F(SubSystemList, CursorMovesAndUnresolvedSearch)
    {
        add("A");
        add("B");
        SYMI::ISubSystemMGR* c = add("C");
        mList.last();
        EXPECT_EQ(atCursor(), "C");
        EXPECT_TRUE(mList.previous());
        EXPECT_TRUE(mList.previous());
        // At the first runner the step is refused and the cursor stays on A.
        EXPECT_FALSE(mList.previous());
        EXPECT_EQ(atCursor(), "A");
        mList.markCurrentResolved();
        EXPECT_TRUE(mList.findFirstUnresolved());
        EXPECT_EQ(atCursor(), "B");
        mList.markCurrentResolved();
        EXPECT_TRUE(mList.next());
        mList.markCurrentResolved();
        // C is the last runner, so this step takes the cursor to the end.
        EXPECT_FALSE(mList.next());
        EXPECT_EQ(atCursor(), "-");
        EXPECT_FALSE(mList.findFirstUnresolved());
        // A resolved runner is never moved.
        mList.first();
        // C was marked resolved above and stands behind the cursor on A, so the request is refused
        // with an assertion.
        mList.moveInFrontOfCurrent(c);
        EXPECT_EQ(assertionCount(), 1u);
        EXPECT_EQ(order(), "ABC");
    }

} // namespace
} // namespace SYM
