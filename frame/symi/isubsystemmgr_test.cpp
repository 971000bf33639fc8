/*
 * Tests the confirmation token and the default routing of run modes in ISubSystemMGR. COwnerCB
 * counts what a token reports, so a test can drop handles and check when, how often and on which
 * thread the owner is told. CRecordingMGR logs each entry hook and then calls the base version,
 * whose virtual calls come back to the recorder; the log therefore shows the whole chain in order.
 * The two halves meet in the dispatcher tests, where a finished chain must also have released its
 * token.
 */
#include "frame/symi/isubsystemmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"

namespace SYMI {
namespace {

    // The counters are atomic because a token may be released, and so report, on a thread other
    // than the one that checks them.
    class COwnerCB : public IManagerCB {
    public:
        void onDone() override
        {
            ++done;
            doneThread = OMOSFactory::instance()->getCurrentThreadId();
        }
        void onFatalError() override { ++fatal; }

        std::atomic<int> done { 0 };
        std::atomic<int> fatal { 0 };
        std::atomic<std::uint32_t> doneThread { 0 };
    };

    using Token = THM::CThmTestEnvironment;

    // Two handles share one token. Resetting the first leaves a count of 1 and no report; the
    // second goes out of scope with the inner block, which brings the single onDone.
    TEST_F(Token, DoneComesOnceWithTheLastRelease)
    {
        COwnerCB owner;
        {
            CConfirmationTokenPtr first(new CConfirmationToken(&owner));
            CConfirmationTokenPtr second = first;
            EXPECT_EQ(first->getRefCount(), 2u);
            first.reset();
            EXPECT_EQ(owner.done.load(), 0);
        }
        EXPECT_EQ(owner.done.load(), 1);
        EXPECT_EQ(owner.fatal.load(), 0);
    }

    // Releases the token it holds when it gets an event, on its own thread.
    class CReleaser : public OMReactive {
    public:
        CReleaser(OMThread* thread, CConfirmationTokenPtr token)
            : OMReactive(thread)
            , mToken(std::move(token))
        {
        }
        OMTakeResult consumeEvent(OMEvent&) override
        {
            mToken.reset();
            return OMTakeResult::Consumed;
        }

    private:
        // The only handle once the constructor has moved it in, so resetting it in consumeEvent is
        // the last release.
        CConfirmationTokenPtr mToken;
    };

    TEST_F(Token, DoneIsReportedOnTheReleasingThread)
    {
        // Declared first so that it is destroyed last: the token held by the releaser points to
        // this owner, and the thread may still call it.
        COwnerCB owner;
        OMThread thread("Releaser");
        thread.start();
        CReleaser releaser(&thread, CConfirmationTokenPtr(new CConfirmationToken(&owner)));
        ASSERT_TRUE(releaser.gen(new OMEvent(1)));
        // The event is handled on the worker thread, so the results may be checked only after this
        // wait.
        oxf::test::settle();
        EXPECT_EQ(owner.done.load(), 1);
        EXPECT_EQ(owner.doneThread.load(), thread.getOsThreadId());
        EXPECT_NE(owner.doneThread.load(), OMOSFactory::instance()->getCurrentThreadId());
    }

    // fail() reports at once, while the handle is still held, and leaves the count at 1. The
    // release at the end of the block must then stay silent, or the owner would hear of both a
    // failure and a success.
    TEST_F(Token, FailedTokenReportsTheFatalErrorOnceAndNeverDone)
    {
        COwnerCB owner;
        {
            CConfirmationTokenPtr token(new CConfirmationToken(&owner));
            token->fail();
            EXPECT_EQ(owner.fatal.load(), 1);
            EXPECT_EQ(token->getRefCount(), 1u);
        }
        EXPECT_EQ(owner.fatal.load(), 1);
        EXPECT_EQ(owner.done.load(), 0);
    }

    // A new token starts without references; a handle normally adds the first one. Calling
    // release() on the raw pointer therefore hits a count of zero, which must be asserted and not
    // reported as done. The addRef() and release() pair that follows shows that the token still
    // works: the count goes from 0 to 1 and back, and the owner is told once.
    TEST_F(Token, AnExtraReleaseIsAnAssertionAndChangesNothing)
    {
        COwnerCB owner;
        auto* token = new CConfirmationToken(&owner);
        token->release();
        EXPECT_EQ(assertionCount(), 1u);
        EXPECT_EQ(owner.done.load(), 0);
        token->addRef();
        token->release();
        EXPECT_EQ(owner.done.load(), 1);
        // A null owner is reported; the token is still released cleanly.
        CConfirmationTokenPtr ownerless(new CConfirmationToken(nullptr));
        EXPECT_EQ(assertionCount(), 2u);
    }

