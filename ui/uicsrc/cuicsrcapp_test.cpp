/*
 * Drives the service sub-application from both sides and checks what it sends, shows and starts.
 * The application and its models live on the UI thread and are touched through onUi(), while test
 * commands and mode requests are sent from a peer thread that plays the rest of the machine. Two
 * modes matter throughout: the one the application has entered, set by run(), and the one the
 * machine has announced, set by announceMode(). Most checks read a shared text log or the script
 * runner, and script time passes only where a test calls advance().
 */
#include "ui/uicsrc/cuicsrcapp.h"

#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsrc/cuicsrcmodelptstatusfactory.h"
#include "ui/uicsrc/cuicsrcmodelstate.h"
#include "ui/uicsrc/cuicsrcmodelttacalibration.h"
#include "ui/uicsrc/cuicsrcmodelvsrdirection.h"
#include "ui/uicsrc/cuicsrcptuserconfirmationfactory.h"
#include "ui/uicsrc/cuicsrcscriptrunner.h"
#include "ui/uicsrc/cuicsrcwinservice.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelfilecontainer.h"
#include "ui/uicutil/cuimodelkeystate.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuivfmactiondelegator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSrc {
namespace {

    using namespace std::chrono_literals;
    using Texts = std::vector<std::string>;

    // The base template wants an action enumeration; these tests use no action, so one value is
    // enough.
    enum class EAction { eNone };

    // The service family base over the plain sub-application, its steps
    // reachable.
    class CSrcApp : public CUICSrcAppT<UICI::IUISubApp, EAction> {
    public:
        using CUICSrcAppT::CUICSrcAppT;
        bool create() override { return createBase(); }
        // Changes only the application's own mode. The machine's announcement is a separate step,
        // which lets a test hold the two apart on purpose.
        void run(std::int32_t runMode, std::int32_t subMode)
        {
            setModes(runMode, subMode);
            runModeEnteredBase(runMode, subMode);
        }
        // Opens the protected shutdown of the children to the fixture, which calls it before it
        // destroys the application.
        void finish() { terminateChildren(); }

    protected:
        // Both hooks finish at once: the token is taken by value and goes when the empty body
        // returns.
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    // The adapter as a window would be, with nothing to close.
    class CWindow : public CUICSrcWinService {
    public:
        using CUICSrcWinService::CUICSrcWinService;
        void close() override {}
    };

    // Gives a check that a child is a T or derived from T. isA<CUICSrcModelState>() would
    // therefore also accept a CUICSrcModelStep, while isA<CUICSrcModelStep>() does not accept the
    // plain state model.
    template <class T> std::function<bool(UICI::IUIThing*)> isA()
    {
        return [](UICI::IUIThing* thing) { return dynamic_cast<T*>(thing) != nullptr; };
    }

