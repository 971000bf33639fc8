/*
 * Checks the sewing sub-application base on a worker thread, against a message bus registered for
 * the test: which parts it makes, how its models follow the run steps, and what its windows hand
 * out. A fixture makes the applications, runs the work on that thread and resets the process-wide
 * settings before and after a test. Small subclasses open up the protected steps, stand in for the
 * editor and device factory, or record the calls they receive. The window tests compare addresses,
 * because the contract is which object is handed out and not what it does.
 */
#include "ui/uicsew/cuicsewapp.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewshowsolvaro.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewerrorhandler.h"
#include "ui/uicsew/cuicsewmodelfootlist.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelpresserfootwarning.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicsew/iuicsewstitchsnapshotcombination.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    // The action names the base is instantiated with. The tests ask for eShowAdvice and
    // eSelectControlValue, and use eOther as the name for which no action is made.
    enum class EAction {
        eRewindToStart,
        eClearStitchSettings,
        eSelectStitchCategory,
        eShowAdvice,
        eSelectControlValue,
        eOther
    };

    // The sewing family base over the plain sub-application, with its steps
    // reachable.
    class CSewApp : public CUICSewAppT<UICI::IUISubApp, EAction> {
    public:
        using CUICSewAppT::CUICSewAppT;
        // Runs just the base's one-time set-up. The sewing control's own create() is called
        // separately by the test that needs its models.
        bool create() override { return createBase(); }
        // An empty confirmation token is enough for these steps, since no test here waits for an
        // answer to it.
        void init() { initializeBase(UICI::CUIConfirmationTokenPtr()); }
        void deinit() { deinitializeBase(UICI::CUIConfirmationTokenPtr()); }
        void run(std::int32_t runMode, std::int32_t subMode) { runModeEnteredBase(runMode, subMode); }
        // Has to run before the application is destroyed; TearDown calls it on the worker thread
        // for each application in the list.
        void finish() { terminateChildren(); }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr token) override { initializeBase(token); }
        void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override { deinitializeBase(token); }
    };

    // Makes a predicate for a child's type. As it uses dynamic_cast, a class derived from T passes
    // as well, while a null child fails.
    template <class T> std::function<bool(UICI::IUIThing*)> isA()
    {
        return [](UICI::IUIThing* thing) { return dynamic_cast<T*>(thing) != nullptr; };
    }

    // Owns the bus manager and the applications of one test. Applications are made, used and
    // destroyed through ui(), so that their work stays on the worker thread.
    class SewApp : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            // The worker has to exist before anything can be sent to it through ui(), so the base
            // fixture comes first here and last in TearDown.
            WorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            PARI::resetLatestValues();
            // The settings and the process settings are static and would carry over from one test
            // to the next; the thumbnail test relies on starting from the reset values.
            CUICSewSettings::reset();
            CUICSewAppParts::resetProcessSettings();
            UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        }
        void TearDown() override
        {
            // Children are terminated before their application is deleted, and both happen on the
            // worker thread. The emptied pointers stay in the list until the fixture itself goes.
            ui([&] {
                for (auto& app : apps) {
                    app->finish();
                    app.reset();
                }
            });
            CUICSewSettings::reset();
            CUICSewAppParts::resetProcessSettings();
            PARI::resetLatestValues();
            // The bus is unregistered after the applications are gone, because the sewing control
            // still detaches its message receivers in its destructor.
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            WorkerFixture::TearDown();
        }
        // Callers capture locals by reference and read them on the next line, so the work has to
        // be finished when this returns.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Makes an application on the worker thread and runs its one-time set-up. The returned
        // reference stays valid when further applications are added, because the list holds
        // pointers and a growing vector moves just those.
        CSewApp& make()
        {
            ui([&] {
                apps.push_back(std::make_unique<CSewApp>(worker.thread.get()));
                EXPECT_TRUE(apps.back()->create());
            });
            return *apps.back();
        }
        // Reads the transition model on the worker thread. The start value of -1 lies outside the
        // 0 and 1 the tests expect, so a read that did not happen shows up. It enters ui() itself
        // and is therefore called between the steps, not from inside one.
        float inactive(CSewApp& app)
        {
            float value = -1;
            ui([&] { value = app.getParts().getInactiveModel()->getValue(); });
            return value;
        }

        // Declared before the applications, so it is destroyed after them.
        UICI::test::CBusMGR busManager;
        std::vector<std::unique_ptr<CSewApp>> apps;
    };

    // Pins the number, the types and the order of the children. A part added, dropped or moved in
    // the set-up has to be entered at the same place in this list.
    TEST_F(SewApp, TheOneTimeSetUpMakesThePartsInTheirOrder)
    {
        CSewApp& app = make();
        const std::vector<std::function<bool(UICI::IUIThing*)>> order = {
            isA<CUICSewControl>(),
            isA<CUIActionSewAddPatternToPersonalProgram>(),
            isA<CUIActionSewRemovePatternFromPersonalProgram>(),
            isA<CUIActionSewModeOverwriteCombination>(),
            isA<CUIActionSewModeLoadNewCombination>(),
            isA<CUIActionSewModeDeleteCombination>(),
            isA<CUIActionSewEscape>(),
            isA<CUIActionSewRemovePattern>(),
            isA<CUIActionSewRemoveAllPatterns>(),
            isA<UICUtil::CUIActionParamApplyAndSave>(),
            isA<UICUtil::CUIActionParamRevertAndSave>(),
            isA<CUICSewModelPresserFootWarning>(),
            isA<UICUtil::CUIVFMActionDelegator>(),
            isA<UICUtil::CUIModelSYMSubMode>(),
            isA<UICUtil::CUIModelSYMRunMode>(),
            isA<UICUtil::CUIModelSYMPreviousRunMode>(),
            isA<UICUtil::CUIActionInvokeSYMModeFactory>(),
            isA<CUICSewModelStitchWidth>(),
            isA<CUICSewModelStitchLength>(),
            isA<UICUtil::CUIActionSaveRestoreParams>(),
            isA<CUICSewModelHasLengthControlFeature>(),
            isA<CUICSewModelIsManualSegmentFeatureActive>(),
            isA<CUIActionSewRewindToStart>(),
            isA<CUIActionSewSaveStitchSettings>(),
            isA<CUIActionSewResetStitchSettings>(),
            isA<CUIActionSewClearStitchSettings>(),
            isA<CUICSewSolvaro>(),
            isA<CUIActionSewShowSolvaro>(),
            isA<CUICSewModelFootList>(),
            isA<UICUtil::CUIModelValue>(),
        };
        ui([&] {
            const std::vector<UICI::IUIThing*>& children = app.getContainer().getThings();
            // Ends the lambda on a wrong count, so that the loop below cannot read past the
            // shorter list. A failure inside the loop names the child counted from 1.
            ASSERT_EQ(children.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_TRUE(order[i](children[i])) << "child " << i + 1;
            const CUICSewAppParts& parts = app.getParts();
            EXPECT_NE(parts.getErrorHandler(), nullptr) << "a member, not a child";
            EXPECT_EQ(parts.getShowAdviceAction()->getAdvice(), parts.getAdvice());
            EXPECT_EQ(parts.getAdvice()->getSewControl(), parts.getSewControl());
            EXPECT_EQ(parts.getInactiveModel()->getMax(), 1.0F);
            EXPECT_EQ(app.getName(), "UISubAppSewing");
            // Member actions of the key table, new each time.
            std::unique_ptr<UICI::IUIAction> advice(app.createMemberAction(EAction::eShowAdvice, 0));
            // The caller owns the action it gets, hence the unique_ptr. The type check tells the
            // advice action from any other non-null result.
            EXPECT_NE(dynamic_cast<CUIActionSewShowSolvaro*>(advice.get()), nullptr);
            EXPECT_EQ(app.createMemberAction(EAction::eOther, 0), nullptr);
        });
    }

    // Follows a key from the action table to the control's tutorial model. The action is made once
    // with value 1 and run twice; the switching off comes from the model, which flips when it is
    // set to a positive value while already active.
    TEST_F(SewApp, TheSelectControlValueActionTogglesTheTutorial)
    {
        CSewApp& app = make();
        ui([&] {
            CUICSewControl* control = app.getParts().getSewControl();
            // The tutorial model is made in the control's create(), so this call has to come
            // before the getter.
            ASSERT_TRUE(control->create());
            UIF::CUIFValueModel* tutorial = control->getTutorialActiveModel();
            ASSERT_NE(tutorial, nullptr);
            std::unique_ptr<UICI::IUIAction> action(app.createMemberAction(EAction::eSelectControlValue, 1));
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(tutorial->getValue(), 0.0F);
            action->doAction(UICI::CUIConfirmationTokenPtr());
            EXPECT_EQ(tutorial->getValue(), 1.0F);
            action->doAction(UICI::CUIConfirmationTokenPtr());
            EXPECT_EQ(tutorial->getValue(), 0.0F) << "the same key again switches it off";
        });
    }

    // The model reads 1 while the sub-application is out of use or in transition and 0 while it
    // runs. The steps give 1 after initialising, 0 after entering a run mode, 1 and 0 around a
    // transition, and 1 again after deinitialising.
    TEST_F(SewApp, TheTransitionModelFollowsTheSteps)
    {
        CSewApp& app = make();
        ui([&] { app.init(); });
        EXPECT_EQ(inactive(app), 1.0F);
        ui([&] { app.run(6, 5); });
        EXPECT_EQ(inactive(app), 0.0F);
        ui([&] { app.setTransition(1); });
        EXPECT_EQ(inactive(app), 1.0F);
        ui([&] { app.setTransition(0); });
        EXPECT_EQ(inactive(app), 0.0F);
        ui([&] { app.deinit(); });
        EXPECT_EQ(inactive(app), 1.0F);
    }

    // The previous mode moves on when the run mode itself changes. Going from 6 to 1 stores 6;
    // entering 1 again with sub mode 7 keeps 6 and updates the sub mode alone.
    TEST_F(SewApp, TheRunModeModelsKeepTheModeBefore)
    {
        CSewApp& app = make();
        ui([&] {
            const CUICSewAppParts& parts = app.getParts();
            app.run(6, 5);
            EXPECT_EQ(parts.getRunModeModel()->getValue(), 6.0F);
            EXPECT_EQ(parts.getSubModeModel()->getValue(), 5.0F);
            app.run(1, 0);
            EXPECT_EQ(parts.getPreviousRunModeModel()->getValue(), 6.0F);
            app.run(1, 7);
            EXPECT_EQ(parts.getPreviousRunModeModel()->getValue(), 6.0F) << "the same run mode changes nothing";
            EXPECT_EQ(parts.getSubModeModel()->getValue(), 7.0F);
        });
    }

    // The thumbnail size is shared by the process, so the first application to initialise sets it
    // from 50 to 600 by 53 and a later one leaves it as it is.
    TEST_F(SewApp, TheFirstInitialisationInTheProcessSetsTheCombinationThumbnail)
    {
        CSewApp& sewing = make();
        CSewApp& regulator = make();
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 50);
        ui([&] { sewing.init(); });
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 600);
        EXPECT_EQ(CUICSewSettings::combinationThumbnailHeight, 53);
        // Values that match neither the reset size nor the size set by the first initialisation,
        // so a second setting would be noticed.
        CUICSewSettings::combinationThumbnailWidth = 270;
        CUICSewSettings::combinationThumbnailHeight = 30;
        ui([&] { regulator.init(); });
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 270);
        EXPECT_EQ(CUICSewSettings::combinationThumbnailHeight, 30);
    }

    // An override counts only when its flag is set. The default settings therefore clear the
    // maximum to nullopt, and a step of 1.0 with the flag set becomes a maximum of 1.0.
    TEST_F(SewApp, TheViewSettingsGiveTheWidthAdapterItsMaximumWhereTheyHoldOne)
    {
        CSewApp& sewing = make();
        CUICSewAppParts::SViewSettings settings;
        ui([&] { sewing.setViewSettings(settings); });
        EXPECT_EQ(UICI::getScaleXMaxOverride(), std::nullopt) << "an unset override leaves the parameter's maximum";
        settings.scaleXStep = 1.0F;
        settings.scaleXStepSet = true;
        ui([&] { sewing.setViewSettings(settings); });
        EXPECT_EQ(UICI::getScaleXMaxOverride(), std::optional<float>(1.0F));
        // The override is kept outside the application and would outlast this test, so it is
        // cleared here.
        UICI::setScaleXMaxOverride(std::nullopt);
    }

    // A window of the sewing family as the screen builders get it.
    class CWin : public CUICSewWin {
    public:
        using CUICSewWin::CUICSewWin;
        // Closing does nothing, since the windows are locals of the tests and end with their
        // scope.
        void close() override {}
    };

    // Records what the window asks of the editor's module; the editor and
    // the device are stand-in addresses.
    class CEditorParts : public CUICSewWin::IPartsFactory {
    public:
        // The returned pointer is the address of an int and serves for comparison alone; nothing
        // may be called through it.
        CUIStitchEditor* createStitchEditor(CUICSewWin&) override
        {
            log.push_back("editor");
            return reinterpret_cast<CUIStitchEditor*>(&editor);
        }
        void releaseStitchEditor(CUIStitchEditor*) override { log.push_back("release editor"); }
        CUICSewUSBStickDevice* createUsbStickDevice(UICUtil::CUIStorageDeviceCatalog* catalog,
            IUICSewStitchSnapshotCombination* snapshot, CUIStitchEditor* madeEditor) override
        {
            // The entry gains one word for each argument that matches, so a full match reads
            // "device catalog snapshot editor" and an absent word shows which argument was wrong.
            log.push_back(std::string("device") + (catalog == expectedCatalog ? " catalog" : "")
                + (snapshot == expectedSnapshot ? " snapshot" : "")
                + (madeEditor == reinterpret_cast<CUIStitchEditor*>(&editor) ? " editor" : ""));
            return reinterpret_cast<CUICSewUSBStickDevice*>(&device);
        }
        void deleteUsbStickDevice(CUICSewUSBStickDevice*) override { log.push_back("delete device"); }

        std::vector<std::string> log;
        int editor = 0;
        int device = 0;
        UICUtil::CUIStorageDeviceCatalog* expectedCatalog = nullptr;
        IUICSewStitchSnapshotCombination* expectedSnapshot = nullptr;
    };

    // Compares each getter of the window with the part of the sub-application or of its control,
    // then checks that a window over an application without parts answers null instead of failing.
    TEST_F(SewApp, TheWindowHandsOutTheSubApplicationsPartsInTheirFaces)
    {
        CSewApp& app = make();
        CSewApp* made = nullptr;
        // Constructed without create(), so it has no parts. It still joins the list, so that
        // TearDown ends it like the others.
        ui([&] { made = apps.emplace_back(std::make_unique<CSewApp>(worker.thread.get())).get(); });
        CSewApp& bare = *made;
        ui([&] {
            const CUICSewAppParts& p = app.getParts();
            CWin win(app);
            CUICSewControl* control = p.getSewControl();
            // The casts name the interface type in which the window hands the part out.
            EXPECT_EQ(win.getEscapeAction(), static_cast<UICI::IUIAction*>(p.getEscapeAction()));
            EXPECT_EQ(
                win.getLoadNewCombinationAction(), static_cast<UICI::IUIAction*>(p.getLoadNewCombinationAction()));
            EXPECT_EQ(win.getRemovePatternAction(), p.getRemovePatternAction());
            EXPECT_EQ(
                win.getResetStitchSettingsAction(), static_cast<UICI::IUIAction*>(p.getResetStitchSettingsAction()));
            EXPECT_EQ(win.getRewindToStartAction(), static_cast<UICI::IUIAction*>(p.getRewindToStartAction()));
            EXPECT_EQ(win.getManualSegmentFeatureModel(), p.getManualSegmentFeatureModel());
            EXPECT_EQ(win.getSubAppStateModel(), static_cast<UIF::CUIFValueModel*>(p.getInactiveModel()));
            EXPECT_EQ(win.getRunModeModel(), p.getRunModeModel());
            EXPECT_EQ(win.getSubModeModel(), p.getSubModeModel());
            EXPECT_EQ(win.getStitchWidthModel(), p.getStitchWidthModel());
            EXPECT_EQ(win.getKeyActionDelegator(), p.getKeyActionDelegator());
            EXPECT_EQ(win.getSewControl(), control);
            EXPECT_EQ(win.getMainCatalog(), control->getMainCatalog());
            EXPECT_EQ(win.getCombinationCatalog(), control->getCombinationCatalog());
            EXPECT_EQ(win.getPersonalCatalog(), control->getPersonalCatalog());
            EXPECT_EQ(win.getSelectionTypeModel(), static_cast<UIF::CUIFValueModel*>(control->getSelectionTypeModel()));
            EXPECT_EQ(win.getCombinationSnapshot(), control->getCombinationSnapshot());
            EXPECT_EQ(win.getPatternNumberText(), control->getPatternNumberText());
            EXPECT_EQ(win.getRepeatCountText(), control->getRepeatCountText());

            // A sub-application without its parts: none anywhere.
            CWin empty(bare);
            EXPECT_EQ(empty.getEscapeAction(), nullptr);
            EXPECT_EQ(empty.getSubAppStateModel(), nullptr);
            EXPECT_EQ(empty.getSewControl(), nullptr);
            EXPECT_EQ(empty.getMainCatalog(), nullptr);
            EXPECT_EQ(empty.getRepeatCountText(), nullptr);
            EXPECT_EQ(empty.getUsbStickDevice(), nullptr);

            // Two windows of one sub-application share the adapter of an id.
            // (The table holds its adapters without a reference: the
            // binders take one.)
            CWin other(app);
            // The reference is taken before the other window asks for the same id. That keeps the
            // adapter alive, so that both windows can be seen to share it.
            UICI::CUIParamAdapter* limit = win.getParamAdapter(307);
            limit->addRef();
            EXPECT_EQ(other.getParamAdapter(307), limit);
            UICI::CUIParamAdapter* next = win.getParamAdapter(308);
            next->addRef();
            EXPECT_NE(next, limit);
            // Gives back the references taken above, one release for each addRef.
            next->release();
            limit->release();
        });
    }

    // Asks for the device first and checks the log for the editor being made before it, since the
    // device takes the editor as an argument.
    TEST_F(SewApp, TheDeviceAsksForTheEditorFirstAndBothGoWithTheWindow)
    {
        CSewApp& app = make();
        CEditorParts parts;
        // The factory pointer is static and points at a local, so it is set back to null at the
        // end of the test, before that local goes.
        CUICSewWin::setPartsFactory(&parts);
        ui([&] {
            CUICSewControl* control = app.getParts().getSewControl();
            parts.expectedCatalog = control->getUsbStickCatalog();
            parts.expectedSnapshot = control->getCombinationSnapshot();
            {
                // The inner scope ends the window inside the step, so the release entries are in
                // the log when it is compared.
                CWin win(app);
                CUICSewUSBStickDevice* device = win.getUsbStickDevice();
                EXPECT_EQ(device, reinterpret_cast<CUICSewUSBStickDevice*>(&parts.device));
                EXPECT_EQ(win.getStitchEditor(), reinterpret_cast<CUIStitchEditor*>(&parts.editor));
                // A second request returns the same device and adds no log entry, which the
                // comparison below confirms.
                EXPECT_EQ(win.getUsbStickDevice(), device);
            }
            EXPECT_EQ(parts.log,
                (std::vector<std::string> {
                    "editor", "device catalog snapshot editor", "release editor", "delete device" }));
        });
        CUICSewWin::setPartsFactory(nullptr);
    }

    // Counts its runs with the widget it was given.
    class CRemove : public UICI::IUIAction {
    public:
        // The gesture reaches the action through execute(), so the widget is recorded there and
        // doAction() stays empty.
        void execute(UIF::CUIFWidget* widget) override { widgets.push_back(widget); }
        void doAction(UICI::CUIConfirmationTokenPtr) override {}
        std::vector<UIF::CUIFWidget*> widgets;
    };

    // The horizontal position alone decides. One pixel left of the left edge or right of the right
    // edge removes the pattern; the edges themselves do not, and neither does a y of 0, 479 or -5
    // between them.
    TEST_F(SewApp, AGestureEndingBesideTheWidgetRemovesThePattern)
    {
        ui([&] {
            auto* remove = new CRemove();
            // The test holds a reference of its own, so the count can still be read after the
            // gesture has gone.
            remove->addRef();
            UIF::CUIFWidget* widget = new UIF::CUIFPanel(100, 50, 100, 40);
            {
                auto* gesture = new CUICSewWin::CActionGestureDelete(remove);
                gesture->addRef();
                const PegRect& r = widget->outerRect();
                struct Case {
                    std::int32_t x;
                    std::int32_t y;
                    bool removes;
                };
                for (const Case c :
                    { Case { r.left - 1, r.top, true }, Case { r.right + 1, r.bottom, true }, Case { r.left, 0, false },
                        Case { r.right, 479, false }, Case { (r.left + r.right) / 2, -5, false } }) {
                    // Cleared for each case, so the comparison sees the calls of that case alone:
                    // one with the widget, or none.
                    remove->widgets.clear();
                    gesture->onPosition(widget, c.x, c.y);
                    const std::vector<UIF::CUIFWidget*> expected
                        = c.removes ? std::vector<UIF::CUIFWidget*>(1, widget) : std::vector<UIF::CUIFWidget*>();
                    EXPECT_EQ(remove->widgets, expected) << c.x << "," << c.y;
                }
                gesture->release();
            }
            delete widget;
            // A count of 1 means that just the test's own reference is left; the release below
            // then ends the action.
            EXPECT_EQ(remove->getRefCount(), 1) << "the gesture let its reference go";
            remove->release();
        });
    }

} // namespace
} // namespace UICSew