    // One original plus 65536 copies make 65537 handles. A 16-bit counter would show 1 at that
    // point and reach zero at the first release, reporting done far too early. Shrinking to one
    // handle must therefore report nothing, and only clear() may bring the count to zero.
    TEST_F(Token, CountDoesNotWrapAt65536)
    {
        COwnerCB owner;
        std::vector<CConfirmationTokenPtr> handles;
        // Room for all handles up front, so the vector does not have to move them to new storage
        // while it grows.
        handles.reserve(65537);
        handles.emplace_back(new CConfirmationToken(&owner));
        for (int i = 0; i < 65536; ++i)
            handles.push_back(handles.front());
        EXPECT_EQ(handles.front()->getRefCount(), 65537u);
        handles.resize(1);
        EXPECT_EQ(owner.done.load(), 0);
        handles.clear();
        EXPECT_EQ(owner.done.load(), 1);
    }

    // Logs every hook it passes and goes on as the defaults do.
    class CRecordingMGR : public ISubSystemMGR {
    public:
        std::string getName() const override { return "REC"; }
        int getDefaultPriority() const override { return 13; }
        void doCreateSubSystem() override {}
        void doInitialize(CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}

// Overrides both overloads of a hook, the one with only a token and the one with a sub mode as
// well. The argument text must be a string literal, because "(sub)" is joined to it at compile
// time. Each override logs before it calls the base, so the outer hook stands ahead of the inner
// one in the log.
#define ZEL_RECORD_TOKEN(op, text)                                                                                     \
    void op(CConfirmationTokenPtr token) override                                                                      \
    {                                                                                                                  \
        calls.push_back(text);                                                                                         \
        ISubSystemMGR::op(std::move(token));                                                                           \
    }                                                                                                                  \
    void op(ESYMISubModes subMode, CConfirmationTokenPtr token) override                                               \
    {                                                                                                                  \
        calls.push_back(text "(sub)");                                                                                 \
        ISubSystemMGR::op(subMode, std::move(token));                                                                  \
    }
        ZEL_RECORD_TOKEN(doEnterEmbroideryMode, "embroidery")
        ZEL_RECORD_TOKEN(doEnterZumrixMode, "zumrix")
        ZEL_RECORD_TOKEN(doEnterSewingMode, "sewing")
        ZEL_RECORD_TOKEN(doEnterStitchRegulatorMode, "stitchRegulator")
        ZEL_RECORD_TOKEN(doEnterUICalibrationMode, "uiCalibration")
#undef ZEL_RECORD_TOKEN

        void doEnterProductionTestMode(ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            calls.push_back("productionTest(sub)");
            ISubSystemMGR::doEnterProductionTestMode(subMode, std::move(token));
        }
        void doEnterServiceMode(ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            calls.push_back("service(sub)");
            ISubSystemMGR::doEnterServiceMode(subMode, std::move(token));
        }
        void doEnterSetupMode(ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            calls.push_back("setup(sub)");
            ISubSystemMGR::doEnterSetupMode(subMode, std::move(token));
        }
        void doEnterServiceOrSetupMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            calls.push_back("serviceOrSetup(" + std::to_string(static_cast<int>(runMode)) + ")");
            ISubSystemMGR::doEnterServiceOrSetupMode(runMode, subMode, std::move(token));
        }
        void doEnterAnyRunMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            // Logs the numbers it was given, which shows that the run mode and sub mode arrive
            // unchanged at the end of the chain.
            calls.push_back("any(" + std::to_string(static_cast<int>(runMode)) + ","
                + std::to_string(static_cast<int>(subMode)) + ")");
            ISubSystemMGR::doEnterAnyRunMode(runMode, subMode, std::move(token));
        }