    class UICSrcApp : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            // The base comes first, because the peer thread and the log used below belong to it.
            CServiceModelFixture::SetUp();
            // The receiver is made on the peer thread and is also destroyed there. It writes each
            // mode request as text, so send(3, 7) becomes "mode 3,7".
            runOn(peer, [this] {
                mModeRequests = std::make_unique<TLog<MACI::CMsgMACChangeSystemMode>>(
                    log, [](const MACI::CMsgMACChangeSystemMode& m) {
                        return "mode " + std::to_string(m.mRunMode) + "," + std::to_string(m.mSubMode);
                    });
            });
        }
        void TearDown() override
        {
            // Application and handler were made on the UI thread and must go there, before the
            // base class takes its threads down.
            onUi([this] {
                if (app) {
                    // The children are terminated while the application object still exists; only
                    // then is it deleted.
                    app->finish();
                    app.reset();
                }
                handler.reset();
            });
            runOn(peer, [this] { mModeRequests.reset(); });
            CServiceModelFixture::TearDown();
        }
        // Builds, creates and starts the application on the UI thread. The reference stays valid
        // until TearDown(), since the fixture owns the object.
        CSrcApp& make(bool withReferencePoint = false)
        {
            onUi([&] {
                app = std::make_unique<CSrcApp>(worker.thread.get());
                // The creator has to be in place before create(), which makes the child parts.
                if (withReferencePoint)
                    app->getParts().setReferencePointCreator([](UICI::IUISubApp&) {
                        // One object fills both members, so the order test can recognise the
                        // calibration it gets back as the last child.
                        auto* stand = new UICUtil::CUIModelValue(0.0F, 2.0F, 0.0F);
                        return CUICSrcAppParts::SReferencePoint { stand, stand };
                    });
                EXPECT_TRUE(app->create());
                EXPECT_TRUE(app->getContainer().create());
                EXPECT_TRUE(app->getContainer().startBehavior(worker.thread.get()));
            });
            return *app;
        }
        // Sends as another part of the machine would. The test's own request lands in the log too,
        // so expected lists must include it.
        void requestMode(std::int32_t runMode, std::int32_t subMode)
        {
            runOn(peer, [=] { MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender().send(runMode, subMode); });
        }
        // Sends the code unchecked, so tests can pass plain numbers as well as the named commands.
        void command(std::int32_t code)
        {
            runOn(peer, [code] { SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender().send(code); });
        }

        std::unique_ptr<CSrcApp> app;
        // Set only by the confirmation test, which runs a handler alone without an application.
        std::unique_ptr<CTestModeHandler> handler;

