/*
 * Ties keys to actions for the sewing, stitch-regulator, embroidery, service and setup frames and
 * builds, closes and destroys their screens. Windows come from creators in one process-wide table,
 * so a family has to register its creator before its frame's create runs, or the frame works
 * without screens. create makes the windows and actions, and doInitialize binds the key table
 * where the frame has one. The two sewing frames build their screens in doInitialize, the others
 * on entering a run mode. Closing a window keeps the object for a later build; terminateChildren
 * destroys it.
 */
#include "ui/uimrx/cuisubappframes.h"

#include "peg/PegPresentationManager.h"
#include "ui/uif/cuiflist.h"

#include "parameters/pari/cparameter.h"
#include "ui/uicsew/iuicsewwinsolvaro.h"
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"
#include "ui/uicutil/cuiactionalterparameter.h"
#include "ui/uimrx/cuiactioncalibratetouch.h"
#include "ui/uimrx/cuicsewwinsolvaro.h"
#include "ui/uuii/iuuimgr.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <array>
#include <mutex>
#include <utility>

namespace UIMRX {

namespace {

    // When a row of the table applies.
    enum class EWhen : std::int32_t {
        // Each value is one test in applies. A new value needs its own case there, or its rows
        // never take effect.
        eAlways,
        eSubMode108,
        eNotSubMode108,
        eRunMode6,
        eNotRunMode6,
        eRunMode1,
        eSubMode156Or157
    };

    // One table line, its braces nesting as frame, condition, binding. Arguments left out are 0: {
    // 16, A::eRewindToStart } has first and second 0, while { 18, A::eChangeMode, 3, 1 } asks for
    // run mode 3, sub mode 1.
    struct SRow {
        EFrame frame;
        EWhen when;
        SKeyBinding binding;
    };

    // The sub mode in which the sewing frame drops key function 17 and gains 86 instead.
    constexpr std::int32_t kUserSewing = 108;

    using A = EKeyAction;
    using F = EFrame;
    using W = EWhen;

