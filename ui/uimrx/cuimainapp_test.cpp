#include "ui/uimrx/cuimainapp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "frame/exmi/cmsgexmthrowexception.h"
#include "frame/symi/imanagercb.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/iuiwinsystemmode.h"
#include "ui/uicutil/iuiwinwelcome.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uimrx/cng2fonts.h"
#include "ui/uuii/iuuiwindowmanager.h"
#include "ui/uimrx/cuicmgr.h"

namespace UIMRX {
namespace {

    // Keeps a text for each received message of one type, made by the function given at
    // construction; take() hands the texts out as a vector and empties the record.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // Logs its steps under its name.
    class CSubApp : public UICI::IUISubApp {
    public:
        CSubApp(OMThread* thread, std::string& log, std::string name)
            : IUISubApp(thread)
            , mLog(log)
            , mName(std::move(name))
        {
        }
        std::string getName() const override { return mName; }
        bool create() override
        {
            // Only counted, not logged: the log then starts with the first initialisation, and a
            // test can prove that create() ran exactly once per sub-application.
            ++setUps;
            return !failSetUp;
        }
        void doInitialize(UICI::CUIConfirmationTokenPtr) override { say("init"); }
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override { say("deinit"); }
        // These two show that the main application brackets each first-start prompt with a pair of
        // calls on the sub-application being started, so a box logged outside a pair is visible in
        // the expected text.
        void beforeSystemDialog() override { say("keys off"); }
        void afterSystemDialog() override { say("keys on"); }
        void onStartRunMode(std::int32_t runMode, std::int32_t subMode) override
        {
            say(("run mode " + std::to_string(runMode) + "," + std::to_string(subMode)).c_str());
        }
        // Has to be set before create() runs, so the one test that needs it sets it inside the
        // creator, right after construction.
        bool failSetUp = false;
        int setUps = 0;

    private:
        void say(const char* what) { mLog += mName + " " + what + ";"; }
        std::string& mLog;
        std::string mName;
    };

    class CWelcome : public UICUtil::IUIWinWelcome {
    public:
        void close() override { ++closed; }
        int closed = 0;
    };

    // The system-mode window of its own module, without a layout.
    class CSystemMode : public UICUtil::IUIWinSystemMode {
    public:
        UIF::CUIFWidget* buildLayout() override { return nullptr; }
    };

    // Answers every box with 0 and writes it down.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        explicit CBoxes(std::string& log)
            : mLog(log)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string& buttons) override
        {
            // The trailing " +" marks a box that came with a value or with its own buttons. An
            // expected text such as "box 16 Clean Thread Cutter;" therefore also states that
            // neither was passed.
            mLog += "box " + std::to_string(type) + " " + text + (value.isNull() && buttons.empty() ? "" : " +") + ";";
            return 0;
        }