    private:
        std::unique_ptr<TLog<MACI::CMsgMACChangeSystemMode>> mModeRequests;
    };

    // The position of each child is part of what is checked, so a part added, removed or moved in
    // the set-up needs the same change in this list. The optional reference point comes last, as
    // the 26th child.
    TEST_F(UICSrcApp, TheSetUpMakesTheChildPartsInTheirOrder)
    {
        CSrcApp& service = make(true);
        const std::vector<std::function<bool(UICI::IUIThing*)>> order = {
            isA<CUICSrcModelState>(),
            isA<CUICSrcModelStep>(),
            isA<CUICSrcModelStartStop>(),
            isA<CUICSrcModelStartStep>(),
            isA<UICUtil::CUIActionParamApplyAndSave>(),
            isA<UICUtil::CUIActionParamClearSettings>(),
            isA<UICUtil::CUIModelKeyState::CUIModelKeyStateFactory>(),
            isA<UICUtil::CUIModelSYMSubMode>(),
            isA<CUICSrcModelPTStatusFactory>(),
            isA<CUICSrcPTUserConfirmationFactory>(),
            isA<UICUtil::CUIVFMActionDelegator>(),
            isA<UICUtil::CUIActionInvokeSYMModeFactory>(),
            isA<UICUtil::CUIActionSaveRestoreParams>(),
            isA<UICUtil::CUIActionAlterParameterFactory>(),
            isA<UICEby::CUIActionEbyCalibrate>(),
            isA<UICSew::CUICSewControl>(),
            isA<CUICSrcModelFootControlPosition>(),
            isA<CUICSrcModelFootControlKickBack>(),
            isA<UICUtil::CUIActionParamResetAllToFactory>(),
            isA<UICUtil::CUIActionParamResetAllToFactory>(),
            isA<UICUtil::CUIActionParamResetAllToFactory>(),
            isA<UICUtil::CUIActionParamResetAllToFactory>(),
            isA<CUICSrcModelVSRDirection>(),
            isA<CUICSrcModelVSRDirection>(),
            isA<CUICSrcModelTTACalibration>(),
            isA<UICUtil::CUIModelValue>(),
        };
        onUi([&] {
            const std::vector<UICI::IUIThing*>& children = service.getContainer().getThings();
            // Stops here when the counts differ, since the loop would otherwise index past the end
            // of the shorter list.
            ASSERT_EQ(children.size(), order.size());
            // The message counts from one: index 14 is reported as "child 15".
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_TRUE(order[i](children[i])) << "child " << i + 1;
            const CUICSrcAppParts& parts = service.getParts();
            EXPECT_EQ(service.getName(), "UISubAppService");
            EXPECT_NE(parts.getTestModeHandler(), nullptr);
            EXPECT_NE(parts.getScriptRunner(), nullptr);
            EXPECT_NE(parts.getPreviousModeAction(), nullptr);
            EXPECT_EQ(parts.getClearTemporaryAction()->getLayer(), 2);
            // The list above shows only four reset actions of the same type; their scopes tell
            // them apart. A scope without an action, such as 2, gives null.
            for (std::int32_t scope : { 12, 8, 4, 16 })
                EXPECT_EQ(parts.getFactoryResetAction(scope)->getScope(), scope);
            EXPECT_EQ(parts.getFactoryResetAction(2), nullptr);
            // Both direction models have the same type, so the parameter id proves that the flag
            // picks the right one.
            EXPECT_EQ(parts.getVSRDirectionModel(false)->getParameterId(), CUICSrcModelVSRDirection::kFirstDirection);
            EXPECT_EQ(parts.getVSRDirectionModel(true)->getParameterId(), CUICSrcModelVSRDirection::kSecondDirection);
            // The cast brings the calibration to the type of the child list, so that the two
            // pointers can be compared.
            EXPECT_EQ(dynamic_cast<UICI::IUIThing*>(parts.getReferencePointCalibration()), children.back());
            EXPECT_EQ(parts.getEmbroideryCalibrateAction(), children[14]);
        });
    }

    struct SHandlerCase {
        const char* name;
        // Announced together with sub mode 1 before the steps begin.
        std::int32_t runMode;
        // c: a confirmation, m: a mode request, digits: that many 50 ms.
        const char* steps;
        // Every mode request expected in the log, in order, those sent by an "m" step included.
        Texts requests;
    };

    // A confirmation in run mode 2 or 4 starts a wait of 150 ms, after which mode 2,1 is requested
    // unless another mode request came in between. In "c2c1" the first confirmation is followed by
    // 100 ms, a second confirmation and 50 ms: the request is due then, because the time counts
    // from the first. In "mc3" the change came before the confirmation and so does not cancel it.
    TEST_F(UICSrcApp, AConfirmationWithoutAModeChangeReturnsToServiceIdle)
    {
        const SHandlerCase cases[] = {
            { "confirmed, then quiet (already in 2, 1)", 2, "c3", { "mode 2,1" } },
            { "not before 150 ms", 2, "c2", {} },
            { "production test", 4, "c3", { "mode 2,1" } },
            { "a change within the time", 2, "c2m3", { "mode 3,7" } },
            { "a second confirmation adds nothing", 2, "c2c4", { "mode 2,1" } },
            { "nor restarts the time", 2, "c2c1", { "mode 2,1" } },
            { "a change while waiting", 2, "mc3", { "mode 3,7", "mode 2,1" } },
            { "outside the test run modes", 0, "c3", {} },
        };
        for (const SHandlerCase& c : cases) {
            // A new handler for each case, so that no wait from the previous one carries over.
            onUi([&] { handler = std::make_unique<CTestModeHandler>(worker.thread.get()); });
            announceMode(c.runMode, 1);
            // Drops what the set-up of this case has logged.
            log.take();
            for (const char* step = c.steps; *step != '\0'; ++step) {
                if (*step == 'c')
                    confirm(1);
                else if (*step == 'm')
                    requestMode(3, 7);
                else
                    for (int i = 0; i < *step - '0'; ++i)
                        oxf::test::advance(50ms);
            }
            Texts requests;
            // The log is shared with other message kinds; only the lines for mode requests count
            // here.
            for (const std::string& line : log.take())
                if (line.rfind("mode ", 0) == 0)
                    requests.push_back(line);
            EXPECT_EQ(requests, c.requests) << c.name;
            onUi([&] { handler.reset(); });
        }
    }

    // Entering a run mode must clear what the last test left and choose the stitch category from
    // the run mode and sub mode together.
    TEST_F(UICSrcApp, StartingARunModeResetsTheTestModelsAndReadiesTheSewingControl)
    {
        CSrcApp& service = make();
        // A response other than 0 first, so that the reset can be seen.
        respond(3);
        onUi([&] {
            CUICSrcAppParts& parts = service.getParts();
            EXPECT_EQ(parts.getTestStateModel()->getResponse(), 3);
            service.run(2, 24);
            EXPECT_EQ(parts.getTestStateModel()->getResponse(), 0);
            EXPECT_EQ(parts.getStartStopModel()->getResponse(), 0);
            EXPECT_EQ(parts.getStartStepModel()->getResponse(), 0);
            EXPECT_EQ(parts.getStepModel()->getResponse(), 0);
            EXPECT_EQ(parts.getScriptRunner()->getText(), "");
        });
        struct SCategory {
            std::int32_t runMode;
            std::int32_t subMode;
            std::int32_t category;
        };
        // Sub mode 109 appears twice because the run mode decides as well: 11 in run mode 2, 13 in
        // run mode 4.
        const SCategory categories[] = { { 2, 98, 12 }, { 2, 109, 11 }, { 4, 109, 13 }, { 4, 164, 14 } };
        for (const SCategory& c : categories) {
            onUi([&] {
                service.run(c.runMode, c.subMode);
                EXPECT_EQ(service.getParts().getSewControl()->getStitchCategory(), c.category)
                    << c.runMode << "," << c.subMode;
            });
        }
        // The same sub mode again selects nothing.
        UICI::test::CCountingListener selections;
        onUi([&] {
            // The loop ended in 4,164, so this entry does change the category. The listener is
            // added afterwards and emptied, which leaves only the repeated entry to be counted.
            service.run(2, 98);
            service.getParts().getSewControl()->getStitchCategoryModel()->addListener(&selections);
            selections.take();
            service.run(2, 98);
            EXPECT_EQ(selections.take(), 0);
            // The listener is a local object and must be off the model before the test returns.
            service.getParts().getSewControl()->getStitchCategoryModel()->removeListener(&selections);
        });
    }

    // The application stands in 2,95 in every case and only the announcement varies. A command
    // gets through when run mode and sub mode both match: 4,95 fails on the first, 2,24 on the
    // second.
    TEST_F(UICSrcApp, StartAndStepReachTheRunnerOnlyInTheApplicationsOwnTestMode)
    {
        CSrcApp& service = make();
        // This fixture provides no script archive, so a command that reaches the runner shows
        // itself by this load failure.
        const std::string failed = "Failed to Load: servicescriptsstandard.zip|TestMainMotor.xml";
        struct SCase {
            std::int32_t announcedRun;
            std::int32_t announcedSub;
            std::int32_t command;
            bool reaches;
        };
        const SCase cases[] = {
            { 2, 95, 0, true },
            { 2, 95, 1, true },
            { 4, 95, 0, false },
            { 2, 24, 0, false },
            { 0, 0, 0, false },
            { 3, 95, 1, false },
        };
        for (const SCase& c : cases) {
            onUi([&] {
                service.run(2, 95);
                // Without this, the failure text of an earlier case would count for the next one.
                service.getParts().getScriptRunner()->clearText();
            });
            announceMode(c.announcedRun, c.announcedSub);
            command(c.command);
            onUi([&] {
                const std::string& text = service.getParts().getScriptRunner()->getText();
                // Compares only the beginning of the text, so anything the runner adds after the
                // file names does not matter.
                EXPECT_EQ(text.rfind(failed, 0) == 0, c.reaches)
                    << "(" << c.announcedRun << ", " << c.announcedSub << ") command " << c.command << ": " << text;
            });
        }
    }

    // With the standard scripts at hand: sub mode 95's waits a second.
    class UICSrcAppScripts : public UICSrcApp {
    protected:
        void SetUp() override
        {
            UICSrcApp::SetUp();
            CMDI::registerMessages();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            // Registered before the zip handler is made; TearDown() undoes the two in reverse
            // order.
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            // The archive and member carry the names from the failure text in the test above, so
            // sub mode 95 now finds a script: a single wait of 1000 ms.
            UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
                { UICI::test::textMember("TestMainMotor.xml",
                    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdWait\">"
                    "<TimeoutMs>1000</TimeoutMs></Element></Commands></CCmdComposite></OBJECT>") });
        }
        void TearDown() override
        {
            // Longer than the script's 1000 ms, so one that a test left running ends before the
            // application goes.
            oxf::test::advance(2000ms);
            UICSrcApp::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        // Reads the runner on its own thread; the local can be captured by reference because
        // onUi() returns after the check has run.
        bool running()
        {
            bool on = false;
            onUi([&] { on = app->getParts().getScriptRunner()->isRunning(); });
            return on;
        }

        // Must stay declared ahead of the factory below, which is built from its path; members are
        // initialised in the order of declaration.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
    };

    // A start depends on the announced mode, but a stop must still get through after the machine
    // has left the test, or the script could not be ended early.
    TEST_F(UICSrcAppScripts, AStopReachesAScriptThatRunsOnAfterTheModeChanged)
    {
        CSrcApp& service = make();
        onUi([&] { service.run(2, 95); });
        announceMode(2, 95);
        command(SRCI::CMsgSRCTestCommand::eStart);
        ASSERT_TRUE(running());
        // The machine moved on; the application still stands in its test.
        announceMode(0, 0);
        // A further start in the wrong mode neither ends nor disturbs the running script.
        command(SRCI::CMsgSRCTestCommand::eStart);
        EXPECT_TRUE(running());
        command(SRCI::CMsgSRCTestCommand::eStop);
        // Far less than the 1000 ms wait, so the script cannot have ended by itself.
        oxf::test::advance(200ms);
        EXPECT_FALSE(running()) << "the stop asked the script to end";
        const Texts seen = log.take();
        EXPECT_NE(std::find(seen.begin(), seen.end(), "response 4"), seen.end()) << "ended as failed";
    }

    // A start that arrives while the two modes differ is kept, and runs as soon as either side
    // catches up. It is lost if they first agree on some other mode.
    TEST_F(UICSrcAppScripts, AStartWhileApplicationAndAnnouncementDifferRunsWhenTheyAgree)
    {
        CSrcApp& service = make();
        // The machine announced 95 before the application entered it.
        onUi([&] { service.run(2, 1); });
        announceMode(2, 95);
        command(SRCI::CMsgSRCTestCommand::eStart);
        EXPECT_FALSE(running());
        onUi([&] { service.run(2, 95); });
        EXPECT_TRUE(running()) << "started on entry";
        // Lets the first script run out, so that the next check for "not running" means something.
        oxf::test::advance(2000ms);

        // The application entered 95 before the machine announced it.
        onUi([&] { service.run(2, 1); });
        // Brings the machine back to 2,1 so that the application can be the first to enter 95 this
        // time.
        announceMode(2, 1);
        onUi([&] { service.run(2, 95); });
        command(SRCI::CMsgSRCTestCommand::eStart);
        EXPECT_FALSE(running());
        announceMode(2, 95);
        EXPECT_TRUE(running()) << "started on the announcement";
        oxf::test::advance(2000ms);

        // The next entry or announcement that agrees on another mode drops it.
        onUi([&] { service.run(2, 1); });
        announceMode(2, 95);
        command(SRCI::CMsgSRCTestCommand::eStart);
        // Application and machine still differ after this entry; the announcement that follows
        // makes them agree on 24, and the kept start is dropped.
        onUi([&] { service.run(2, 24); });
        announceMode(2, 24);
        onUi([&] { service.run(2, 95); });
        announceMode(2, 95);
        EXPECT_FALSE(running()) << "dropped";
        const Texts seen = log.take();
        // One running response for each of the two starts that were carried out, none for the
        // dropped one.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "response 1"), 2);
    }

    // Sub modes 0, 1 and 2 end a running script on entry, without any stop command; leaving 95 for
    // 24 does not.
    TEST_F(UICSrcAppScripts, EnteringAnIdleSubModeEndsARunningScript)
    {
        CSrcApp& service = make();
        for (std::int32_t idle : { 0, 1, 2 }) {
            onUi([&] { service.run(2, 95); });
            announceMode(2, 95);
            command(SRCI::CMsgSRCTestCommand::eStart);
            ASSERT_TRUE(running()) << idle;
            onUi([&] { service.run(2, idle); });
            // Too short for the 1000 ms wait to run out, so the end comes from the mode entry.
            oxf::test::advance(200ms);
            EXPECT_FALSE(running()) << idle;
        }
        // The loop left the machine's announcement at 2,95, so entering it again is enough for the
        // start to run.
        onUi([&] { service.run(2, 95); });
        command(SRCI::CMsgSRCTestCommand::eStart);
        onUi([&] { service.run(2, 24); });
        EXPECT_TRUE(running()) << "another sub mode leaves it running";
    }

    // The adapter should pass on the application's own objects where they are shared, and make new
    // ones where its method creates.
    TEST_F(UICSrcApp, TheWindowAdapterHandsOutTheApplicationsParts)
    {
        CSrcApp& service = make();
        onUi([&] {
            CWindow window(&service);
            CUICSrcAppParts& parts = service.getParts();
            // The getter gives the same container each time, whereas createScriptContainer() makes
            // another one even for the same archive name.
            EXPECT_EQ(window.getServiceScriptContainer(), window.getServiceScriptContainer());
            UICUtil::CUIModelFileContainer* first = window.createScriptContainer("servicescripts.zip");
            UICUtil::CUIModelFileContainer* second = window.createScriptContainer("servicescripts.zip");
            EXPECT_NE(first, second);
            // A created object arrives without a reference; taking one and giving it back lets it
            // go. The actions below are handled the same way.
            first->addRef();
            first->release();
            second->addRef();
            second->release();
            EXPECT_EQ(window.getVSRDirectionModel(true), parts.getVSRDirectionModel(true));
            EXPECT_EQ(window.getTestStateModel(), parts.getTestStateModel());
            EXPECT_EQ(window.getScriptStatusModel(), parts.getScriptRunner());
            UICI::CUIParamAdapter* contrast = window.getParamAdapter(74);
            EXPECT_EQ(contrast, service.getParameters().getParamAdapter(74));
            // The map holds none; its users do.
            contrast->addRef();
            contrast->release();
            EXPECT_NE(window.getTraceLog(), nullptr);
            UICI::IUIAction* mode = window.createServiceModeAction(24);
            // The interface hides the modes, so the cast is needed to see that run mode 2 is
            // filled in beside the given sub mode.
            auto* invoke = dynamic_cast<UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode*>(mode);
            ASSERT_NE(invoke, nullptr);
            EXPECT_EQ(invoke->getRunMode(), 2);
            EXPECT_EQ(invoke->getSubMode(), 24);
            mode->addRef();
            mode->release();
            UICI::IUIAction* stop = window.createSrcCommandAction(2);
            EXPECT_EQ(dynamic_cast<CUIActionSrcCommand*>(stop)->getCommand(), 2);
            stop->addRef();
            stop->release();

            // The cast gives the null its application type. Without an application the getters
            // must answer null instead of reaching through it.
            CWindow orphan(static_cast<CSrcApp*>(nullptr));
            EXPECT_EQ(orphan.getSewingCatalog(), nullptr) << "no sewing control, no catalogue";
            EXPECT_EQ(orphan.getTestStateModel(), nullptr);
            EXPECT_EQ(orphan.getParamAdapter(74), nullptr);
        });
    }

} // namespace
} // namespace UICSrc