    // The plain key-function bindings of every frame, in binding order.
    const SRow kRows[] = {
        // Sewing.
        { F::eSewing, W::eAlways, { 16, A::eRewindToStart } },
        { F::eSewing, W::eNotSubMode108, { 17, A::eClearStitchSettings } },
        { F::eSewing, W::eAlways, { 18, A::eChangeMode, 3, 1 } },
        { F::eSewing, W::eAlways, { 19, A::eSelectControlValue, 1 } },
        { F::eSewing, W::eAlways, { 20, A::eSelectStitchCategory, 6 } },
        { F::eSewing, W::eAlways, { 22, A::eChangeMode, 1, 0 } },
        { F::eSewing, W::eAlways, { 23, A::eSelectStitchCategory, 1 } },
        { F::eSewing, W::eAlways, { 24, A::eSelectStitchCategory, 2 } },
        { F::eSewing, W::eAlways, { 25, A::eSelectStitchCategory, 3 } },
        { F::eSewing, W::eAlways, { 26, A::eSelectStitchCategory, 4 } },
        { F::eSewing, W::eAlways, { 27, A::eSelectStitchCategory, 5 } },
        { F::eSewing, W::eAlways, { 38, A::eShowAdvice } },
        { F::eSewing, W::eAlways, { 40, A::eSelectStitchCategory, 8 } },
        { F::eSewing, W::eAlways, { 46, A::eChangeMode, 3, 187 } },
        { F::eSewing, W::eSubMode108, { 86, A::ePreviousSystemMode } },
        // Stitch regulator.
        { F::eStitchRegulator, W::eAlways, { 16, A::eRewindToStart } },
        { F::eStitchRegulator, W::eRunMode6, { 17, A::eClearStitchSettings } },
        { F::eStitchRegulator, W::eAlways, { 18, A::eChangeMode, 3, 1 } },
        { F::eStitchRegulator, W::eAlways, { 19, A::eSelectControlValue, 1 } },
        { F::eStitchRegulator, W::eAlways, { 23, A::eSelectStitchCategory, 9 } },
        { F::eStitchRegulator, W::eAlways, { 24, A::eSelectStitchCategory, 9 } },
        { F::eStitchRegulator, W::eAlways, { 25, A::eSelectStitchCategory, 9 } },
        { F::eStitchRegulator, W::eAlways, { 26, A::eSelectStitchCategory, 9 } },
        { F::eStitchRegulator, W::eAlways, { 27, A::eSelectStitchCategory, 9 } },
        { F::eStitchRegulator, W::eNotRunMode6, { 86, A::ePreviousSystemMode } },
        // Embroidery.
        { F::eEmbroidery, W::eAlways, { 18, A::eChangeMode, 3, 1 } },
        { F::eEmbroidery, W::eRunMode1, { 19, A::eSelectControlValue, 1 } },
        { F::eEmbroidery, W::eAlways, { 21, A::eChangeMode, 0, 0 } },
        { F::eEmbroidery, W::eAlways, { 22, A::eControlSetMode, 31 } },
        { F::eEmbroidery, W::eAlways, { 32, A::eStitchOut } },
        { F::eEmbroidery, W::eAlways, { 38, A::eChangeMode, 1, 214 } },
        { F::eEmbroidery, W::eAlways, { 46, A::eChangeMode, 3, 187 } },
        { F::eEmbroidery, W::eSubMode156Or157, { 86, A::ePreviousSystemMode } },
        { F::eEmbroidery, W::eAlways, { 97, A::eMoveHoop, 0 } },
        { F::eEmbroidery, W::eAlways, { 98, A::eMoveHoop, 1 } },
        { F::eEmbroidery, W::eAlways, { 100, A::eCheckDesignOutline } },
        { F::eEmbroidery, W::eAlways, { 101, A::ePositionDesign } },
        { F::eEmbroidery, W::eAlways, { 102, A::eCheckDesignCentre } },
        // Setup; the service frame binds nothing.
        { F::eSetup, W::eAlways, { 18, A::ePreviousRunMode } },
        { F::eSetup, W::eAlways, { 22, A::eChangeMode, 1, 0 } },
        { F::eSetup, W::eAlways, { 46, A::ePreviousRunMode } },
    };

    // Tests one row's condition against the given modes. With run mode 6, the stitch regulator's
    // row for key function 17 applies and its row for 86 does not; with any other run mode it is
    // the other way round.
    bool applies(EWhen when, std::int32_t runMode, std::int32_t subMode)
    {
        switch (when) {
        case W::eAlways:
            return true;
        case W::eSubMode108:
            return subMode == kUserSewing;
        case W::eNotSubMode108:
            return subMode != kUserSewing;
        case W::eRunMode6:
            return runMode == 6;
        case W::eNotRunMode6:
            return runMode != 6;
        case W::eRunMode1:
            return runMode == 1;
        case W::eSubMode156Or157:
            return subMode == 156 || subMode == 157;
        }
        // Reached only by a value without a case above; such a row is left out rather than bound.
        return false;
    }

    // One slot per EKind, indexed by its value. An empty function means that no window is
    // registered for that kind. The lock guards the slots, not the windows made from them.
    struct SWindowCreators {
        std::mutex lock;
        std::array<IUISubAppWindow::TCreator, IUISubAppWindow::eKindCount> creators;
    };

    SWindowCreators& windowCreators()
    {
        // Constructed on first use, so a family may register from a static initialiser in another
        // source file, whatever the order in which those run.
        static SWindowCreators all;
        return all;
    }

    // Closes the screens but leaves the window object in place. Does nothing for a family without
    // a registered window.
    void closeWindow(const std::unique_ptr<IUISubAppWindow>& window)
    {
        if (window != nullptr)
            window->close();
    }

