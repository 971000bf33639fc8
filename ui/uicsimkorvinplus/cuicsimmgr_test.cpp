/*
 * Exercises the manager on a worker thread that stands in for the UI window thread. The fixture
 * creates and destroys the manager there, while small fakes record what comes out: step results
 * from confirmation tokens and item values from messages. The cases cover creation, a missing
 * window subsystem, run modes, window registration, shutdown and the single instance. What a test
 * registers globally has to be cleared again before it ends, or the next test would find it.
 */
#include "ui/uicsimkorvinplus/cuicsimmgr.h"

#include "frame/symi/imanagercb.h"
#include "frame/testing/cassertprobe.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "messaging/testing/msbitestsupport.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uici/cuiconfirmationtoken.h"
#include "ui/uicsim/cuisimulation.h"
#include "ui/uicsimkorvinplus/cuiwinsimulation.h"
#include "ui/uuii/iuuimgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICSimKorvinPlus {
namespace {

    // Appends each callback to one string, so a comparison with "done;" also proves that the step
    // was confirmed exactly once and did not fail as well.
    class CStep : public SYMI::IManagerCB {
    public:
        void onDone() override { result += "done;"; }
        void onFatalError() override { result += "fatal;"; }
        std::string result;
    };

    // What the emulator's input item would get.
    class CModuleItem : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver {
    public:
        void onChangeItemValue(const std::string& itemId, double value) override
        {
            // The value is cut to an integer for the log: 1.0 on "EmbroideryModule" is stored as
            // "EmbroideryModule=1".
            log.push_back(itemId + "=" + std::to_string(static_cast<int>(value)));
        }
        std::vector<std::string> log;
    };

    // The least a window subsystem needs to be registered. Its window thread is null, so it serves
    // tests of the window manager but not ones that start the behaviour.
    class CFakeUIManager : public UUII::IUUIMGR {
    public:
        UUII::CUUIWinThread* getWinThread() override { return nullptr; }
        int getDefaultPriority() const override { return 0; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
    };

    // Owns the manager, the message receiver and the thread wrapper for one test. The manager and
    // the receiver are touched through runOn(), because they belong to the worker; the wrapper
    // only lends the worker's thread and ends nothing in terminate().
    class SimManagerTest : public MSBITest::WorkerFixture {
    protected:
        // The worker is the managers' UI window thread.
        class CTestWinThread : public THMI::IWinThread {
        public:
            explicit CTestWinThread(OMThread* thread)
                : mThread(thread)
            {
            }
            OMThread* getThread() override { return mThread; }
            void terminate() override {}

        private:
            OMThread* mThread;
        };

        void SetUp() override
        {
            // The base fixture has to run first, since the wrapper takes its thread from the
            // worker made there.
            WorkerFixture::SetUp();
            winThread = std::make_unique<CTestWinThread>(worker.thread.get());
            THMI::IWinThread::registerInstance(winThread.get());
        }
        void TearDown() override
        {
            // Both objects are destroyed on the thread they live on, and before the base fixture
            // takes the worker down. Resetting is harmless when a test has already destroyed the
            // manager or never made a receiver.
            runOn(worker, [this] {
                item.reset();
                owned.reset();
            });
            THMI::IWinThread::releaseInstance();
            WorkerFixture::TearDown();
        }
        std::vector<std::string> sent()
        {
            // Messages arrive asynchronously, so the log is read only after they have settled, and
            // on the worker that writes it.
            oxf::test::settle();
            std::vector<std::string> log;
            // Exchanging the log for an empty one makes each call return just the messages since
            // the previous call. The item must exist, so a test has to set it up before it calls
            // this.
            runOn(worker, [&] { log = std::exchange(item->log, {}); });
            return log;
        }
        // Created on the worker, the UI thread of the tests: the panel's
        // receivers live there.
        CUICSimMGR& created()
        {
            // Construction, thread ownership and the create step run together on the worker; the
            // manager returned has its simulation and window but is neither initialised nor
            // started.
            runOn(worker, [this] {
                owned = std::make_unique<CUICSimMGR>();
                THM::registerThreadOwner(owned.get());
                owned->doCreateSubSystem();
            });
            return *owned;
        }
        std::unique_ptr<CModuleItem> item;
        std::unique_ptr<CUICSimMGR> owned;
        std::unique_ptr<CTestWinThread> winThread;
    };

