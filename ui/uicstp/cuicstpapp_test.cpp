/*
 * Runs the setup family base and its window against fake storage devices and checks the parts, the
 * models, the catalogue requests and the count of personal programs. The fixture installs the fake
 * device manager, then creates and initialises the sub-application on the UI thread, and undoes
 * this in the opposite order. The tests reach protected steps through CStpApp and read what each
 * device was asked from its request log. The last test swaps in a device manager that stays
 * silent, and steers the clock itself to show that the wait for an answer is bounded.
 */
#include "ui/uicstp/cuicstpapp.h"

#include "links/testing/adxfakedevices.h"
#include "persistence/sddi/idevicemgr.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/cuisystemmodeactions.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicstp/cuicstpwinsetup.h"
#include "ui/uicstp/uicstptrace.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelresettofactory.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifpanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UICStp {
namespace {

    // The template needs an enumeration for its member actions; none of them is used here, so one
    // placeholder value is enough.
    enum class EAction { eNone };

    // The setup family base over the plain sub-application, its steps
    // reachable.
    class CStpApp : public CUICStpAppT<UICI::IUISubApp, EAction> {
    public:
        using CUICStpAppT::CUICStpAppT;
        bool create() override { return createBase(); }
        // Takes the two steps of a mode change in order: the modes are set on the sub-application
        // first, then the hook passes them to the parts.
        void run(std::int32_t runMode, std::int32_t subMode)
        {
            setModes(runMode, subMode);
            runModeEnteredBase(runMode, subMode);
        }
        // Makes the protected terminateChildren() callable, so that TearDown() can end the
        // children on the UI thread before the object is deleted.
        void finish() { terminateChildren(); }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    // Overrides close() with an empty body, so the tests keep the window in their own hands, on
    // the stack or in a unique_ptr.
    class CWindow : public CUICStpWinSetup {
    public:
        using CUICStpWinSetup::CUICStpWinSetup;
        void close() override {}
    };

    class UICStpApp : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            CServiceModelFixture::SetUp();
            // The mark is static and would carry over from one test to the next. It is cleared
            // here and again in TearDown(), since the reset test sets it.
            CUIActionStpDeletePersonalSewingProgram::resetSetupSubAppInitialized();
            devices = std::make_unique<ADXTest::CFakeDeviceMGR>(peer.thread.get());
            // The names have to equal kDeviceNames, because the catalogues ask the manager for
            // their devices by these strings. The first three get one entry each below; the card
            // stays empty.
            for (const char* name : { "MyCombination", "Personal", "MyDesign", "EBY_PC_CARD" })
                stores[name] = &devices->addDevice(name);
            stores["MyCombination"]->entry("c1.cmb", "combination");
            stores["Personal"]->entry("p1.pat", "program");
            stores["MyDesign"]->entry("d1.dsg", "design");
            // Installed before the sub-application exists, so that its catalogues find the fake
            // devices from their first request on.
            SDDI::IDeviceMGR::setInstance(devices.get());
            onUi([this] {
                app = std::make_unique<CStpApp>(worker.thread.get());
                // Makes the parts and adds them as children; the container steps that follow can
                // only work on children already added.
                EXPECT_TRUE(app->create());
                EXPECT_TRUE(app->getContainer().create());
                EXPECT_TRUE(app->getContainer().resolveRelations());
                EXPECT_TRUE(app->getContainer().startBehavior(worker.thread.get()));
                app->getContainer().initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // Deinitialised before finish() ends the children and drops the parts. The device
            // manager is withdrawn only after the sub-application is gone, so its catalogues do
            // not lose the manager while they live.
            onUi([this] { app->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr()); });
            onUi([this] {
                app->finish();
                app.reset();
            });
            CUIActionStpDeletePersonalSewingProgram::resetSetupSubAppInitialized();
            SDDI::IDeviceMGR::clearInstance(devices.get());
            CServiceModelFixture::TearDown();
            devices.reset();
        }
        // Records holding the text; with a type, only lines of that type
        // (the fifth byte of a record).
        std::size_t tracedCount(const std::string& text, std::int32_t type = 0) const
        {
            return static_cast<std::size_t>(
                std::count_if(traces->records.begin(), traces->records.end(), [&](const std::string& record) {
                    // A record of four characters or fewer has no type byte; it can count only
                    // when no type is asked for.
                    return record.find(text) != std::string::npos
                        && (type == 0 || (record.size() > 4 && record[4] == static_cast<char>(type)));
                }));
        }