    void buildInto(const std::unique_ptr<IUISubAppWindow>& window, PegThing* root)
    {
        if (window == nullptr)
            return;
        // The screens a sub-application closed before are gone first: two
        // trees at once would drain the kit's widget pools.
        if (PegPresentationManager* kit = PegThing::presentationManager())
            kit->finishDestroys();
        // The root can be null here, as rootWindow returns null without a window manager; it is
        // handed on as it is.
        window->buildLayout(root);
    }

} // namespace

// Filters kRows by frame and condition, keeping the table's order. Embroidery has 13 rows: in run
// mode 1 with sub mode 0 the row for 86 drops out and 12 remain. The service frame has no rows and
// gets an empty list.
std::vector<SKeyBinding> keyBindings(EFrame frame, std::int32_t runMode, std::int32_t subMode)
{
    std::vector<SKeyBinding> bindings;
    for (const SRow& row : kRows) {
        if (row.frame == frame && applies(row.when, runMode, subMode))
            bindings.push_back(row.binding);
    }
    return bindings;
}

void IUISubAppWindow::registerCreator(EKind kind, TCreator creator)
{
    // eKindCount is the size of the array and no kind itself, so it is refused along with
    // everything beyond it.
    if (kind < 0 || kind >= eKindCount)
        return;
    SWindowCreators& all = windowCreators();
    std::lock_guard<std::mutex> guard(all.lock);
    // Replaces an earlier creator of the same kind; windows that one already made are not
    // affected.
    all.creators[kind] = std::move(creator);
}

std::unique_ptr<IUISubAppWindow> IUISubAppWindow::create(EKind kind, UICI::IUISubApp& owner)
{
    if (kind < 0 || kind >= eKindCount)
        return nullptr;
    // The creator is copied under the lock and called after the lock is released. The mutex is not
    // recursive, so a creator that itself registered or created a window would otherwise deadlock.
    TCreator creator;
    {
        SWindowCreators& all = windowCreators();
        std::lock_guard<std::mutex> guard(all.lock);
        creator = all.creators[kind];
    }
    // Null for an empty slot, and also when the creator returns null. Callers keep that null, and
    // closeWindow and buildInto skip it.
    return creator ? std::unique_ptr<IUISubAppWindow>(creator(owner)) : nullptr;
}

void CUISubAppBase::bindKeyTable(EFrame frame)
{
    // The rows are chosen by the modes stored at the time of this call. A later mode change leaves
    // the bindings as they are until the table is bound again.
    UICUtil::CUIActionInvokeSYMModeFactory& modes = getModeFactory();
    for (const SKeyBinding& binding : keyBindings(frame, getRunMode(), getSubMode())) {
        UICI::IUIAction* action = nullptr;
        switch (binding.action) {
        case A::eChangeMode:
            action = modes.createModeAction(binding.first, binding.second);
            break;
        case A::ePreviousSystemMode:
            action = modes.createPreviousSystemModeAction();
            break;
        case A::ePreviousRunMode:
            action = modes.createPreviousRunModeAction();
            break;
        default:
            // Member actions get the first argument only; the second is used by eChangeMode alone.
            action = createMemberAction(binding.action, binding.first);
            break;
        }
        // A family without the requested member action leaves that key function unbound, and the
        // rest of the table is still bound.
        if (action != nullptr)
            bindKeyFunction(binding.keyFunction, action);
    }
}

PegThing* CUISubAppBase::rootWindow()
{
    UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance();
    return manager == nullptr ? nullptr : manager->getWindowManager()->getRootThing();
}

// Sewing and stitch regulator.

CUISubAppSewing::CUISubAppSewing(OMThread* thread)
    : CUISubAppSewing(thread, EFrame::eSewing)
{
}

// The frame chosen here stays for the object's life and selects the window, the view settings, the
// key table and whether the advice factory is installed.
CUISubAppSewing::CUISubAppSewing(OMThread* thread, EFrame frame)
    : CUICSewApp(thread)
    , mFrame(frame)
{
}

CUISubAppSewing::~CUISubAppSewing() = default;

bool CUISubAppSewing::create()
{
    if (!createBase())
        return false;
    // Any frame other than eSewing gets the stitch regulator's window.
    mWindow
        = IUISubAppWindow::create(mFrame == EFrame::eSewing ? IUISubAppWindow::eSewing : IUISubAppWindow::eVSR, *this);
    // Both actions change the same parameter, one by +0.2 and the other by -0.2. The container
    // gets them, and the frame keeps plain pointers without taking a reference, only to bind them
    // in doInitialize.
    mRaise = new UICUtil::CUIActionIncrementParameter(kOffsetX, kOffsetStep);
    getContainer().addThing(mRaise);
    mLower = new UICUtil::CUIActionIncrementParameter(kOffsetX, -kOffsetStep);
    getContainer().addThing(mLower);
    return getContainer().create();
}

UICSew::CUICSewApp::SViewSettings CUISubAppSewing::viewSettings(EFrame frame)
{
    SViewSettings settings;
    // The stitch regulator gets the wide snapshot, and every other frame value gets 270.
    settings.snapshotWidth = frame == EFrame::eStitchRegulator ? 550 : 270;
    settings.snapshotHeight = 30;
    settings.thumbnailWidth = 80;
    settings.thumbnailHeight = 60;
    settings.personalFolderSelection = true;
    settings.colourA[0] = settings.colourA[1] = settings.colourA[2] = 250;
    // Only the first entry is set; the others keep what SViewSettings starts with.
    settings.colourB[0] = 255;
    settings.scaleXStep = 1.0F;
    settings.scaleXStepSet = true;
    return settings;
}

void CUISubAppSewing::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    initializeBase(token);
    setViewSettings(viewSettings(mFrame));
    // The limit is set only for the sewing frame and only when the parameter could be read.
    // Otherwise setMaxHistoryStitches is not called, so the 0 here never becomes a limit.
    std::int32_t history = 0;
    if (mFrame == EFrame::eSewing && PARI::getIntParameterValue(kMaxHistoryStitches, history))
        setMaxHistoryStitches(history);
    // The sewing and stitch-regulator screens' lists keep their scroll
    // buttons, disabled while every entry fits on one page.
    if (mFrame == EFrame::eSewing || mFrame == EFrame::eStitchRegulator)
        UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, true);
    // Comes after the list option, so that the option is already in force when the screens are
    // built.
    buildInto(mWindow, rootWindow());
    setKeyFunctionsEnabled(true);
    // Key function 6 starts lowering and 8 ends it; 7 starts raising and 9 ends it. Holding 6
    // applies -0.2 at once, again after 300 ms plus one tick, and then every 300 ms.
    bindRepeat(6, 8, 300, mLower);
    bindRepeat(7, 9, 300, mRaise);
    if (mFrame == EFrame::eSewing) {
        UICSew::IUICSewWinSolvaro::IFactory::setFactory(new CUICSewWinSolvaro::CFactory());
        // Remembers that the factory is in place, so that terminateChildren can remove it if the
        // frame ends without doDeinitialize.
        mAdviceFactoryInstalled = true;
    }
    bindKeyTable(mFrame);
    getContainer().initialize(token);
}

