/*
 * Runs the touch calibration as a state chart whose events come from doAction(), from the touch
 * control's callbacks and from the loss of the last reference. Leaving idle binds two knobs, fixes
 * three targets, starts the control and opens the window; entering a point state then shows its
 * cross and sends its target. After the third point the control calculates, and its verdict leads
 * through endTouchCalibration() back to idle. Window and knob bindings are held from
 * beginTouchCalibration() until releaseScreen(), which each way out passes through.
 */
#include "ui/uimrx/cuiactioncalibratetouch.h"

#include "machine/pdci/itouchcontrol.h"
#include "machine/pdci/itouchcontrolmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "peg/PegBitmap.h"
#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegMessageWindow.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegScreen.h"
#include "trace/tcsi/tcsiassert.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uimrx/uimrxbinding.h"
#include "ui/uimrx/uimrxevents.h"
#include "ui/uimrx/uimrxtrace.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <array>
#include <utility>

namespace UIMRX {

namespace {

    constexpr std::uint32_t kBlack = 0x000000u;
    constexpr std::uint32_t kWhite = 0xFFFFFFu;
    // An index into the palette, not a colour: the last of its 256 entries.
    constexpr std::uint8_t kClear = 255;

    // The pen, its tip in the upper-left corner pointing back at the cross.
    constexpr std::array<const char*, 22> kPenRows = {
        "###...................",
        "#..##.................",
        "#....#................",
        ".#..#.#...............",
        ".#.#...#..............",
        "..#.....#.............",
        "...#.....#............",
        "....#.....#...........",
        ".....#.....#..........",
        "......#.....#.........",
        ".......#.....#........",
        "........#.....#.......",
        ".........#.....#......",
        "..........#.....#.....",
        "...........#.....#....",
        "............#.....#...",
        ".............#.....#..",
        "..............#.....#.",
        "...............#...#..",
        "................#.#...",
        ".................#....",
        "......................",
    };

    // The built-in pen icon: 8-bit palette, index 255 transparent, made once.
    const PegBitmap* penIcon()
    {
        // Made on the first call. If creation fails, the null is kept too, and draw() leaves out
        // the icon from then on.
        static PegBitmap* icon = [] {
            // Static because the bitmap keeps a pointer to it for as long as the icon exists.
            static std::uint32_t palette[256] = {};
            palette[0] = kBlack;
            palette[kClear] = kWhite;
            PegBitmap* made = PegBitmap::create(8, 22, 22, PegBitmap::Storage::heap);
            if (made == nullptr)
                return made;
            made->palette = palette;
            made->flags = PegBitmap::flagPalette | PegBitmap::flagTransparent;
            made->transparentColor = kClear;
            // Turns the text into palette indexes, so the row "#..##" begins 0, 255, 255, 0, 0.
            // The loops and the bitmap size must match kPenRows, 22 rows of 22 characters.
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    made->row(y)[x] = kPenRows[static_cast<std::size_t>(y)][x] == '#' ? 0 : kClear;
            return made;
        }();
        return icon;
    }

    // The machine screen's thing: the window manager's root.
    PegThing* screenThing()
    {
        // Null when the manager, its window manager or the root is missing; callers have to check.
        UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
        UUII::IUUIWindowManager* windows = manager != nullptr ? manager->getWindowManager() : nullptr;
        return windows != nullptr ? windows->getRootThing() : nullptr;
    }

} // namespace

using CAction = CUIActionCalibrateTouch;

// ROOT { initialized { idle (initial),
//                      calibrate (history) { point1 (initial), point2, point3 },
//                      waitForConfirmation } }
struct CAction::Chart : OMChart<CAction, Chart> {
    using OMChart::OMChart;