        // What the device was asked since the last look.
        std::vector<std::string> asked(const std::string& device)
        {
            const std::vector<std::string> all = stores[device]->requests();
            // The log of a device only grows, so the position reached is remembered for each name.
            // With 3 requests seen and 5 in the log, the last 2 are returned and the mark moves to
            // 5. A name not looked at before starts at 0.
            std::size_t& seen = mSeen[device];
            std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
            seen = all.size();
            return fresh;
        }

        std::map<std::string, ADXTest::CFakeDevice*> stores;
        std::map<std::string, std::size_t> mSeen;
        std::unique_ptr<ADXTest::CFakeDeviceMGR> devices;
        std::unique_ptr<CStpApp> app;
    };

    // Makes a check for one type. It rests on dynamic_cast, so an object of a derived type passes
    // too.
    template <class T> std::function<bool(UICI::IUIThing*)> isA()
    {
        return [](UICI::IUIThing* thing) { return dynamic_cast<T*>(thing) != nullptr; };
    }

    TEST_F(UICStpApp, TheSetUpMakesTheChildPartsInTheirOrder)
    {
        using Catalog = UICUtil::CUIStorageDeviceCatalog;
        // The 21 children in the order create() adds them. The two values and the four catalogues
        // share a type, so this list does not tell them apart; the maxima checked at the end
        // distinguish the page from the confirmation.
        const std::vector<std::function<bool(UICI::IUIThing*)>> order = {
            isA<UICUtil::CUIActionParamApplyAndSave>(),
            isA<UICUtil::CUIActionParamClearSettings>(),
            isA<UICUtil::CUIVFMActionDelegator>(),
            isA<UICUtil::CUIActionInvokeSYMModeFactory>(),
            isA<UICUtil::CUIActionAlterParameterFactory>(),
            isA<UICEby::CUIActionEbyCalibrate>(),
            isA<UICUtil::CUIActionSaveRestoreParams>(),
            isA<UICUtil::CUIModelValue>(),
            isA<UICUtil::CUIModelValue>(),
            isA<Catalog>(),
            isA<Catalog>(),
            isA<Catalog>(),
            isA<Catalog>(),
            isA<CUIActionStpDeletePersonalSewingProgram>(),
            isA<UICUtil::CUIModelResetToFactory>(),
            isA<UICSrc::CUICSrcModelState>(),
            isA<UICSrc::CUICSrcModelStartStop>(),
            isA<UICUtil::CUIModelSYMSubMode>(),
            isA<UICUtil::CUIModelSYMPreviousRunMode>(),
            isA<UICUtil::CUIModelCurrentRunMode>(),
            isA<CUICStpModelCalibrateReferencePoint>(),
        };
        onUi([&] {
            const std::vector<UICI::IUIThing*>& children = app->getContainer().getThings();
            // Asserted, not just expected: with fewer children the loop below would read past the
            // end of the vector.
            ASSERT_EQ(children.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_TRUE(order[i](children[i])) << "child " << i + 1;
            const CUICStpAppParts& parts = app->getParts();
            // These two parts are made but are not children, so the list above cannot cover them.
            EXPECT_NE(parts.getVSRForceUpdateAction(), nullptr);
            EXPECT_NE(parts.getPreviousModeAction(), nullptr);
            EXPECT_EQ(parts.getPageModel()->getMax(), 2.0F);
            EXPECT_EQ(parts.getConfirmationModel()->getMax(), 1.0F);
        });
    }

    TEST_F(UICStpApp, EachStartResetsTheModelsAndChoosesTheScreen)
    {
        struct SStart {
            std::int32_t runMode;
            std::int32_t subMode;
            float page;
        };
        // 0 and 1 show the setup pages, 22 the restore, 187 the home page;
        // other sub modes leave the page.
        const SStart starts[] = {
            { 3, 22, 1.0F },
            { 3, 1, 0.0F },
            { 3, 187, 2.0F },
            { 3, 166, 2.0F },
            { 5, 0, 0.0F },
            { 3, 119, 0.0F },
        };
        respond(3);
        for (const SStart& s : starts) {
            onUi([&] {
                CUICStpAppParts& parts = app->getParts();
                // Raised to 1 before each start; otherwise the 0 expected afterwards would prove
                // nothing from the second row on.
                parts.getConfirmationModel()->setValue(1.0F);
                app->run(s.runMode, s.subMode);
                EXPECT_EQ(parts.getPageModel()->getValue(), s.page) << s.subMode;
                EXPECT_EQ(parts.getSubModeModel()->getValue(), static_cast<float>(s.subMode));
                EXPECT_EQ(parts.getPreviousRunModeModel()->getRunMode(), s.runMode);
                EXPECT_EQ(parts.getConfirmationModel()->getValue(), 0.0F);
                EXPECT_EQ(parts.getTestStateModel()->getResponse(), 0);
                EXPECT_EQ(parts.getStartStopModel()->getResponse(), 0);
            });
        }
        onUi([&] {
            EXPECT_EQ(app->getName(), "UISubAppSetup");
            CWindow window(*app);
            EXPECT_EQ(window.getScreenSelectorModel(), app->getParts().getPageModel());
            // Two calls have to give the same model, not a new one each time.
            EXPECT_EQ(window.getNrOfPersonalSewingEntriesModel(), window.getNrOfPersonalSewingEntriesModel());
            // Only the sub mode is passed in; the run mode 3 checked below is supplied by the
            // window.
            UICI::IUIAction* mode = window.createSetupModeAction(152);
            auto* invoke = dynamic_cast<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*>(mode);
            ASSERT_NE(invoke, nullptr);
            EXPECT_EQ(invoke->getRunMode(), 3);
            EXPECT_EQ(invoke->getSubMode(), 152);
            // The test holds no reference to the action, so it takes one and gives it back at
            // once. The checks through invoke have to come before this.
            mode->addRef();
            mode->release();
            EXPECT_EQ(app->getParts().getResetToFactoryModel()->getScope(), 12);
        });
    }

    TEST_F(UICStpApp, TheResetToFactoryModeReacquiresThePersonalCataloguesAndTheActionDeletesThem)
    {
        // The result is dropped on purpose: it takes away the requests made during the set-up, so
        // the comparison below sees only those of the mode.
        devices->requested();
        onUi([&] { app->run(3, 119); });
        // Moves the mark of each device past the requests so far. What asked() returns later then
        // comes from the delete action.
        for (const char* name : { "MyCombination", "Personal", "MyDesign", "EBY_PC_CARD" })
            asked(name);
        // Neither "EMC" nor "EBY" is registered here.
        EXPECT_EQ(devices->requested(), (std::vector<std::string> { "MyCombination", "Personal" }));
        auto fire = [this] {
            onUi([this] { app->getParts().getDeleteAction()->doAction(UICI::CUIConfirmationTokenPtr()); });
        };
        // Looking for the prefix at position 0 makes this a test for how the request begins, so
        // whatever follows the name in the log does not matter.
        auto deletes = [](const std::vector<std::string>& requests) {
            return std::count_if(requests.begin(), requests.end(),
                [](const std::string& r) { return r.rfind("deleteCatalog", 0) == 0; });
        };
        auto changes = [](const std::vector<std::string>& requests) {
            return std::count_if(requests.begin(), requests.end(),
                [](const std::string& r) { return r.rfind("changeCatalogEntry", 0) == 0; });
        };
        fire();
        // The result is stored because asked() hands out each request once. After the second
        // firing both the deletions and the changes are counted from one such list; a second call
        // would return an empty one.
        std::vector<std::string> combinations = asked("MyCombination");
        EXPECT_EQ(deletes(combinations), 0) << "before the setup was ever initialised the combinations are emptied";
        EXPECT_GT(deletes(asked("Personal")), 0);
        EXPECT_TRUE(asked("MyDesign").empty()) << "the designs' folder is only read again";
        // Sets the process-wide mark, and from here on the same action deletes the combinations.
        onUi([this] { app->setRecursiveDelete(true); });
        fire();
        combinations = asked("MyCombination");
        EXPECT_GT(deletes(combinations), 0);
        EXPECT_EQ(changes(combinations), 0) << "deleted, not emptied";
        onUi([this] {
            CUIActionStpDeletePersonalSewingProgram* action = app->getParts().getDeleteAction();
            // With scope 4 in place of 12 the action has to do nothing. The scope is put back in
            // the same step, before other code on the UI thread can see it.
            action->setAppScope(4);
            action->doAction(UICI::CUIConfirmationTokenPtr());
            action->setAppScope(12);
        });
        EXPECT_TRUE(asked("MyCombination").empty()) << "another scope touches nothing";
        EXPECT_TRUE(asked("Personal").empty());
        // Covers both earlier firings as well, since this device was last looked at before them:
        // its catalogue is not given to the delete action.
        EXPECT_TRUE(asked("EBY_PC_CARD").empty());
    }

    TEST_F(UICStpApp, TheWelcomeTextActionEditsParameter259InABoxOfType5)
    {
        // Stands in for the real message boxes: it shows nothing, notes the box type and the id of
        // the parameter, and reports that the user cancelled. A missing parameter is noted as
        // "none", so a box of type 5 without one would read "5 none".
        struct CBoxes : UICUtil::IUIWinMsgBox::IFactory {
            explicit CBoxes(std::vector<std::string>& shown)
                : shown(shown)
            {
            }
            std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
                UICUtil::IUIWinMsgBox**, const std::string&) override
            {
                shown.push_back(std::to_string(type) + " " + (value ? std::to_string(value->getId()) : "none"));
                return UICUtil::IUIWinMsgBox::kResultCancelled;
            }
            std::vector<std::string>& shown;
        };
        // Declared outside the UI step because the factory writes to it by reference and the check
        // reads it after the step has ended.
        std::vector<std::string> shown;
        onUi([&] {
            UICUtil::IUIWinMsgBox::installFactory(new CBoxes(shown));
            UICI::IUIAction* action = createWelcomeTextAction();
            // Held for the length of the call, so the action cannot go while doAction() is still
            // running; the release afterwards gives up the test's only reference.
            action->addRef();
            action->doAction(UICI::CUIConfirmationTokenPtr());
            action->release();
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
        EXPECT_EQ(shown, (std::vector<std::string> { "5 259" }));
    }

    TEST_F(UICStpApp, ThePersonalEntriesAreCountedAtEachDrawAndEnableTheirWidgetAboveZero)
    {
        onUi([&] {
            CWindow window(*app);
            CUICStpWinSetup::CModelNrOfPersonalSewingEntries* count = window.getNrOfPersonalSewingEntriesModel();
            EXPECT_EQ(count->getCount(), 0) << "not counted before a draw";
            EXPECT_FALSE(count->isEnabled());
            // The draw is what starts the count; building the window alone leaves it at 0 and the
            // widget disabled. With the one entry p1.pat the count becomes 1, which is above zero
            // and enables it.
            count->beforeDraw(nullptr);
            EXPECT_EQ(count->getCount(), 1) << "the program below the root of \"Personal\"";
            EXPECT_TRUE(count->isEnabled());
        });
    }

    // A device manager that answers only when the test lets it.
    class CSilentDevices : public SDDI::IDeviceMGR {
    public:
        // Counts the request and keeps the callback, but does not answer. Both members are atomic
        // because the request is made on another thread than the one on which the test reads them.
        void requestDevice(const std::string&, SDDI::IDeviceNotificationCB* cb) override
        {
            ++requests;
            asking.store(cb);
        }
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider*) override {}
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider*) override {}
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        std::atomic<int> requests { 0 };
        std::atomic<SDDI::IDeviceNotificationCB*> asking { nullptr };
    };

