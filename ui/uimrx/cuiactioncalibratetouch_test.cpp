/*
 * Drives the touch calibration action through its life cycle and checks what it asks of the touch
 * control, the knobs and the message receivers. A test calls make once to build the action on the
 * UI thread, then fire to press it, and point and verdict to report from the peer thread as the
 * touch control would. The touch control's log, the knobs' log and the message log are emptied as
 * they are read, so an expectation covers only what happened since the last reading. TearDown ends
 * the action before it frees the screen, knobs and parameters that the action uses.
 */
#include "ui/uimrx/cuiactioncalibratetouch.h"

#include "machine/pdci/itouchcontrol.h"
#include "machine/pdci/itouchcontrolmgr.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "peg/PegMessageWindow.h"
#include "platform/testing/Screenshot.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uimrx/uimrxevents.h"
#include "ui/uimrx/uimrxtrace.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The touch control of the tests: writes down what it is asked.
    class CRecordingTouchControl : public PDCI::ITouchControl, public PDCI::ITouchControlMGR {
    public:
        void calculateCalibration() override { add("calculate"); }
        void startCalibration(PDCI::ITouchCalibrationCB* callback) override
        {
            // A null callback gives a different word, so an expectation of plain "start" also
            // proves that a callback was passed.
            add(callback != nullptr ? "start" : "start without callback");
        }
        void setCalibrationPoint(std::int32_t x, std::int32_t y) override
        {
            add("point " + std::to_string(x) + "," + std::to_string(y));
        }
        // One object is both the manager and the control, so registering it in make is all the
        // action needs to reach this log.
        PDCI::ITouchControl* getTouchControl() override { return this; }
        Texts take()
        {
            std::lock_guard<std::mutex> guard(mLock);
            // The exchange leaves an empty log behind, so calls are seen by one take and not again
            // by the next.
            return std::exchange(mLog, {});
        }

    private:
        void add(std::string text)
        {
            // Calls arrive from the action's thread while take runs on the test's, so both sides
            // hold the lock.
            std::lock_guard<std::mutex> guard(mLock);
            mLog.push_back(std::move(text));
        }
        std::mutex mLock;
        Texts mLog;
    };

    // The machine screen the window manager hands out.
    class CScreenWindows : public UUII::IUUIWindowManager {
    public:
        const char* getTitle() override { return "test"; }
        void getScreenSize(std::int32_t& width, std::int32_t& height) override
        {
            width = 800;
            height = 480;
        }
        PegThing* getRootThing() override { return screen; }
        PegThing* getSecondRootThing() override { return nullptr; }
        // Set by make and deleted by TearDown, both on the UI thread; null before and after. The
        // calibration window becomes its child, so the action has to end before this goes.
        PegThing* screen = nullptr;
    };

    // The least UI manager that lets the window manager be reached: SetUp makes it the instance
    // and gives it the windows object. Its life-cycle steps do nothing and report success.
    class CUIManager : public UUII::IUUIMGR {
    public:
        UUII::CUUIWinThread* getWinThread() override { return nullptr; }
        int getDefaultPriority() const override { return 0; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
    };

    // The fixture keeps two threads apart: the action, knobs, parameters and widgets are handled
    // on the UI thread through onUi, the message receivers live on the peer thread, from which the
    // calibration reports are sent as well.
    class UIMRXCalibrateTouch : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            // The base is set up first and torn down last, as the threads and the log used below
            // belong to it.
            CServiceModelFixture::SetUp();
            UUII::IUUIMGR::setInstance(&ui);
            ui.setWindowManager(&windows);
            // The receivers are made on the peer thread and destroyed there again in TearDown. All
            // three write into the same log, so one comparison checks the order of a change, a
            // save and a mode entry as well as their presence.
            runOn(peer, [this] {
                mSaves = std::make_unique<TLog<PARI::CMsgPARSaveParameterSettings>>(
                    log, [](const PARI::CMsgPARSaveParameterSettings&) { return "save settings"; });
                mInitial = std::make_unique<TLog<MACI::CMsgMACEnterInitialMode>>(
                    log, [](const MACI::CMsgMACEnterInitialMode&) { return "enter initial mode"; });
                mChanges = std::make_unique<MachineTest::CReceiverLog<
                    PARI::CParameterMsgReceiver<PARI::CMsgPARChangeParameter>, PARI::CMsgPARChangeParameter>>(
                    log, [](const PARI::CMsgPARChangeParameter& m) {
                        const PARI::CParameterPtr p = m.getParameter();
                        // Gives a text such as "change 273=1 ": the id, then the value's text,
                        // whose trailing blank comes from valueText and must stand in the
                        // expectations.
                        return "change " + std::to_string(p->getId()) + "=" + PARI::test::valueText(p.get());
                    });
                mChanges->listenToParameter(CUIActionCalibrateTouch::kCalibrationDone, true);
            });
            onUi([this] {
                knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
                parameters = std::make_unique<UICI::CUIParameters>();
            });
        }
        void TearDown() override
        {
            // The action ends in a step of its own. The next step drains the queue before freeing
            // anything, so what the end has posted is handled while the knobs, parameters and
            // screen still exist.
            onUi([this] {
                // Null when the test made no action or has ended it itself.
                if (action != nullptr)
                    action->terminate();
                action = nullptr;
            });
            onUi([this] {
                drain();
                parameters.reset();
                knobs.reset();
                delete windows.screen;
                windows.screen = nullptr;
            });
            runOn(peer, [this] {
                mSaves.reset();
                mInitial.reset();
                mChanges.reset();
            });
            PDCI::ITouchControlMGR::clearInstance(&control);
            ui.setWindowManager(nullptr);
            UUII::IUUIMGR::clearInstance(&ui);
            CServiceModelFixture::TearDown();
        }
        // The action through its life-cycle steps; with or without a touch
        // control, over a machine screen of the rectangle.
        void make(bool withControl = true, PegRect area = PegRect(0, 0, 799, 479))
        {
            // Must come before resolveRelations, the step that looks the control up and warns when
            // there is none.
            if (withControl)
                PDCI::ITouchControlMGR::registerInstance(&control);
            onUi([&] {
                // The rectangle's edges are inclusive: the default 0,0,799,479 covers the 800 by
                // 480 pixels that getScreenSize reports.
                windows.screen = new PegWindow(area);
                root->addChild(windows.screen, false);
                action = new CUIActionCalibrateTouch(worker.thread.get());
                action->setParamAdapters(parameters.get());
                action->setEncoderMap(knobs.get());
                // The three steps run in the order create, resolveRelations, startBehavior, and
                // only after the parameters and the knob map were handed over. A refused step is
                // reported, but the next ones still run.
                EXPECT_TRUE(action->create());
                EXPECT_TRUE(action->resolveRelations());
                EXPECT_TRUE(action->startBehavior(worker.thread.get()));
            });
        }
        void fire()
        {
            onUi([this] { action->doAction(UICI::CUIConfirmationTokenPtr()); });
        }
        // The touch control's reports come from its own thread.
        void point(bool good)
        {
            runOn(peer, [this, good] { action->onCalibrationPointDone(good); });
        }
        void verdict(bool good)
        {
            runOn(peer, [this, good] { action->onCalibrationDone(good); });
        }
        int pointNow()
        {
            int now = -1;
            // Writes a local by reference, which works because onUi returns only once the lambda
            // has run.
            onUi([&] { now = action->getPoint(); });
            return now;
        }
        bool windowShown()
        {
            bool shown = false;
            // A window that exists but has been taken off its parent counts as not shown.
            onUi([&] { shown = action->getCalibrateWindow() != nullptr && action->getCalibrateWindow()->parent() != nullptr; });
            return shown;
        }
        Texts knobLog()
        {
            Texts out;
            onUi([&] { out = std::exchange(knobs->log, {}); });
            return out;
        }
        // Closes each failure box as the user would, writing it down.
        void answerBoxes(std::function<void()> whileShown = {})
        {
            onUi([this, whileShown] {
                // The wait function is called when the queue has run empty, also inside a box's
                // own modal loop, which is where a box can be found and answered. It holds a copy
                // of whileShown, since it is used long after answerBoxes has returned.
                queue->setWaitFunction([this, whileShown] {
                    for (PegThing* child = root->first(); child != nullptr; child = child->next()) {
                        auto* box = dynamic_cast<PegMessageWindow*>(child);
                        if (box == nullptr || !box->isExecuting())
                            continue;
                        // Title and text are noted before the close is queued, while the box
                        // surely exists.
                        boxes.push_back(box->getTitle() + ": " + box->getText());
                        // Runs on the UI thread inside the wait, so the callback calls the action
                        // directly and not through onUi.
                        if (whileShown)
                            whileShown();
                        // Queued, not carried out here, so that the box's own loop receives it.
                        // The return leaves a second open box to the next wait.
                        queue->push(PegMessage(PegMessage::close, box));
                        return;
                    }
                    // With no box open, the exit message gives the waiting queue something to
                    // return with.
                    queue->push(PegMessage(PegMessage::exit, root));
                });
            });
        }

        CUIManager ui;
        CScreenWindows windows;
        CRecordingTouchControl control;
        std::unique_ptr<test::CKnobApp> knobs;
        std::unique_ptr<UICI::CUIParameters> parameters;
        CUIActionCalibrateTouch* action = nullptr;
        Texts boxes;

    private:
        std::unique_ptr<TLog<PARI::CMsgPARSaveParameterSettings>> mSaves;
        std::unique_ptr<TLog<MACI::CMsgMACEnterInitialMode>> mInitial;
        std::unique_ptr<MachineTest::CReceiverLog<PARI::CParameterMsgReceiver<PARI::CMsgPARChangeParameter>,
            PARI::CMsgPARChangeParameter>>
            mChanges;
    };

    // The targets lie 40 pixels inside the edges: left and top, then right at half height, then
    // bottom at half width, with halves rounded down. For 100,50,899,529 that is 140,90, then 859
    // and (50 + 529) / 2 = 289, then (100 + 899) / 2 = 499 and 489.
    TEST(UIMRXCalibrateTouchTargets, TheTargetsSitInsideTheScreenRectangle)
    {
        using T = CUIActionCalibrateTouch::STarget;
        const struct {
            PegRect screen;
            T targets[3];
        } cases[] = {
            { PegRect(0, 0, 799, 479), { { 40, 40 }, { 759, 239 }, { 399, 439 } } },
            { PegRect(100, 50, 899, 529), { { 140, 90 }, { 859, 289 }, { 499, 489 } } },
            // The machine screen inside the simulator's panel.
            { PegRect(138, 8, 937, 487), { { 178, 48 }, { 897, 247 }, { 537, 447 } } },
        };
        for (const auto& c : cases) {
            T targets[3];
            CUIActionCalibrateTouch::computeTargets(c.screen, targets);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(targets[i], c.targets[i]) << c.screen.left << "," << c.screen.top << " point " << i + 1;
        }
    }

    // Pins the numbers themselves, so that renumbering an event is noticed.
    TEST(UIMRXCalibrateTouchEvents, EachEventHasItsId)
    {
        EXPECT_EQ(evUICTerminate().getId(), 15001);
        EXPECT_EQ(evUICPerformAction().getId(), 15002);
        EXPECT_EQ(evUICCalibratePointDone().getId(), 15003);
        EXPECT_EQ(evUICCalibratePointFailed().getId(), 15004);
        EXPECT_EQ(evUICCalibrateDone().getId(), 15005);
        EXPECT_EQ(evUICCalibrateFailed().getId(), 15006);
    }

    TEST_F(UIMRXCalibrateTouch, ACalibrationLeadsThroughThreePointsAndGivesTheScreenBack)
    {
        // A screen away from the origin shows that targets and cross are given in screen
        // coordinates: the first is 100 + 40, 50 + 40 and not 40,40.
        make(true, PegRect(100, 50, 899, 529));
        fire();
        EXPECT_EQ(control.take(), (Texts { "start", "point 140,90" }));
        EXPECT_EQ(knobLog(), (Texts { "push 1 on 74 500/0", "push 2 on 75 500/0" }));
        EXPECT_TRUE(windowShown());
        onUi([&] {
            CUIActionCalibrateTouch::CCalibrateWindow* window = action->getCalibrateWindow();
            EXPECT_EQ(window->outerRect(), PegRect(100, 50, 899, 529));
            EXPECT_EQ(window->crossX, 140);
            EXPECT_EQ(window->crossY, 90);
        });
        fire();
        verdict(true);
        EXPECT_EQ(pointNow(), 1) << "firing again or a verdict in a point state does nothing";
        point(true);
        EXPECT_EQ(control.take(), (Texts { "point 859,289" }));
        point(false);
        EXPECT_EQ(control.take(), (Texts { "point 859,289" })) << "a failed point shows its target again";
        EXPECT_EQ(pointNow(), 2);
        point(true);
        EXPECT_EQ(control.take(), (Texts { "point 499,489" }));
        point(true);
        EXPECT_EQ(control.take(), (Texts { "calculate" }));
        // After the third good point the action has asked for the calculation and waits for the
        // verdict. Another point report or a press is dropped there, which the empty control log
        // below confirms.
        point(true);
        fire();
        onUi([&] { EXPECT_TRUE(action->isWaitingForConfirmation()); });
        EXPECT_TRUE(control.take().empty());
        verdict(true);
        onUi([&] { EXPECT_TRUE(action->isIdle()); });
        EXPECT_FALSE(windowShown());
        // Each pop names the push it takes back, so these texts prove that both of the action's
        // own mappings are gone.
        EXPECT_EQ(knobLog(), (Texts { "pop 1 of push 1 on 74 500/0", "pop 2 of push 2 on 75 500/0" }));
        EXPECT_EQ(log.take(), Texts {}) << "a calibration from a button writes nothing";
        EXPECT_TRUE(boxes.empty());
    }

    TEST_F(UIMRXCalibrateTouch, StartedForTheCalibrationModeASuccessIsRecordedOnce)
    {
        make();
        auto runThrough = [this](bool good) {
            fire();
            for (int i = 0; i < 3; ++i)
                point(true);
            verdict(good);
        };
        // The request holds for one calibration: the first run uses it up, and the second run
        // below writes nothing.
        onUi([&] { action->setEnterInitialModeWhenDone(); });
        runThrough(true);
        // The order counts: the parameter is changed before the save is asked for, and the mode is
        // entered last.
        EXPECT_EQ(log.take(), (Texts { "change 273=1 ", "save settings", "enter initial mode" }));
        runThrough(true);
        EXPECT_EQ(log.take(), Texts {}) << "a later calibration from a button";
        control.take();
    }

    TEST_F(UIMRXCalibrateTouch, AFailedVerdictShowsTheBoxAndWritesNothing)
    {
        make();
        onUi([&] { action->setEnterInitialModeWhenDone(); });
        // A press while the box is up acts once the step has ended.
        answerBoxes([this] { action->doAction(UICI::CUIConfirmationTokenPtr()); });
        fire();
        for (int i = 0; i < 3; ++i)
            point(true);
        // Drops the start, points and calculation of the first run, so that the take further down
        // holds only what the press during the box brought.
        control.take();
        verdict(false);
        EXPECT_EQ(boxes, (Texts { "Touch Calibration: Calibration failed!" }));
        // A failure still enters the initial mode, but neither the parameter change nor the save
        // goes out.
        EXPECT_EQ(log.take(), (Texts { "enter initial mode" }));
        EXPECT_EQ(knobLog(),
            (Texts { "push 1 on 74 500/0", "push 2 on 75 500/0", "pop 1 of push 1 on 74 500/0",
                "pop 2 of push 2 on 75 500/0", "push 1 on 74 500/0", "push 2 on 75 500/0" }))
            << "popped whatever the verdict, before the next calibration pushes";
        EXPECT_EQ(control.take(), (Texts { "start", "point 40,40" })) << "the press of the box's time";
        // The new calibration is left at its first point; TearDown ends it there.
        EXPECT_EQ(pointNow(), 1);
    }

    TEST_F(UIMRXCalibrateTouch, EndedMidCalibrationTheWindowAndTheKnobsGo)
    {
        make();
        fire();
        point(true);
        EXPECT_EQ(pointNow(), 2);
        knobLog();
        // The pointer is cleared with the end, so TearDown does not terminate the action a second
        // time.
        onUi([&] {
            action->terminate();
            action = nullptr;
        });
        EXPECT_EQ(knobLog(), (Texts { "pop 1 of push 1 on 74 500/0", "pop 2 of push 2 on 75 500/0" }));
        onUi([&] { EXPECT_EQ(windows.screen->first(), nullptr) << "the calibration window is gone"; });
    }

    TEST_F(UIMRXCalibrateTouch, WithoutATouchControlOnlyTheCalibrationModeIsAnswered)
    {
        make(false);
        EXPECT_TRUE(traced("CUIActionCalibrateTouch: no TouchControl available!"));
        fire();
        EXPECT_FALSE(windowShown());
        EXPECT_TRUE(knobLog().empty());
        EXPECT_EQ(log.take(), Texts {});
        onUi([&] { action->setEnterInitialModeWhenDone(); });
        // With no control there is nothing to calibrate, so the press asks for the initial mode at
        // once and uses up the request.
        fire();
        EXPECT_EQ(log.take(), (Texts { "enter initial mode" }));
        onUi([&] { EXPECT_FALSE(action->getEnterInitialModeWhenDone()); });
        // A missing control is traced as a warning and raises no assertion.
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(UIMRXCalibrateTouch, TheMissingTouchControlIsWarnedInTheMainModulesAreaWhenItAdmitsWarnings)
    {
        // The shared models' area admitting warnings says nothing here.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceWarning);
        // Level error in this module's area shuts the warning out, although the shared area would
        // admit it.
        getTraceArea().setLevel(TCSI::eTraceError);
        make(false);
        EXPECT_FALSE(traced("CUIActionCalibrateTouch: no TouchControl available!"));
        getTraceArea().resetLevel();
        // Repeats the step that warns; only the area's level has changed since make, so the level
        // decides whether the text appears.
        onUi([&] { EXPECT_TRUE(action->resolveRelations()); });
        EXPECT_TRUE(traced("CUIActionCalibrateTouch: no TouchControl available!"));
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXCalibrateTouch, AnEndItsQueueRefusesIsReportedAndTheActionStillGoes)
    {
        // A queue of one place, held by a press that was not handled yet.
        OMThread busy("busy", 0, OXF::defaultStackSize, 1);
        onUi([&] {
            auto* held = new CUIActionCalibrateTouch(&busy);
            EXPECT_TRUE(held->startBehavior(&busy));
            held->addRef();
            // The press takes the queue's single place, so the end that the last release asks for
            // finds none.
            held->doAction(UICI::CUIConfirmationTokenPtr());
            // Shows that the press itself was accepted, which leaves the one assertion counted
            // below to the refused end.
            EXPECT_TRUE(takeAssertions().empty());
            held->release();
        });
        EXPECT_EQ(takeAssertions().size(), 1U) << "the refused end is a fault";
    }

    TEST_F(UIMRXCalibrateTouch, FrameOfTheFirstPoint)
    {
        make();
        fire();
        onUi([&] {
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "touch_calibration_point1", ZEL_UIMRX_REFERENCE_DIR));
        });
    }

    // The first target is 40,40, so the lines run from 10 to 70, 30 pixels either way. The
    // square's corner lies 6 pixels out at 34,34 with an outline one pixel wide, and the pen's tip
    // 8 pixels right of and below the centre. The white pixels just beyond pin these sizes
    // exactly.
    TEST_F(UIMRXCalibrateTouch, TheWindowDrawsTheCrossTheSquareAndThePen)
    {
        make();
        fire();
        onUi([&] {
            paint();
            EXPECT_EQ(pixel(40, 40), 0x000000u) << "the centre";
            EXPECT_EQ(pixel(10, 40), 0x000000u) << "the left end of the line";
            EXPECT_EQ(pixel(9, 40), 0xFFFFFFu);
            EXPECT_EQ(pixel(40, 70), 0x000000u) << "the lower end";
            EXPECT_EQ(pixel(40, 71), 0xFFFFFFu);
            EXPECT_EQ(pixel(34, 34), 0x000000u) << "the square's corner";
            EXPECT_EQ(pixel(35, 35), 0xFFFFFFu);
            EXPECT_EQ(pixel(48, 48), 0x000000u) << "the pen's tip";
            EXPECT_EQ(pixel(700, 400), 0xFFFFFFu) << "white elsewhere";
        });
    }

} // namespace
} // namespace UIMRX