void CUISubAppSewing::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    deinitializeBase(token);
    if (mFrame == EFrame::eSewing) {
        UICSew::IUICSewWinSolvaro::IFactory::deleteFactory();
        // Cleared together with the factory, so that terminateChildren does not delete it a second
        // time.
        mAdviceFactoryInstalled = false;
    }
    getContainer().deinitialize(token);
    closeWindow(mWindow);
}

void CUISubAppSewing::terminateChildren()
{
    // Ended while initialised: the factory goes with the frame.
    if (mAdviceFactoryInstalled)
        UICSew::IUICSewWinSolvaro::IFactory::deleteFactory();
    mAdviceFactoryInstalled = false;
    mWindow.reset();
    // Only forgotten, not released, since the frame took no reference to either action.
    mRaise = nullptr;
    mLower = nullptr;
    CUICSewApp::terminateChildren();
}

// The window stays open under setup; only the key functions rest until onExitSetup.
void CUISubAppSewing::onEnterSetup()
{
    setTransition(1);
    setKeyFunctionsEnabled(false);
}

void CUISubAppSewing::onExitSetup()
{
    setTransition(0);
    setKeyFunctionsEnabled(true);
}

// Builds no screens, as doInitialize has already done so. The start category is selected after the
// new modes are stored.
void CUISubAppSewing::onStartRunMode(std::int32_t runMode, std::int32_t subMode)
{
    runModeEnteredBase(runMode, subMode);
    selectStartCategory(1);
}

