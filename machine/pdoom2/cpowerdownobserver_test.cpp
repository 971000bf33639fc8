#include "machine/pdoom2/cpowerdownobserver.h"

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/pdoi/ccmdpdopowerdown.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoi/pdoiregistration.h"
#include "machine/pdoom2/cpowerdownobservermgr.h"
#include "messaging/testing/ccmdscripttest.h"
#include "oxf/TestRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PDOOM2 {
namespace {

    using Strings = std::vector<std::string>;

    // The emulated input as far as the observer sees it.
    class CInput : public IOPI::IDigitalInput {
    public:
        bool disable() override
        {
            calls.push_back("disable");
            return disableAnswer;
        }
        bool enable() override
        {
            calls.push_back("enable");
            return false;
        }
        bool startup() override
        {
            calls.push_back("startup");
            return startupAnswer;
        }
        std::int32_t getRangeMax() override { return 1; }
        std::int32_t getRangeMin() override { return 0; }
        bool getValue(std::int32_t& v) override
        {
            v = 0;
            return true;
        }
        bool registerInterruptCB(IOPI::IInterruptCB* cb) override
        {
            calls.push_back("register");
            callback = cb;
            return true;
        }
        bool unregisterInterruptCB(IOPI::IInterruptCB* cb) override
        {
            calls.push_back("unregister");
            if (cb != callback)
                return false;
            callback = nullptr;
            return true;
        }
        void change()
        {
            if (callback != nullptr)
                callback->onInterrupt();
        }
        IOPI::IInterruptCB* callback = nullptr;
        Strings calls;
        bool startupAnswer = true;
        bool disableAnswer = true;
    };