    TEST_F(SimManagerTest, IdentityAndTheOwnersOfTheCreateStep)
    {
        // A manager without its create step: the fixed answers already hold, while the simulation
        // and the window are still null.
        CUICSimMGR manager;
        THM::registerThreadOwner(&manager);
        EXPECT_EQ(manager.getName(), "CUICSimKorvinPlusMGR");
        EXPECT_TRUE(manager.wantsWinThread());
        EXPECT_EQ(manager.getOwnerId(), 29);
        EXPECT_TRUE(manager.doReadConfiguration());
        EXPECT_EQ(manager.getSimulation(), nullptr);
        EXPECT_EQ(manager.getWindow(), nullptr);
        CUICSimMGR& made = created();
        ASSERT_NE(made.getSimulation(), nullptr);
        ASSERT_NE(made.getWindow(), nullptr);
        // Both have to be the same object, because the window looks up its fabric observer through
        // this reference.
        EXPECT_EQ(&made.getWindow()->getSimulation(), made.getSimulation());
        EXPECT_EQ(made.getSimulation()->getName(), "CUISimulation");
    }

    TEST_F(SimManagerTest, WithoutTheWindowSubsystemRelationsFailAndInitialisingFailsTheToken)
    {
        // A precondition, not the point of the test: an instance left behind by another test would
        // make the checks below meaningless.
        ASSERT_EQ(UUII::IUUIMGR::getInstance(), nullptr);
        CUICSimMGR& manager = created();
        // The missing instance ends the chain at its first operand, so neither the simulation nor
        // the window is asked.
        EXPECT_FALSE(manager.doResolveRelations());
        CStep step;
        manager.doInitialize(new SYMI::CConfirmationToken(&step));
        // Exactly "fatal;": letting the token go after fail() must not add a "done;".
        EXPECT_EQ(step.result, "fatal;");
    }

    TEST_F(SimManagerTest, RunModesSetTheEmbroideryModuleBeforeTheTokenGoes)
    {
        runOn(worker, [this] {
            item = std::make_unique<CModuleItem>();
            // Subscribed before the first mode change, so that no message can be missed.
            PFEI::subscribeChangeItemValue(item.get(), "EmbroideryModule", true);
        });
        CUICSimMGR& manager = created();
        struct SCase {
            SYMI::ERunModes mode;
            std::vector<std::string> sent;
        };
        // Embroidery comes twice on purpose: the manager keeps no record of the last mode and
        // sends 1 again. Sewing sends 0, and the remaining modes, which the manager does not
        // override, send nothing but still confirm.
        const SCase cases[] = {
            { SYMI::ERunModes::Embroidery, { "EmbroideryModule=1" } },
            { SYMI::ERunModes::Embroidery, { "EmbroideryModule=1" } },
            { SYMI::ERunModes::Sewing, { "EmbroideryModule=0" } },
            { SYMI::ERunModes::Service, {} },
            { SYMI::ERunModes::Setup, {} },
            { SYMI::ERunModes::ProductionTest, {} },
            { SYMI::ERunModes::UICalibration, {} },
            { SYMI::ERunModes::StitchRegulator, {} },
            { SYMI::ERunModes::Zumrix, {} },
        };
        for (const SCase& c : cases) {
            CStep step;
            SYMI::CConfirmationTokenPtr token = new SYMI::CConfirmationToken(&step);
            switch (c.mode) {
            case SYMI::ERunModes::Embroidery: manager.doEnterEmbroideryMode(SYMI::ESYMISubModes {}, token); break;
            case SYMI::ERunModes::Sewing: manager.doEnterSewingMode(SYMI::ESYMISubModes {}, token); break;
            case SYMI::ERunModes::Service: manager.doEnterServiceMode(SYMI::ESYMISubModes {}, token); break;
            case SYMI::ERunModes::Setup: manager.doEnterSetupMode(SYMI::ESYMISubModes {}, token); break;
            case SYMI::ERunModes::ProductionTest:
                manager.doEnterProductionTestMode(SYMI::ESYMISubModes {}, token);
                break;
            case SYMI::ERunModes::UICalibration: manager.doEnterUICalibrationMode(SYMI::ESYMISubModes {}, token); break;
            case SYMI::ERunModes::StitchRegulator:
                manager.doEnterStitchRegulatorMode(SYMI::ESYMISubModes {}, token);
                break;
            default: manager.doEnterZumrixMode(SYMI::ESYMISubModes {}, token); break;
            }
            // The manager received a copy and dropped only that. The test's own reference is the
            // last one, so "done;" appears only after this reset.
            token.reset();
            EXPECT_EQ(step.result, "done;") << static_cast<int>(c.mode);
            // Taking the log in every round keeps a value from one mode out of the next
            // comparison.
            EXPECT_EQ(sent(), c.sent) << static_cast<int>(c.mode);
        }
    }