CUISubAppVSR::CUISubAppVSR(OMThread* thread)
    : CUISubAppSewing(thread, EFrame::eStitchRegulator)
{
}

// The regulator's models are set up only once the shared create has succeeded; a failure there is
// passed on and leaves them untouched.
bool CUISubAppVSR::create()
{
    if (!CUISubAppSewing::create())
        return false;
    setUpStitchRegulatorModels();
    return true;
}

// Stores the modes without selecting a start category, which the sewing frame does.
void CUISubAppVSR::onStartRunMode(std::int32_t runMode, std::int32_t subMode) { runModeEnteredBase(runMode, subMode); }

// Embroidery.

CUISubAppEmbroidery::CUISubAppEmbroidery(OMThread* thread)
    : CUICEbyApp(thread)
{
}

CUISubAppEmbroidery::~CUISubAppEmbroidery() = default;

bool CUISubAppEmbroidery::create()
{
    if (!createBase())
        return false;
    mWindow = IUISubAppWindow::create(IUISubAppWindow::eEmbroidery, *this);
    return getContainer().create();
}

// Leaves the screens unbuilt: they depend on onStartRunMode, which builds them on every entry to a
// run mode.
void CUISubAppEmbroidery::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    setKeyFunctionsEnabled(true);
    // As on the sewing screens: lists keep their scroll buttons, also when
    // the machine starts in embroidery.
    UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons, true);
    setSettings({ .variant = true, .secondFlag = false, .previewWidth = 90, .previewHeight = 90 });
    setCatalogSelectionParameter(kCatalogNodeIndex);
    bindKeyTable(EFrame::eEmbroidery);
    getContainer().initialize(token);
}

void CUISubAppEmbroidery::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    closeWindow(mWindow);
    getContainer().deinitialize(token);
}

void CUISubAppEmbroidery::terminateChildren()
{
    mWindow.reset();
    CUICEbyApp::terminateChildren();
}

void CUISubAppEmbroidery::onEnterSetup()
{
    setTransition(1);
    setKeyFunctionsEnabled(false);
}

// Calls the family's exitSetupBase where the sewing frame sets the transition to 0 itself.
void CUISubAppEmbroidery::onExitSetup()
{
    exitSetupBase();
    setKeyFunctionsEnabled(true);
}

void CUISubAppEmbroidery::onStartRunMode(std::int32_t runMode, std::int32_t subMode)
{
    runModeEnteredBase(runMode, subMode);
    buildInto(mWindow, rootWindow());
}

// Service.

namespace {

    // The touch calibration of a frame, over its parameter adapters, with
    // one reference for the frame.
    CUIActionCalibrateTouch* makeCalibration(UICI::IUISubApp& frame)
    {
        auto* calibration = new CUIActionCalibrateTouch(frame.OMReactive::getThread());
        // Taken before the container gets the action, so that the frame's pointer stays valid
        // until releaseCalibration, even after the container has let go.
        calibration->addRef();
        calibration->setParamAdapters(&frame.getParameters());
        frame.getContainer().addThing(calibration);
        return calibration;
    }

    // After the children have ended: the frame's reference goes, and with
    // it the calibration.
    void releaseCalibration(CUIActionCalibrateTouch*& calibration)
    {
        // The pointer is nulled before the release, so a second call does nothing. That matters
        // because both terminateChildren and the destructor call this.
        if (CUIActionCalibrateTouch* last = std::exchange(calibration, nullptr))
            last->release();
    }

} // namespace

CUISubAppService::CUISubAppService(OMThread* thread)
    : CUICSrcApp(thread)
{
    // The hoop reference-point calibration is the setup module's.
    getParts().setReferencePointCreator([](UICI::IUISubApp& app) {
        // The one new object fills both members of the result. The lambda captures nothing and
        // works on the app it is given, so it does not depend on this frame's lifetime.
        auto* calibration = new UICStp::CUICStpModelCalibrateReferencePoint(&app, app.OMReactive::getThread());
        return UICSrc::CUICSrcAppParts::SReferencePoint { calibration, calibration };
    });
}