        std::vector<std::string> calls;
    };

    using RunModeDispatcher = THM::CThmTestEnvironment;

    // Every case enters with Idle, whose id is 1, hence the second number in the "any" entries.
    // Run mode 4 has the longest chain: the production test hook goes through the service hook,
    // which still passes on 4 and not 2 because the run mode was stored first. An empty list
    // stands for a run mode without a hook.
    TEST_F(RunModeDispatcher, EachRunModeTakesItsHooks)
    {
        struct Case {
            int runMode;
            std::vector<std::string> calls;
        };
        const Case cases[] = {
            { 0, { "sewing(sub)", "sewing", "any(0,1)" } },
            { 1, { "embroidery(sub)", "embroidery", "any(1,1)" } },
            { 2, { "service(sub)", "serviceOrSetup(2)", "any(2,1)" } },
            { 3, { "setup(sub)", "serviceOrSetup(3)", "any(3,1)" } },
            { 4, { "productionTest(sub)", "service(sub)", "serviceOrSetup(4)", "any(4,1)" } },
            { 5, { "uiCalibration(sub)", "uiCalibration", "any(5,1)" } },
            { 6, { "stitchRegulator(sub)", "stitchRegulator", "any(6,1)" } },
            { 7, {} },
            { 8, { "zumrix(sub)", "zumrix", "any(8,1)" } },
            { 9, {} },
            { 42, {} },
        };
        for (const Case& c : cases) {
            // A new manager for each case starts with Sewing and Default stored and an empty log,
            // so nothing carries over from the case before.
            auto* manager = new CRecordingMGR();
            THM::registerThreadOwner(manager);
            COwnerCB owner;
            const std::size_t assertionsBefore = assertionCount();
            const auto runMode = static_cast<ERunModes>(c.runMode);
            // The handle is a temporary and the test keeps no other, so the owner is told as soon
            // as the chain lets go of it.
            manager->doEnterRunMode(
                runMode, ESYMISubModes::Idle, CConfirmationTokenPtr(new CConfirmationToken(&owner)));
            EXPECT_EQ(manager->calls, c.calls) << c.runMode;
            EXPECT_EQ(manager->getRunMode(), runMode) << c.runMode;
            EXPECT_EQ(manager->getSubMode(), ESYMISubModes::Idle) << c.runMode;
            // The step completes also without a hook.
            EXPECT_EQ(owner.done.load(), 1) << c.runMode;
            // A run mode without a hook may be asked for from outside: an
            // Error line, not an assertion.
            EXPECT_EQ(assertionCount(), assertionsBefore) << c.runMode;
            const std::vector<std::string> told = texts("SYMI");
            // The Error line must appear exactly once for a run mode without a hook and not at all
            // for the others. The lines are cleared after each case, so only those of the current
            // one are counted.
            EXPECT_EQ(std::count_if(told.begin(), told.end(),
                          [](const std::string& t) { return t.find("has no entry hook") != std::string::npos; }),
                c.calls.empty() ? 1 : 0)
                << c.runMode;
            clearLines();
            delete manager;
        }
    }

    // Four steps share one owner, so a total of 4 means that each default released its own token.
    // The mode change gets there by way of the shorter overloads, while the other three simply
    // drop their handle.
    TEST_F(RunModeDispatcher, PrepareModeChangeDefaultsReleaseTheToken)
    {
        auto* manager = new CRecordingMGR();
        THM::registerThreadOwner(manager);
        COwnerCB owner;
        manager->doPrepareModeChange(
            ERunModes::Sewing, ESYMISubModes::Default, CConfirmationTokenPtr(new CConfirmationToken(&owner)));
        manager->doCalibrate(CConfirmationTokenPtr(new CConfirmationToken(&owner)));
        manager->doPostCalibrate(CConfirmationTokenPtr(new CConfirmationToken(&owner)));
        manager->doPrepareTerminate(CConfirmationTokenPtr(new CConfirmationToken(&owner)));
        EXPECT_EQ(owner.done.load(), 4);
        // Unregistering on destruction frees the thread.
        const std::uint32_t id = manager->getThread()->getOsThreadId();
        // The thread id had to be read beforehand, as the manager can no longer be asked for its
        // thread after this.
        delete manager;
        EXPECT_EQ(THM::CThreadMGR::getInstance()->getThreadName(id), "No Owner");
        EXPECT_EQ(assertionCount(), 0u);
    }

} // namespace
} // namespace SYMI