    TEST_F(UICStpApp, ADeviceThatNeverAnswersLeavesTheCountAsItWasAndIsNotWaitedForAgainUntilItAnswers)
    {
        // Kept in a unique_ptr, not on the stack of one UI step, because the window and its model
        // have to last over several steps.
        std::unique_ptr<CWindow> window;
        CUICStpWinSetup::CModelNrOfPersonalSewingEntries* count = nullptr;
        onUi([&] {
            window = std::make_unique<CWindow>(*app);
            count = window->getNrOfPersonalSewingEntriesModel();
            // Counts once with the answering devices, so there is a value of 1 that the silent
            // device must not disturb.
            count->recount();
            EXPECT_EQ(count->getCount(), 1);
        });
        CSilentDevices silent;
        // The old manager is withdrawn before the silent one is installed; the end of the test
        // does the same the other way round.
        SDDI::IDeviceMGR::clearInstance(devices.get());
        SDDI::IDeviceMGR::setInstance(&silent);
        const std::string late = "CModelNrOfPersonalSewingEntries: Personal did not answer in time";
        // The late message is traced at information level, so that level has to be on for the line
        // to be recorded and counted.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        std::atomic<bool> done { false };
        // Posted, not run through onUi(): recount() holds the UI thread until its wait is over,
        // and the test thread has to stay free to advance the clock that ends it.
        worker.runner->post([&] {
            count->recount();
            done.store(true);
        });
        // Advances by exactly the longest wait allowed, so the test takes no real waiting time;
        // settling then lets the posted work finish.
        oxf::test::advance(std::chrono::milliseconds(CUICStpWinSetup::CModelNrOfPersonalSewingEntries::kDeviceWaitMs));
        oxf::test::settle();
        // Asserted because the next onUi() needs the UI thread, which would still be held if the
        // wait had not ended.
        ASSERT_TRUE(done.load()) << "the wait is bounded";
        onUi([&] { EXPECT_EQ(count->getCount(), 1) << "the last count stays"; });

        // The redraws after it neither wait nor ask again while the answer is late.
        done.store(false);
        // The clock is not advanced this time. If one of the two recounts waited, done would still
        // be false after settling.
        worker.runner->post([&] {
            count->recount();
            count->recount();
            done.store(true);
        });
        oxf::test::settle();
        EXPECT_TRUE(done.load()) << "no wait on a device already late";
        // One request for three recounts: only the first asked, and the two redraws saw that its
        // answer was still due.
        EXPECT_EQ(silent.requests.load(), 1);
        onUi([&] { EXPECT_EQ(count->getCount(), 1); });

        // Its late answer lands in the kept catalogue; the next redraw asks afresh.
        silent.asking.load()->deviceNotificationReceiveDevice(nullptr);
        done.store(false);
        worker.runner->post([&] {
            count->recount();
            done.store(true);
        });
        // The second request gets no answer either, so the full wait has to pass once more before
        // recount() returns.
        oxf::test::advance(std::chrono::milliseconds(CUICStpWinSetup::CModelNrOfPersonalSewingEntries::kDeviceWaitMs));
        oxf::test::settle();
        EXPECT_TRUE(done.load());
        EXPECT_EQ(silent.requests.load(), 2);
        // Two waits ran out, yet only one line is expected: the message is not repeated for a
        // device that is late again.
        EXPECT_EQ(tracedCount(late, TCSI::eTraceInfo), 1U) << "one line, for information";
        getTraceArea().resetLevel();
        // The window goes on the UI thread while the silent manager is still installed, so nothing
        // of it is left when the managers change.
        onUi([&] { window.reset(); });
        SDDI::IDeviceMGR::clearInstance(&silent);
        // The fixture's devices are put back because TearDown() still has to end the
        // sub-application and then withdraws exactly this manager.
        SDDI::IDeviceMGR::setInstance(devices.get());
    }

} // namespace
} // namespace UICStp