CUISubAppService::~CUISubAppService()
{
    // The container is ended here, while this class's windows and calibration still exist, and the
    // frame's reference goes after it. If terminateChildren has already run, mCalibrate is null
    // and nothing more is released.
    getContainer().terminate();
    releaseCalibration(mCalibrate);
}

bool CUISubAppService::create()
{
    mService = IUISubAppWindow::create(IUISubAppWindow::eService, *this);
    mProductionTest = IUISubAppWindow::create(IUISubAppWindow::ePTPAM, *this);
    // A repeated create keeps the existing calibration; making another would lose the reference
    // held on the first.
    if (mCalibrate == nullptr)
        mCalibrate = makeCalibration(*this);
    if (!createBase())
        return false;
    return getContainer().create();
}

void CUISubAppService::doInitialize(UICI::CUIConfirmationTokenPtr token) { getContainer().initialize(token); }

void CUISubAppService::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    closeWindow(mService);
    closeWindow(mProductionTest);
    getContainer().deinitialize(token);
}

void CUISubAppService::terminateChildren()
{
    mService.reset();
    mProductionTest.reset();
    CUICSrcApp::terminateChildren();
    // Comes last, so the calibration outlives the base's ending of its children.
    releaseCalibration(mCalibrate);
}

void CUISubAppService::onStartRunMode(std::int32_t runMode, std::int32_t subMode)
{
    // Run mode 2 shows the service screens and 4 the production test. The other window is closed
    // first, so that buildInto can finish destroying its screens before the new ones are made. Any
    // other run mode leaves both windows as they are and only stores the modes.
    if (runMode == 2) {
        closeWindow(mProductionTest);
        buildInto(mService, rootWindow());
        setSubModeModel(subMode);
    } else if (runMode == 4) {
        closeWindow(mService);
        buildInto(mProductionTest, rootWindow());
        // Sub mode 0 counts as none given: 0 becomes 2, while 3 stays 3.
        setSubModeModel(subMode == 0 ? kIdlePAM : subMode);
    }
    runModeEnteredBase(runMode, subMode);
}

// Setup.

CUISubAppSetup::CUISubAppSetup(OMThread* thread)
    : CUICStpApp(thread)
{
}

CUISubAppSetup::~CUISubAppSetup()
{
    getContainer().terminate();
    releaseCalibration(mCalibrate);
}

bool CUISubAppSetup::create()
{
    if (!createBase())
        return false;
    mWindow = IUISubAppWindow::create(IUISubAppWindow::eSetup, *this);
    // Made once and kept over a repeated create, as in the service frame.
    if (mCalibrate == nullptr)
        mCalibrate = makeCalibration(*this);
    return getContainer().create();
}

void CUISubAppSetup::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    setRecursiveDelete(true);
    // All setup rows apply always, so the stored modes make no difference to this table.
    bindKeyTable(EFrame::eSetup);
    getContainer().initialize(token);
}

void CUISubAppSetup::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    closeWindow(mWindow);
    getContainer().deinitialize(token);
}

void CUISubAppSetup::terminateChildren()
{
    mWindow.reset();
    CUICStpApp::terminateChildren();
    releaseCalibration(mCalibrate);
}

void CUISubAppSetup::onStartRunMode(std::int32_t runMode, std::int32_t subMode)
{
    runModeEnteredBase(runMode, subMode);
    // Run mode 5 starts the calibration instead of building the setup screens; every other run
    // mode builds them. The modes are stored before either.
    if (runMode == kUICalibration)
        runTouchCalibration();
    else
        buildInto(mWindow, rootWindow());
}

void CUISubAppSetup::runTouchCalibration()
{
    // Before create, or after terminateChildren, there is no calibration and the call does
    // nothing.
    if (mCalibrate == nullptr)
        return;
    // Has to be set before doAction, so that the calibration already knows when it starts that it
    // should enter the initial mode at its end.
    mCalibrate->setEnterInitialModeWhenDone();
    mCalibrate->doAction(UICI::CUIConfirmationTokenPtr());
}

} // namespace UIMRX