    class COwner : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    };

    // Keeps the priorities asked of each thread instead of the platform's.
    class CRecordingObserver : public CPowerDownObserver {
    public:
        using CPowerDownObserver::CPowerDownObserver;
        std::vector<std::pair<OMThread*, std::int32_t>> priorities;

    protected:
        void setPriority(OMThread* thread, std::int32_t priority) override
        {
            priorities.emplace_back(thread, priority);
        }
    };

    class CCallback : public PDOI::IPowerDownCB {
    public:
        CCallback(std::int32_t priority, OMThread* thread, Strings& told)
            : mPriority(priority)
            , mThread(thread)
            , mTold(told)
        {
        }
        std::int32_t getPriority() override { return mPriority; }
        OMThread* getThread() override { return mThread; }
        void onPowerDown() override { mTold.push_back(std::to_string(mPriority)); }

    private:
        std::int32_t mPriority;
        OMThread* mThread;
        Strings& mTold;
    };

    class PowerDownObserver : public CMDITest::CCmdScriptTest {
    protected:
        void SetUp() override
        {
            CCmdScriptTest::SetUp();
            PDOI::registerCommands();
            IOPI::IIOPointMGR::setInstance(&mPoints);
            mPoints.registerIOPoint(CPowerDownObserver::kInputName, &mInput);
            mPdo = std::make_unique<OMThread>("PDO", 0, OXF::defaultStackSize, 100, true);
            mPdo->start();
            oxf::test::settle();
            mObserver = std::make_unique<CRecordingObserver>(mPdo.get());
            ASSERT_TRUE(mObserver->initialize());
        }
        void TearDown() override
        {
            if (mObserver != nullptr && !mObserver->isDeinitialized()) {
                mObserver->deinitialize({});
                oxf::test::settle();
            }
            mObserver.reset();
            mPdo.reset();
            CCmdScriptTest::TearDown();
        }
        void change()
        {
            mInput.change();
            oxf::test::settle();
        }
        void startObserver()
        {
            mObserver->start();
            oxf::test::settle();
        }

        IOPMgr::CIOPointMGR mPoints;
        CInput mInput;
        std::unique_ptr<OMThread> mPdo;
        std::unique_ptr<CRecordingObserver> mObserver;
        Strings mTold;
    };

    TEST_F(PowerDownObserver, CallbacksAreToldByPriorityAndTheObserverRisesAboveThem)
    {
        CCallback four(4, thread(), mTold);
        CCallback one(1, nullptr, mTold);
        CCallback two(2, thread(), mTold);
        CCallback gone(3, nullptr, mTold);
        for (CCallback* callback : { &four, &one, &two, &gone })
            mObserver->registerPowerDownCB(callback);
        mObserver->unregisterPowerDownCB(&gone);
        mObserver->unregisterPowerDownCB(&gone);
        oxf::test::settle();
        // Before the start step a change does nothing.
        change();
        EXPECT_EQ(mTold, Strings {});
        startObserver();
        change();
        change();
        EXPECT_EQ(mTold, (Strings { "1", "2", "4" }));
        EXPECT_TRUE(mObserver->isPowerDown());
        using P = std::pair<OMThread*, std::int32_t>;
        EXPECT_EQ(mObserver->priorities, (std::vector<P> { { thread(), 2 }, { thread(), 4 }, { mPdo.get(), 5 } }));
        // No more callbacks once powered down.
        mObserver->registerPowerDownCB(&gone);
        oxf::test::settle();
        EXPECT_EQ(mObserver->getCallbackCount(), 3u);
    }

    TEST_F(PowerDownObserver, WithoutCallbacksTheObserverTakesPriorityOne)
    {
        startObserver();
        change();
        using P = std::pair<OMThread*, std::int32_t>;
        EXPECT_EQ(mObserver->priorities, (std::vector<P> { { mPdo.get(), 1 } }));
    }

    TEST_F(PowerDownObserver, DeinitialisingInAnyStateReleasesTheInputAndConfirms)
    {
        EXPECT_EQ(mInput.calls, (Strings { "startup", "register", "enable" })) << "enable's no is ignored";
        // In Start, in Working and after the power-down.
        for (int steps = 0; steps < 3; ++steps) {
            SCOPED_TRACE(steps);
            if (steps > 0) {
                mObserver = std::make_unique<CRecordingObserver>(mPdo.get());
                ASSERT_TRUE(mObserver->initialize());
                startObserver();
            }
            if (steps > 1)
                change();
            mInput.calls.clear();
            COwner owner;
            mObserver->deinitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
            oxf::test::settle();
            EXPECT_TRUE(mObserver->isDeinitialized());
            EXPECT_EQ(mInput.calls, (Strings { "disable", "unregister" }));
            EXPECT_EQ(owner.done, 1);
            EXPECT_EQ(owner.failed, 0);
            EXPECT_EQ(mInput.callback, nullptr);
            change();
            EXPECT_TRUE(mObserver->isDeinitialized());
        }
    }

    TEST_F(PowerDownObserver, AnInputThatRefusesToPrepareOrToLetGoFailsTheStep)
    {
        mInput.disableAnswer = false;
        COwner owner;
        mObserver->deinitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)));
        oxf::test::settle();
        EXPECT_EQ(owner.failed, 1);
        EXPECT_EQ(mInput.callback, nullptr);

        mInput.startupAnswer = false;
        CPowerDownObserver other(mPdo.get());
        EXPECT_FALSE(other.initialize());
        other.deinitialize({});
        oxf::test::settle();
    }

    TEST_F(PowerDownObserver, TheObserverGoesWhileItsPowerDownEventIsStillQueued)
    {
        mObserver->deinitialize({});
        oxf::test::settle();
        // An interrupt caught as the input was released, then the observer
        // destroyed in the same step: its queued event must not outlive it.
        oxf::test::Runner runner(mPdo.get());
        runner.post([&] {
            mObserver->onInterrupt();
            mObserver.reset();
        });
        oxf::test::settle();
        EXPECT_EQ(mObserver, nullptr);
    }

    TEST_F(PowerDownObserver, AMissingInputFailsTheInitialisation)
    {
        mPoints.unregisterIOPoint(CPowerDownObserver::kInputName);
        CPowerDownObserver other(mPdo.get());
        EXPECT_FALSE(other.initialize());
        other.deinitialize({});
        oxf::test::settle();
    }

    // The manager makes the observer on the thread of "PDO".
    class PowerDownCommand : public PowerDownObserver {
    protected:
        void SetUp() override
        {
            PowerDownObserver::SetUp();
            THM::registerThreadOwner(&mManager);
            mRunner = std::make_unique<oxf::test::Runner>(mManager.getThread());
            onManager([this] {
                mManager.doCreateSubSystem();
                mManager.doInitialize({});
                mManager.doStart();
            });
            PDOI::IPowerDownObserverMGR::setInstance(&mManager);
        }
        void TearDown() override
        {
            onManager([this] { mManager.doPrepareTerminate({}); });
            onManager([this] { mManager.doTerminate(); });
            PDOI::IPowerDownObserverMGR::clearInstance(&mManager);
            mRunner.reset();
            PowerDownObserver::TearDown();
        }
        void onManager(std::function<void()> work)
        {
            mRunner->post(std::move(work));
            oxf::test::settle();
        }
        void powerDown()
        {
            // Both observers watch the one input: only the manager's is
            // given it (the last registration wins).
            mInput.change();
            oxf::test::settle();
        }

        CPowerDownObserverMGR mManager;
        std::unique_ptr<oxf::test::Runner> mRunner;
    };

    TEST_F(PowerDownCommand, WithoutCommandsItSucceedsExactlyAtPowerDown)
    {
        CMDITest::CScriptRun& run = start(script({ element("CCmdPDOPowerDown", value("Priority", "3")) }));
        ASSERT_TRUE(run.mLoaded);
        advance(1000);
        EXPECT_EQ(run.result(), "");
        powerDown();
        EXPECT_EQ(run.result(), "successful");
    }

    TEST_F(PowerDownCommand, ItsCommandsRunAtPowerDownAndDecideTheResult)
    {
        CMDITest::CScriptRun& run = start(script({ element("CCmdPDOPowerDown",
            held("Commands", "CCmdComposite", "<Commands SIZE=\"1\">" + setVariable("saved", 1) + "</Commands>")) }));
        ASSERT_TRUE(run.mLoaded);
        EXPECT_FALSE(run.hasVariable("saved"));
        powerDown();
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("saved"), 1.0);
    }

    TEST_F(PowerDownCommand, ACancelledCommandLeavesTheObserver)
    {
        CMDITest::CScriptRun& run = start(script({ element("CCmdPDOPowerDown") }));
        ASSERT_TRUE(run.mLoaded);
        EXPECT_EQ(mManager.getObserver()->getCallbackCount(), 1u);
        stop(run);
        EXPECT_EQ(mManager.getObserver()->getCallbackCount(), 0u);
    }

} // namespace
} // namespace PDOOM2