    private:
        std::string& mLog;
    };

    // Gives the recording screen a readable contrast level. It starts at 100, and setLevel stores
    // the percentage unclamped, so a result above 100 stays visible to the test.
    class CLevelScreen : public UIF::test::CRecordingScreen {
    public:
        using CRecordingScreen::CRecordingScreen;
        void setLevel(int percent) override { level = percent; }
        int getLevel() const override { return level; }
        int level = 100;
    };

    // Indexed by ESubApp, so the order must follow that enumeration; a swapped pair would give the
    // sub-applications wrong names in the log and in chosen().
    const char* const kNames[] = { "sewing", "vsr", "setup", "service", "embroidery" };

    // Builds one main application per test with five logging sub-applications and leaves it
    // initialised, with no run mode entered. Tests then call enter(), take() and chosen(), and
    // look at the main application's parts inside runOn.
    class UIMRXMainApp : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&bus);
            // The language check is remembered for the whole run of the program, beyond the life
            // of one main application. Without the reset, the prompt tests would depend on which
            // test ran before them.
            UICI::IUIMainApp::resetLanguagePrompt();
            CNG2Fonts::forgetLoadedFonts();
            publish(intParameter(static_cast<PARI::PARAM_ID>(819), 7)); // a serial number
            for (int i = 0; i < CUIMainApp::eSubAppCount; ++i) {
                // The creators run later, inside create(), so the index is captured by value. The
                // main application owns the returned object through its unique_ptr slot; subs
                // keeps just a borrowed pointer that ends with the main application.
                CUIMainApp::registerSubAppCreator(static_cast<CUIMainApp::ESubApp>(i), [this, i](CUIMainApp& main) {
                    auto* sub = new CSubApp(main.OMReactive::getThread(), log, kNames[i]);
                    subs[i] = sub;
                    return sub;
                });
            }
            CUIMainApp::registerWelcomeCreator([this] { return welcome = new CWelcome(); });
            CUIMainApp::registerSystemModeCreator([] { return new CSystemMode(); });
            OMThread* ui = worker.thread.get();
            runOn(worker, [&] {
                // The rectangle's corners are inclusive, so 0 to 799 by 0 to 479 is a display of
                // 800 by 480. Screen, queue and root are installed before the main application is
                // made, because its windows are built on them.
                screen = std::make_unique<CLevelScreen>(PegRect(0, 0, 799, 479));
                queue = std::make_unique<PegMessageQueue>();
                root = new PegPresentationManager(PegRect(0, 0, 799, 479));
                PegThing::install(screen.get(), queue.get(), root);
                main = std::make_unique<CUIMainApp>(ui);
                // The creators must be registered by now, since a slot without one stays empty.
                // Construction, create() and startBehavior() run on the worker because the UI may
                // only be built on its own thread.
                ASSERT_TRUE(main->create());
                ASSERT_TRUE(main->startBehavior(ui));
                // Copied before initialize is requested, so it shows what set-up and start alone
                // caused the sub-applications to log.
                initialLog = log;
                initial = new CRecorder<MACI::CMsgMACEnterInitialMode>([](const auto&) { return "enter initial"; });
            });
            main->initialize(token());
            oxf::test::settle();
            runOn(worker, [&] { UICUtil::IUIWinMsgBox::installFactory(new CBoxes(log)); });
            atEnd([this] {
                // A test that has terminated the main application sets the flag, which keeps the
                // two steps from running a second time here; the deletions below still take place
                // for it.
                if (!terminated) {
                    // The system's order: prepare termination, then terminate.
                    main->deinitialize(token());
                    oxf::test::settle();
                    main->terminate();
                }
                oxf::test::settle();
                runOn(worker, [this] { main.reset(); });
                // The reactive models end with their own terminate step.
                oxf::test::settle();
                // The recorder was made on this thread and is deleted on it. The Peg objects go
                // after the main application, whose windows use them, and the screen goes last,
                // after the pending dirty rectangle has been flushed.
                runOn(worker, [this] {
                    delete initial;
                    UICUtil::IUIWinMsgBox::uninstallFactory();
                    delete root;
                    queue.reset();
                    UIF::CUIFWidget::flushDirtyRect();
                    screen.reset();
                });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            MSBI::IMsgBusMGR::clearInstance(&bus);
            // The creators capture this fixture and are kept in static registrations. Left in
            // place, they would write into a destroyed object when a later test calls create().
            for (int i = 0; i < CUIMainApp::eSubAppCount; ++i)
                CUIMainApp::registerSubAppCreator(static_cast<CUIMainApp::ESubApp>(i), {});
            CUIMainApp::registerWelcomeCreator({});
            CNG2Fonts::forgetLoadedFonts();
        }
        // A token with neither a parent nor a callback: nobody is told when the step completes, so
        // callers wait with settle instead.
        UICI::CUIConfirmationTokenPtr token()
        {
            return new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), nullptr);
        }
        // Switches to the run mode and, if asked, also starts it. The start is what brings the
        // prompts and the run-mode hook, while the switch alone already decides the
        // sub-application and the popup permissions.
        void enter(std::int32_t runMode, std::int32_t subMode = 0, bool start = false)
        {
            main->enterRunMode(runMode, subMode, token());
            oxf::test::settle();
            if (start) {
                main->start();
                oxf::test::settle();
            }
        }
        // Empties the log as it reads it, so each expectation covers just the steps since the last
        // call. The worker writes the string and no lock guards it, so the worker must be settled
        // first.
        std::string take() { return std::exchange(log, {}); }
        // Asks for the choice without switching to it, so a row of a table does not change the
        // state for the next one. A null result becomes "none".
        std::string chosen(std::int32_t runMode, std::int32_t subMode)
        {
            std::string name = "none";
            runOn(worker, [&] {
                if (UICI::IUISubApp* sub = main->getSubApp(runMode, subMode))
                    name = sub->getName();
            });
            return name;
        }

        UICI::test::CBusMGR bus;
        bool terminated = false;
        std::string log;
        std::string initialLog;
        CSubApp* subs[CUIMainApp::eSubAppCount] = {};
        CWelcome* welcome = nullptr;
        std::unique_ptr<CLevelScreen> screen;
        std::unique_ptr<PegMessageQueue> queue;
        PegPresentationManager* root = nullptr;
        std::unique_ptr<CUIMainApp> main;
        CRecorder<MACI::CMsgMACEnterInitialMode>* initial = nullptr;
    };

    TEST_F(UIMRXMainApp, SubApplicationBySystemMode)
    {
        struct SCase {
            std::int32_t active; // run mode entered first, -1 none
            std::int32_t runMode;
            std::int32_t subMode;
            const char* expected;
        };
        // Sub mode 14 in run mode 2 depends on what is entered: it stays with sewing or
        // embroidery, but from setup it goes to service. Some sub modes outweigh the run mode: 108
        // gives sewing in both 6 and 7, and 157 gives embroidery in 3, where sub mode 0 gives
        // setup. The rows with -1 run with mode 3 still entered from the row before them.
        const SCase cases[] = {
            { 0, 2, 0, "service" },
            { 1, 2, 1, "service" },
            { 0, 2, 14, "sewing" },
            { 1, 2, 14, "embroidery" },
            { 3, 2, 14, "service" },
            { -1, 6, 0, "vsr" },
            { -1, 6, 172, "vsr" },
            { -1, 0, 5, "vsr" },
            { -1, 0, 6, "vsr" },
            { -1, 6, 108, "sewing" },
            { -1, 7, 108, "sewing" },
            { -1, 7, 0, "none" },
            { -1, 7, 156, "embroidery" },
            { -1, 3, 157, "embroidery" },
            { -1, 4, 0, "service" },
            { -1, 5, 0, "setup" },
            { -1, 3, 0, "setup" },
            { -1, 0, 0, "sewing" },
            { -1, 1, 0, "embroidery" },
        };
        for (const SCase& c : cases) {
            if (c.active >= 0)
                enter(c.active);
            EXPECT_EQ(chosen(c.runMode, c.subMode), c.expected)
                << "(" << c.runMode << ", " << c.subMode << ") with " << c.active << " entered";
        }
    }

    TEST_F(UIMRXMainApp, PopupPermissionsFollowEverySwitch)
    {
        struct SCase {
            std::int32_t runMode;
            std::int32_t subMode;
            bool bobbinWinder;
            bool maintenance;
        };
        // In run mode 2 the bobbin winder popup depends on the sub mode: 67 allows it, 66 and 99
        // do not, and maintenance stays off in all three. The flags are read after the switch
        // alone, without a start.
        const SCase cases[] = {
            { 2, 66, false, false }, { 2, 99, false, false }, { 2, 67, true, false }, { 0, 0, true, true },
            { 1, 0, true, true }, { 3, 0, true, true }, { 6, 0, true, true }, { 4, 0, false, false },
            { 5, 0, false, false }, { 7, 0, false, false },
            { 7, 0, false, false }, // no sub-application and no switch: still set
        };
        for (const SCase& c : cases) {
            enter(c.runMode, c.subMode);
            runOn(worker, [&] {
                EXPECT_EQ(main->getBobbinWinderModel()->isListening(), c.bobbinWinder) << c.runMode << "," << c.subMode;
                EXPECT_EQ(main->getMaintenanceModel()->isListening(), c.maintenance) << c.runMode << "," << c.subMode;
            });
        }
    }

    TEST_F(UIMRXMainApp, FirstStartPromptsAroundTheRunModeHook)
    {
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(138), new PARI::CVariant("Undefined"))));
        // Replaces the serial number published by the fixture with a parameter that has no value,
        // which is what makes box 14 appear.
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(819), nullptr)));
        enter(2, 0, true);
        EXPECT_EQ(take(), "service init;service run mode 2,0;") << "no prompt in service";
        enter(0, 0, true);
        // The order matters: the language box comes before the serial number box, each within its
        // own pair of key calls, and the run-mode hook follows once both are answered.
        EXPECT_EQ(take(),
            "service deinit;sewing init;sewing keys off;box 11 Initial User Setup;sewing keys on;"
            "sewing keys off;box 14 Enter Serial Number;sewing keys on;sewing run mode 0,0;");
        enter(1, 0, true);
        EXPECT_EQ(take(),
            "sewing deinit;embroidery init;embroidery keys off;box 14 Enter Serial Number;embroidery keys on;"
            "embroidery run mode 1,0;")
            << "the language once per run, the serial number at every start";
        enter(3, 0, true);
        // Entering setup gives no prompt although the serial number still has no value, and
        // embroidery is not deinitialised, unlike at the change from sewing to embroidery.
        EXPECT_EQ(take(), "setup init;setup run mode 3,0;");
        runOn(worker, [&] { main->showCleanThreadCutter(); });
        EXPECT_EQ(take(), "box 16 Clean Thread Cutter;");
    }

    TEST_F(UIMRXMainApp, ADefinedLanguageEndsTheLanguageCheckForTheRun)
    {
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(138), new PARI::CVariant(""))));
        publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(819), new PARI::CVariant(7))));
        enter(0, 0, true);
        EXPECT_EQ(take(), "sewing init;sewing run mode 0,0;");
        // The start of sewing has already found a language and closed the check for the run, so
        // this value comes too late: embroidery starts without box 11. Box 14 stays away because a
        // serial number is present.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(138), new PARI::CVariant("Undefined"))));
        enter(1, 0, true);
        EXPECT_EQ(take(), "sewing deinit;embroidery init;embroidery run mode 1,0;");
    }

    TEST_F(UIMRXMainApp, SystemInitialisedWithAndWithoutAWelcomeText)
    {
        EXPECT_EQ(initialLog, "") << "nothing is initialised before a run mode";
        runOn(worker, [&] { EXPECT_EQ(welcome->getAppStatus(), 1); });
        MACI::CMsgMACSystemInitialized::CMsgMACSystemInitializedSender sender;
        runOn(peer, [&] { sender.send(std::string("TDTSP")); });
        oxf::test::settle();
        runOn(worker, [&] {
            EXPECT_STREQ(welcome->getWelcomeText(), "TDTSP");
            EXPECT_EQ(welcome->getAppStatus(), 1);
            EXPECT_TRUE(initial->take().empty()) << "the welcome screen enters the initial mode";
            // Moved off 1 on purpose, so that reading 1 after the next message proves that this
            // message set it again.
            welcome->setAppStatus(2);
        });
        runOn(peer, [&] { sender.send(std::string()); });
        oxf::test::settle();
        runOn(worker, [&] {
            EXPECT_EQ(welcome->getAppStatus(), 1);
            // With no text to show, the main application itself asks for the initial mode, exactly
            // once; with a text it sent nothing.
            EXPECT_EQ(initial->take(), (std::vector<std::string> { "enter initial" }));
        });
        enter(0, 0, true);
        runOn(worker, [&] {
            // Starting the run mode closes the welcome window: the status becomes kWelcomeClosed
            // and close() is called once.
            EXPECT_EQ(welcome->getAppStatus(), 3);
            EXPECT_EQ(welcome->closed, 1);
        });
    }

    TEST_F(UIMRXMainApp, ContrastIsAPercentageOfTheDefault)
    {
        // The fallback is the parameter's default and the value, if given, overrides it as a
        // temporary value. Passing null for both makes a parameter with nothing to compute from.
        auto contrast = [](PARI::CVariant* value, PARI::CVariant* fallback) {
            auto* parameter = new PARI::CParameter(static_cast<PARI::PARAM_ID>(74), fallback);
            if (value != nullptr)
                parameter->setTempValue(value);
            return PARI::CParameterPtr(parameter);
        };
        struct SCase {
            PARI::CParameterPtr parameter;
            int level;
        };
        // The level is value times 100 divided by default: 30 of 60 gives 50, and 150 of 100 gives
        // 150 without a limit at 100. The rows share one screen, so the third and fourth expect
        // the 150 of the second: no value, or a default of 0 that cannot be divided by, leaves the
        // level alone.
        const SCase cases[] = {
            { contrast(new PARI::CVariant(std::int32_t { 50 }), new PARI::CVariant(std::int32_t { 100 })), 50 },
            { contrast(new PARI::CVariant(std::int32_t { 150 }), new PARI::CVariant(std::int32_t { 100 })), 150 },
            { contrast(nullptr, nullptr), 150 }, // no value: unchanged
            { contrast(new PARI::CVariant(std::int32_t { 80 }), new PARI::CVariant(std::int32_t { 0 })), 150 },
            { contrast(new PARI::CVariant(std::int32_t { 30 }), new PARI::CVariant(std::int32_t { 60 })), 50 },
        };
        for (const SCase& c : cases) {
            publish(c.parameter);
            runOn(worker, [&] { EXPECT_EQ(screen->level, c.level); });
        }
        EXPECT_FALSE(traced("display contrast has default 0")) << "a kept level is no warning";
        // The message about a zero default is written at info level, so it appears only once the
        // area is raised to that level; the level is put back before the check.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        publish(contrast(new PARI::CVariant(std::int32_t { 90 }), new PARI::CVariant(std::int32_t { 0 })));
        UICUtil::getTraceArea().resetLevel();
        EXPECT_TRUE(traced("display contrast has default 0"));
    }

    TEST_F(UIMRXMainApp, TheFontProviderLivesFromSetUpToTerminate)
    {
        runOn(worker, [&] {
            EXPECT_NE(main->getFontProvider(), nullptr);
            EXPECT_EQ(UIF::IUIFFontProvider::getInstalled(), main->getFontProvider());
        });
        main->deinitialize(token());
        oxf::test::settle();
        main->terminate();
        // Set as soon as terminate has been requested, so that the clean-up does not repeat it.
        terminated = true;
        oxf::test::settle();
        runOn(worker, [&] { EXPECT_EQ(UIF::IUIFFontProvider::getInstalled(), nullptr); });
    }

    TEST_F(UIMRXMainApp, TheTreeHoldsItsSystemPartsAndBindsTheKnobsAndKeys)
    {
        std::int32_t width = 0, height = 0;
        UUII::IUUIWindowManager::getProcessScreenSize(width, height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 480);
        runOn(worker, [&] {
            EXPECT_NE(main->getExceptionsWindow(), nullptr);
            EXPECT_NE(main->getMaintenanceWindow(), nullptr);
            EXPECT_NE(main->getBobbinWinderWindow(), nullptr);
            EXPECT_EQ(main->getClockWindow(), reinterpret_cast<CUIClock::IUIWinClock*>(main->getAlarmClockWindow()));
            EXPECT_EQ(UICUtil::CUIClock::getInstance(), main->getClock()) << "the clock is made, not as a child";
            ASSERT_NE(main->getEncoderMapping(), nullptr);
            auto* map = static_cast<UICUtil::CUIManualIncrementEncoder::CMIEMapAction*>(main->getEncoderMapping());
            EXPECT_EQ(map->findEncoder(1), main->getEncoder(1)) << "registered at initialisation";
            EXPECT_EQ(map->findEncoder(2), main->getEncoder(2));
            EXPECT_NE(main->getExceptionsModel()->getConfirmAction(), nullptr) << "the children were set up";
            EXPECT_EQ(main->getKeyFunctions()->getActionCount(), 2u) << "key functions 39 and 41";
            // Walks the sub modes 0 to 215 so that an extra flag is noticed as well as an absent
            // one. The window's flags are offset by 10: sub mode 172 is read at 182.
            for (std::int32_t subMode = 0; subMode < 216; ++subMode) {
                const bool own = subMode == 172 || subMode == 185 || subMode == 177 || subMode == 121;
                EXPECT_EQ(main->getSystemModeWindow()->getModeFlag(subMode + 10), own) << subMode;
            }
        });
        main->deinitialize(token());
        oxf::test::settle();
        runOn(worker, [&] {
            // The map itself still exists between deinitialisation and termination; just its two
            // encoder entries are gone.
            auto* map = static_cast<UICUtil::CUIManualIncrementEncoder::CMIEMapAction*>(main->getEncoderMapping());
            EXPECT_EQ(map->findEncoder(1), nullptr) << "unregistered at de-initialisation";
            EXPECT_EQ(map->findEncoder(2), nullptr);
            // Showing a box now is the fault of the caller, answered 1.
            UICUtil::IUIWinMsgBox::uninstallFactory();
            EXPECT_EQ(UICUtil::IUIWinMsgBox::showMsgBox(0, "late", PARI::CParameterPtr(), nullptr, ""), 1);
        });
        // Showing a box without a factory records one assertion. A count of exactly 1 also shows
        // that the deinitialisation before it recorded none.
        EXPECT_EQ(takeAssertions().size(), 1u);
        main->terminate();
        terminated = true;
        oxf::test::settle();
        runOn(worker, [&] {
            EXPECT_EQ(main->getClock(), nullptr) << "deleted at termination";
            EXPECT_EQ(UICUtil::CUIClock::getInstance(), nullptr);
            EXPECT_EQ(main->getExceptionsWindow(), nullptr);
            EXPECT_EQ(main->getFontProvider(), nullptr);
        });
    }

    TEST_F(UIMRXMainApp, TheWelcomeTextChoosesKeyFunction39)
    {
        // The texts go back and forth so that the binding of key 39 is replaced in both
        // directions. With key 41 the count must stay 2: 3 would mean the old binding was kept, 1
        // that no new one was made.
        for (const char* text : { "TDTSP", "Hello", "TDTSP", "" }) {
            publish(PARI::CParameterPtr(
                new PARI::CParameter(static_cast<PARI::PARAM_ID>(259), new PARI::CVariant(std::string(text)))));
            runOn(worker, [&] {
                EXPECT_EQ(main->getKeyFunctions()->getActionCount(), 2u) << "39 has one binding after " << text;
            });
        }
    }

    TEST_F(UIMRXMainApp, AFailingSubApplicationLeavesEveryChildWithoutSetUp)
    {
        main->deinitialize(token());
        oxf::test::settle();
        main->terminate();
        oxf::test::settle();
        runOn(worker, [&] {
            // The first main application is deleted before the second is built. Assigning the new
            // one directly would construct it while the old one still exists, and both would share
            // process-wide instances such as the clock.
            main.reset();
            main = std::make_unique<CUIMainApp>(worker.thread.get());
        });
        oxf::test::settle();
        // Replaces just the service creator; the other four are still those of the fixture and
        // serve the second create() too.
        CUIMainApp::registerSubAppCreator(CUIMainApp::eService, [this](CUIMainApp& app) {
            auto* sub = new CSubApp(app.OMReactive::getThread(), log, "service");
            sub->failSetUp = true;
            return sub;
        });
        runOn(worker, [&] {
            EXPECT_FALSE(main->create());
            // The confirm action exists once the children are set up, as the test of the tree
            // shows, so a null here proves that their set-up was held back.
            EXPECT_EQ(main->getExceptionsModel()->getConfirmAction(), nullptr) << "no child was set up";
            for (int i :
                { CUIMainApp::eSewing, CUIMainApp::eStitchRegulator, CUIMainApp::eSetup, CUIMainApp::eEmbroidery })
                EXPECT_EQ(static_cast<CSubApp*>(main->getSubAppSlot(static_cast<CUIMainApp::ESubApp>(i)))->setUps, 1)
                    << kNames[i] << ": every sub-application is set up, also after the failing one";
            // The second main application is started and initialised although create() failed, so
            // that the fixture can end it with the usual deinitialize and terminate; the
            // terminated flag is left false for that reason.
            ASSERT_TRUE(main->startBehavior(worker.thread.get()));
        });
        main->initialize(token());
        oxf::test::settle();
    }

    // Counts the completions of a step.
    class CDone : public UICI::IUIConfirmationCB {
    public:
        void onUIConfirmDone() override { ++done; }
        void onUIConfirmFailed() override {}
        // Atomic because the completion may be reported on the UI thread while the test thread
        // reads the count.
        std::atomic<int> done { 0 };
    };

    TEST_F(UIMRXMainApp, AStopWhileTheApplicationInitialisesDeinitialisesWhatItInitialised)
    {
        main->deinitialize(token());
        oxf::test::settle();
        // The system's stop comes while the application initialises: its
        // parts, initialised meanwhile, are deinitialised, so that their
        // terminate ends them, and the stop goes on.
        CDone stop;
        // No settle between these two requests: the stop has to arrive before the initialisation
        // is finished. The fixture had already initialised the application, so it is first taken
        // back to the uninitialised state above.
        main->initialize(token());
        main->deinitialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &stop));
        oxf::test::settle();
        // Exactly one completion: 0 would mean the stop was lost during the initialisation, 2 that
        // it was confirmed twice.
        EXPECT_EQ(stop.done.load(), 1);
        runOn(worker, [&] {
            EXPECT_TRUE(main->isUninitialized());
            EXPECT_TRUE(main->getExceptionsModel()->isUninitialized());
        });
    }

    // ---- the manager

    class CStep : public SYMI::IManagerCB {
    public:
        // Appends instead of counting, so one result string shows both how many steps were
        // answered and whether any of them ended as a fatal error.
        void onDone() override { result += "done;"; }
        void onFatalError() override { result += "fatal;"; }
        std::string result;
    };

    class UIMRXManager : public PARI::test::CParameterMessagesTest {
    protected:
        // Outlives the thread manager, which it never registered with.
        CUICMGR manager;
    };

    TEST_F(UIMRXManager, WithoutAMainApplicationTheStepsAreConfirmed)
    {
        EXPECT_EQ(manager.getName(), "UIC");
        EXPECT_EQ(manager.getOwnerId(), 30);
        EXPECT_TRUE(manager.wantsWinThread());
        EXPECT_EQ(manager.getMainApp(), nullptr);
        CStep step;
        // Each step is confirmed inside its own call, since the result is compared without a
        // settle. A manager with no main application therefore does not hold up the system's
        // start, mode change or termination.
        manager.doInitialize(new SYMI::CConfirmationToken(&step));
        manager.doPrepareModeChange(new SYMI::CConfirmationToken(&step));
        manager.doEnterAnyRunMode(SYMI::ERunModes(0), SYMI::ESYMISubModes(0), new SYMI::CConfirmationToken(&step));
        manager.doPrepareTerminate(new SYMI::CConfirmationToken(&step));
        EXPECT_EQ(step.result, "done;done;done;done;");
    }

    TEST_F(UIMRXManager, AFatalErrorOfTheSystemIsReportedAndTheUIRunsOn)
    {
        std::unique_ptr<CRecorder<EXMI::CMsgEXMThrowException>> exceptions;
        // The recorder is made and later deleted on the peer thread, so the pointer is declared
        // outside both calls.
        runOn(peer, [&] {
            exceptions = std::make_unique<CRecorder<EXMI::CMsgEXMThrowException>>([](const auto& m) {
                return std::to_string(m.getID()) + " " + std::to_string(m.getSeverity()) + " " + m.getInfo();
            });
        });
        manager.onSystemFatalError();
        oxf::test::settle();
        // The expected text is identifier, severity and info: identifier -1, severity 2, then the
        // message for the user. One entry means the error is reported once.
        EXPECT_EQ(exceptions->take(), (std::vector<std::string> { "-1 2 Error! Please restart machine." }));
        runOn(peer, [&] { exceptions.reset(); });
    }

} // namespace
} // namespace UIMRX