    TEST_F(SimManagerTest, TheWindowManagerBeforeItsLayout)
    {
        CFakeUIManager ui;
        THM::registerThreadOwner(&ui);
        // Has to be published before the window registers, because the window finds its manager
        // through this instance.
        UUII::IUUIMGR::setInstance(&ui);
        {
            CUIWinSimulation& window = *created().getWindow();
            EXPECT_TRUE(window.registerAsWindowManager());
            EXPECT_EQ(ui.getWindowManager(), &window);
            std::int32_t width = 0;
            std::int32_t height = 0;
            window.getScreenSize(width, height);
            EXPECT_EQ(width, 1124);
            EXPECT_EQ(height, 735);
            EXPECT_EQ(window.getTitle(), nullptr) << "the screen window puts the version text";
            EXPECT_EQ(window.getScreenPanel(), nullptr);
            // No layout has been built, so there is no screen panel and the root falls back to the
            // presentation manager.
            EXPECT_EQ(window.getRootThing(), PegThing::presentationManager());
            EXPECT_EQ(window.getSecondRootThing(), nullptr);
            // Destroyed while the fake manager is still registered, so that the window's
            // destructor can find it and withdraw itself.
            runOn(worker, [this] { owned.reset(); });
        }
        EXPECT_NE(ui.getWindowManager(), nullptr) << "the default one again";
        // The fake lives on this test's stack, so the global pointer must not outlast it.
        UUII::IUUIMGR::clearInstance(&ui);
    }

    TEST_F(SimManagerTest, ShutdownDeinitialisesAndTerminationDeletesTheFabricObserverAndTheWinder)
    {
        UICI::test::CBusMGR bus;
        THM::registerThreadOwner(&bus);
        // Stands before the manager's creation and is cleared only after its destruction, so the
        // bus is there for the manager's whole life.
        MSBI::IMsgBusMGR::registerInstance(&bus);
        CUICSimMGR& manager = created();
        CStep initialised;
        runOn(worker, [&] {
            UICSim::CUISimulation* simulation = manager.getSimulation();
            // Started directly with the worker's thread: doInitialize() would fail here, since no
            // window subsystem is registered to name a thread.
            ASSERT_TRUE(simulation->startBehavior(worker.thread.get()));
            simulation->initialize(new UICI::CUIConfirmationToken(new SYMI::CConfirmationToken(&initialised), nullptr));
        });
        EXPECT_EQ(initialised.result, "done;");
        ASSERT_NE(manager.getFabricObserver(), nullptr);
        ASSERT_NE(manager.getSimulation()->getBobbinWinder(), nullptr);
        runOn(worker, [&] { manager.doStart(); });

        CStep prepared;
        runOn(worker, [&] { manager.doPrepareTerminate(new SYMI::CConfirmationToken(&prepared)); });
        EXPECT_EQ(prepared.result, "done;") << "confirmed when the behaviour lets the UI token go";
        // Two separate stages: the observer survives deinitialising and goes only with
        // doTerminate() below.
        EXPECT_NE(manager.getFabricObserver(), nullptr) << "deinitialising keeps the models";
        runOn(worker, [&] { manager.doTerminate(); });
        EXPECT_EQ(manager.getFabricObserver(), nullptr);
        // The simulation object itself is still there after termination; only what it owned has
        // gone.
        EXPECT_EQ(manager.getSimulation()->getBobbinWinder(), nullptr);
        runOn(worker, [this] { owned.reset(); });
        MSBI::IMsgBusMGR::clearInstance(&bus);
    }

    TEST_F(SimManagerTest, TheInstanceIsStoredOnce)
    {
        OSSWin32::CAssertProbe probe;
        CUICSimMGR first;
        CUICSimMGR second;
        THM::registerThreadOwner(&first);
        THM::registerThreadOwner(&second);
        // The first call stores its manager. The second finds the place taken and the third passes
        // null, which gives the two asserts expected below.
        CUICSimMGR::setInstance(&first);
        CUICSimMGR::setInstance(&second);
        CUICSimMGR::setInstance(nullptr);
        EXPECT_EQ(probe.count(), 2);
        EXPECT_EQ(CUICSimMGR::getInstance(), &first);
        // Done by hand while the manager is still alive; its destructor then finds nothing of its
        // own to clear.
        CUICSimMGR::clearInstance(&first);
    }

} // namespace
} // namespace UICSimKorvinPlus