    class CUIActionCalibrateTouch_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CUIActionCalibrateTouch_initialized : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The inner states do not consume this event, so it is handled here whether the chart
            // is idle, at a point or waiting.
            if (ev.getId() == evUICTerminate::kId) {
                // Ended mid-calibration: the screen and the knobs are given back.
                o().releaseScreen();
                return terminate();
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIActionCalibrateTouch_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evUICPerformAction::kId)
                return OMTakeResult::NotConsumed;
            // The action has to be done before point1 is entered, as enterPoint() needs the window
            // and the targets that it sets up.
            if (o().touchControl != nullptr)
                return go(chart().calibrate, [this] { o().beginTouchCalibration(); });
            // Without a touch control the machine controller would wait for
            // the initial-mode request for ever.
            if (o().enterInitialModeWhenDone) {
                // Cleared first, so that the request goes out once however often the action is
                // performed.
                o().enterInitialModeWhenDone = false;
                o().MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender::send();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CUIActionCalibrateTouch_calibrate : public Composite {
    public:
        CUIActionCalibrateTouch_calibrate(Chart& chart, OMState& parent)
            : Composite(chart, parent)
        {
            // Remembers the last active point, which the handler below returns to: a failure at
            // point 2 enters point 2 again, and its entry action repeats the cross and the target.
            setKeepsHistory(true);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A failed point shows and sends its target again.
            if (ev.getId() == evUICCalibratePointFailed::kId)
                return goHistory(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    // One point: its entry shows and sends its target; a good point beeps
    // and moves on.
    class CUIActionCalibrateTouch_point : public Leaf {
    public:
        CUIActionCalibrateTouch_point(Chart& chart, OMState& parent, int point, OMInitialMark initial = {})
            : Leaf(chart, parent, initial)
            , mPoint(point)
        {
        }
        void entryAction() override { o().enterPoint(mPoint); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evUICCalibratePointDone::kId)
                return OMTakeResult::NotConsumed;
            if (mPoint == 1)
                return go(chart().point2, [] { UICUtil::playBeepType(0); });
            if (mPoint == 2)
                return go(chart().point3, [] { UICUtil::playBeepType(0); });
            // The third point asks for the result instead of another target. The verdict comes
            // back as a posted event, so even a control that answers inside calculateCalibration()
            // is heard after waitForConfirmation has been entered.
            return go(chart().waitForConfirmation, [this] {
                UICUtil::playBeepType(0);
                if (o().touchControl != nullptr)
                    o().touchControl->calculateCalibration();
            });
        }
        int getPointNumber() const { return mPoint; }

    private:
        int mPoint;
    };

    class CUIActionCalibrateTouch_waitForConfirmation : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The verdict is taken in this state alone; during a point it passes unconsumed. Both
            // outcomes lead to idle, from where a new calibration can start.
            if (ev.getId() == evUICCalibrateFailed::kId)
                return go(chart().idle, [this] { o().endTouchCalibration(false); });
            if (ev.getId() == evUICCalibrateDone::kId)
                return go(chart().idle, [this] { o().endTouchCalibration(true); });
            return OMTakeResult::NotConsumed;
        }
    };

    using CUIActionCalibrateTouch_point1 = CUIActionCalibrateTouch_point;
    using CUIActionCalibrateTouch_point2 = CUIActionCalibrateTouch_point;
    using CUIActionCalibrateTouch_point3 = CUIActionCalibrateTouch_point;

    // Members are constructed in the order they are declared, and a state is given its parent by
    // reference, so a parent has to stand before its children.
    CUIActionCalibrateTouch_ROOT root { *this };
    CUIActionCalibrateTouch_initialized initialized { *this, root, OMInitial };
    CUIActionCalibrateTouch_idle idle { *this, initialized, OMInitial };
    CUIActionCalibrateTouch_calibrate calibrate { *this, initialized };
    CUIActionCalibrateTouch_point1 point1 { *this, calibrate, 1, OMInitial };
    CUIActionCalibrateTouch_point2 point2 { *this, calibrate, 2 };
    CUIActionCalibrateTouch_point3 point3 { *this, calibrate, 3 };
    CUIActionCalibrateTouch_waitForConfirmation waitForConfirmation { *this, initialized };
};

// The window.

CAction::CCalibrateWindow::CCalibrateWindow(const PegRect& rect)
    : PegWindow(rect, PegWindow::styleNoFrame)
{
    setColor(colorFill, kWhite);
}

CAction::CCalibrateWindow::~CCalibrateWindow() = default;

void CAction::CCalibrateWindow::draw()
{
    PegScreen* s = screen();
    if (s == nullptr || !isShown())
        return;
    // Only the low 16 bits place the cross.
    const int x = static_cast<std::int16_t>(crossX & 0xFFFF);
    const int y = static_cast<std::int16_t>(crossY & 0xFFFF);
    const PegColor black(kBlack, kBlack, PegColor::noFill);
    s->beginDraw(this);
    drawFrame();
    // The white fill wipes the cross of the previous point, so it has to come before the lines.
    s->rectangle(outerRect(), PegColor(kWhite, kWhite, PegColor::fill), 0);
    // For a target at (40, 40) the arms run from 10 to 70, the square from 34 to 46, and the pen
    // starts at (48, 48), below and right of the centre it points to.
    s->line(x - kArm, y, x + kArm, y, black, 1);
    s->line(x, y - kArm, x, y + kArm, black, 1);
    s->rectangle(PegRect(x - kSquare, y - kSquare, x + kSquare, y + kSquare), black, 1);
    if (const PegBitmap* icon = penIcon())
        s->bitmap(PegPoint(x + kIconOffset, y + kIconOffset), icon);
    s->endDraw();
}

// The action.

CAction::CUIActionCalibrateTouch(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
    // The action deletes itself when its chart terminates, so it must live on the heap.
    setDeleteOnTerminate(true);
}

CAction::~CUIActionCalibrateTouch()
{
    // Needed for the paths that delete without evUICTerminate. After that event everything is
    // released already and this call does nothing.
    releaseScreen();
}

void CAction::post(OMEvent* event)
{
    // An event that is refused raises an assertion and is not sent again.
    const bool accepted = gen(event);
    ZEL_ASSERT(accepted);
}

void CAction::doAction(UICI::CUIConfirmationTokenPtr) { post(new evUICPerformAction()); }

// Ends the action in one of three ways: at once when no chart is running, through the chart when
// the event is accepted, or at once when it is refused.
void CAction::destroyUnreferenced()
{
    // A chart that never ran, or a thread that is gone, leaves the action
    // to end here.
    if (!isBehaviorStarted() || isTerminated()) {
        delete this;
        return;
    }
    // From here on the chart does the deleting, so the action is not touched again after the event
    // is accepted.
    if (gen(new evUICTerminate()))
        return;
    // A full queue is a fault; an ended thread is the end of the UI. The
    // action goes either way rather than stay behind unreferenced.
    const OMThread* thread = getThread();
    ZEL_ASSERT(thread == nullptr || thread->hasEnded());
    delete this;
}

void CAction::onCalibrationDone(bool succeeded)
{
    // The two events are of different types, and the conditional needs the cast to give both
    // branches a common one.
    post(succeeded ? static_cast<OMEvent*>(new evUICCalibrateDone()) : new evUICCalibrateFailed());
}

void CAction::onCalibrationPointDone(bool succeeded)
{
    post(succeeded ? static_cast<OMEvent*>(new evUICCalibratePointDone()) : new evUICCalibratePointFailed());
}

bool CAction::create()
{
    // This reference keeps the action alive until terminate() drops it, even if nobody else holds
    // one.
    mSelf.take(*this);
    return true;
}

void CAction::initialize(UICI::CUIConfirmationTokenPtr) {}

void CAction::deinitialize(UICI::CUIConfirmationTokenPtr) {}

// Reports success even without a touch control, after a warning: the idle state copes with the
// null pointer when the action is performed. A missing UI manager gives the same warning but
// leaves touchControl set.
bool CAction::resolveRelations()
{
    PDCI::ITouchControlMGR* manager = PDCI::ITouchControlMGR::getInstance();
    if (manager != nullptr)
        touchControl = manager->getTouchControl();
    if (touchControl != nullptr && UUII::IUUIMGR::getInstance() != nullptr)
        return true;
    traceText(TCSI::eTraceWarning, "CUIActionCalibrateTouch: no TouchControl available!");
    return true;
}

// This may drop the last reference and so lead to destroyUnreferenced(); no member may be used
// after it.
void CAction::terminate() { mSelf.drop(*this); }

bool CAction::startBehavior(OMThread* thread)
{
    // The thread is set before the chart starts, since the chart's events are queued there. A
    // chart that is already running is not started again, and the call still returns true.
    OMReactive::setThread(thread);
    return isBehaviorStarted() || OMReactive::startBehavior();
}

// Asked once to push the knob bindings and again to pop them, so the map must not be changed while
// a calibration runs.
UICI::IMIEMapAction* CAction::encoderMap() const { return mEncoderMap != nullptr ? mEncoderMap : mainEncoderMap(); }

// On a screen from (0, 0) to (639, 479) the targets are (40, 40), (599, 239) and (319, 439): near
// the upper left corner, the middle of the right edge and the middle of the bottom edge. Halves
// are cut to whole pixels.
void CAction::computeTargets(const PegRect& screen, STarget targets[3])
{
    targets[0] = { screen.left + kTargetInset, screen.top + kTargetInset };
    targets[1] = { screen.right - kTargetInset, (screen.top + screen.bottom) / 2 };
    targets[2] = { (screen.left + screen.right) / 2, screen.bottom - kTargetInset };
}

// Points count from 1, unlike the array of computeTargets(), whose entry 0 is point 1. Any other
// number gives (0, 0), which is no target.
CAction::STarget CAction::getTarget(int point) const
{
    switch (point) {
    case 1:
        return { targetX1, targetY1 };
    case 2:
        return { targetX2, targetY2 };
    case 3:
        return { targetX3, targetY3 };
    default:
        return { 0, 0 };
    }
}

bool CAction::isIdle() const { return mChart->idle.isActive(); }

bool CAction::isCalibrating() const { return mChart->calibrate.isActive(); }

int CAction::getPoint() const
{
    // The points are siblings in one composite, so at most one of them is active. In idle and
    // while waiting none is.
    for (const auto* point : { &mChart->point1, &mChart->point2, &mChart->point3 })
        if (point->isActive())
            return point->getPointNumber();
    return 0;
}

bool CAction::isWaitingForConfirmation() const { return mChart->waitForConfirmation.isActive(); }

void CAction::beginTouchCalibration()
{
    if (touchControl == nullptr)
        return;
    UICI::IMIEMapAction* map = encoderMap();
    if (paramAdapters != nullptr && map != nullptr) {
        const std::int32_t parameters[2] = { kContrast, kBrightness };
        // Knob index 0 is encoder 1 and gets the contrast, index 1 is encoder 2 and gets the
        // brightness. releaseScreen() uses the same numbering.
        for (int knob = 0; knob < 2; ++knob) {
            UICI::IUIAction* push = map->pushParamAction(static_cast<std::int16_t>(knob + 1),
                paramAdapters->getParamAdapter(parameters[knob]), kKnobDegrees, 0.0F);
            // The slot stays null when there is nothing to push, and releaseScreen() then skips
            // this knob.
            if (push == nullptr)
                continue;
            // The reference is held beyond doAction(), because releaseScreen() names this very
            // push when it asks for the pop. It is given back there.
            push->addRef();
            push->doAction(UICI::CUIConfirmationTokenPtr());
            mKnobPushes[knob] = push;
        }
    }
    PegThing* screen = screenThing();
    const PegRect area = screen != nullptr ? screen->outerRect() : PegRect();
    STarget targets[3];
    computeTargets(area, targets);
    targetX1 = targets[0].x;
    targetY1 = targets[0].y;
    targetX2 = targets[1].x;
    targetY2 = targets[1].y;
    targetX3 = targets[2].x;
    targetY3 = targets[2].y;
    // The control learns whom to call back before enterPoint() sends it the first target.
    touchControl->startCalibration(this);
    if (screen == nullptr)
        return;
    calibrateWindow = new CCalibrateWindow(area);
    calibrateWindow->addStatus(kWindowStatus);
    // No cross position yet: enterPoint() sets it when point1 is entered.
    calibrateWindow->crossX = -1;
    calibrateWindow->crossY = -1;
    screen->addChild(calibrateWindow, true);
}

void CAction::enterPoint(int point)
{
    // Without a window the user would have no cross to touch, so no target is sent either.
    if (calibrateWindow == nullptr || touchControl == nullptr)
        return;
    const STarget target = getTarget(point);
    calibrateWindow->crossX = target.x;
    calibrateWindow->crossY = target.y;
    // The qualifier is needed: in this condition a plain screen would already mean the variable
    // being declared.
    if (PegScreen* screen = PegThing::screen())
        screen->invalidate(calibrateWindow->clientRect());
    // Drawn directly, not by way of a draw message, so that the cross is painted before the
    // control is told to expect a touch there.
    calibrateWindow->draw();
    touchControl->setCalibrationPoint(target.x, target.y);
}

// Can be called at any time and repeatedly: each pointer is exchanged for null before it is used,
// so a second call finds nothing to release.
void CAction::releaseScreen()
{
    for (int knob = 0; knob < 2; ++knob) {
        UICI::IUIAction* push = std::exchange(mKnobPushes[knob], nullptr);
        if (push == nullptr)
            continue;
        UICI::IMIEMapAction* map = encoderMap();
        // The pop takes this calibration's own push, so a binding another
        // owner pushed meanwhile stays.
        if (map != nullptr) {
            // The pop is itself an action that has to be performed to take effect. The reference
            // keeps it alive during doAction(), and the release lets it go afterwards.
            if (UICI::IUIAction* pop = map->popPushAction(static_cast<std::int16_t>(knob + 1), push)) {
                pop->addRef();
                pop->doAction(UICI::CUIConfirmationTokenPtr());
                pop->release();
            }
        }
        // Released after the pop, which still needs the pointer to find the binding.
        push->release();
    }
    if (CCalibrateWindow* window = std::exchange(calibrateWindow, nullptr)) {
        if (PegPresentationManager* kit = PegThing::presentationManager()) {
            kit->destroy(window);
            // The area that the window covered has to be painted again, so the presentation
            // manager is sent a draw message.
            if (PegMessageQueue* queue = PegThing::messageQueue())
                queue->push(PegMessage(PegMessage::draw, kit));
        } else {
            // With no presentation manager to destroy it, the window is deleted directly.
            delete window;
        }
    }
}

void CAction::endTouchCalibration(bool success)
{
    // Comes first so that the white window is gone before the failure message appears.
    releaseScreen();
    if (!success) {
        auto* box = new PegMessageWindow("Touch Calibration", "Calibration failed!", kFailureStyle);
        box->execute();
    }
    // Set for the run mode that waits for the initial mode. A calibration started without it ends
    // here and records nothing.
    if (enterInitialModeWhenDone) {
        enterInitialModeWhenDone = false;
        if (success) {
            // The parameter is changed before the save is asked for, so that the stored settings
            // include it. After a failure neither message is sent, but the initial mode is still
            // requested.
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendInt(kCalibrationDone, 1);
            PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
        }
        MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender::send();
    }
}

} // namespace UIMRX
