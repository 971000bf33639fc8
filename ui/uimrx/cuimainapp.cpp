/*
 * Assembles the main user interface, steers it between sub-applications and takes it down again. A
 * process-wide table of creators, guarded by one mutex, supplies the sub-applications and three of
 * the windows; create() reads it, so a registration must come earlier to have an effect. create()
 * also builds the shared models, windows and encoders, doInitialize() connects parameters, knobs
 * and keys, and startChildren() closes the welcome screen. getSubApp() maps a run mode and sub
 * mode to a sub-application, while incoming messages lead to the initial mode, the help key
 * binding and the display contrast. terminateChildren() does its work once and also runs from the
 * destructor.
 */
#include "ui/uimrx/cuimainapp.h"

#include "ui/uimrx/cuisubappframes.h"

#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uici/uiciparamreads.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/cuiaudiooutputdevice.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelbobbinwinderspeed.h"
#include "ui/uicutil/cuimodelexceptions.h"
#include "ui/uicutil/cuimodelmaintenance.h"
#include "ui/uicutil/cuimodelviolatedconditions.h"
#include "ui/uicutil/cuimsgbusmsgbox.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uicutil/iuiwinsystemmode.h"
#include "ui/uicutil/iuiwinviolatedconditions.h"
#include "ui/uicutil/iuiwinwelcome.h"
#include "ui/uicutil/uicutilscreen.h"
#include "ui/uimrx/cuiwinembroidery.h"
#include "ui/uimrx/cuiwinsystemmode.h"
#include "ui/uimrx/cuiwinviolatedconditions.h"
#include "ui/uimrx/cuiwinsewing.h"
#include "ui/uimrx/cuiwinservice.h"
#include "ui/uimrx/cuiwinsetup.h"
#include "ui/uimrx/cuiwinvsr.h"
#include "ui/uimrx/cuiwinwelcome.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uuii/iuuiwindowmanager.h"
#include "ui/uimrx/cng2fonts.h"
#include "ui/uimrx/cuiactioncontexthelp.h"
#include "ui/uimrx/cuiwinalarmclock.h"
#include "ui/uimrx/cuiwinbobbinwinderspeed.h"
#include "ui/uimrx/cuiwinexceptions.h"
#include "ui/uimrx/cuiwinmaintenance.h"
#include "ui/uimrx/cuiwinmsgbox.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>

namespace UIMRX {

namespace {

    // Table behind the register functions. The lock covers replacing an entry as well as calling
    // one, so a creator must not register another creator: it would lock the same non-recursive
    // mutex again on its own thread. An empty entry is allowed and leaves that sub-application or
    // window out.
    struct SCreators {
        std::mutex lock;
        std::array<CUIMainApp::TSubAppCreator, CUIMainApp::eSubAppCount> subApps;
        CUIMainApp::TWelcomeCreator welcome = [] { return new CUIWinWelcome(); };
        CUIMainApp::TSystemModeCreator systemMode = [] { return new CUIWinSystemMode(); };
        CUIMainApp::TViolatedConditionsCreator violatedConditions
            = [](UICUtil::CUIModelViolatedConditions* model) { return new CUIWinViolatedConditions(model); };
    };

    // The system windows are the main application's own unless a family
    // (or a test) registers others.
    SCreators& creators()
    {
        // Both statics are initialised on the first call, whichever function makes it. The
        // built-in entries are therefore in place before a register function writes its own, and a
        // registered creator replaces a built-in one instead of being overwritten by it.
        static SCreators all;
        // The sewing, stitch-regulator, embroidery, service and setup frames are the
        // process's own; the other families register theirs.
        static const bool sewing = [] {
            all.subApps[CUIMainApp::eSewing] = [](CUIMainApp& main) -> UICI::IUISubApp* {
                return new CUISubAppSewing(main.OMReactive::getThread());
            };
            all.subApps[CUIMainApp::eStitchRegulator]
                = [](CUIMainApp& main) -> UICI::IUISubApp* { return new CUISubAppVSR(main.OMReactive::getThread()); };
            all.subApps[CUIMainApp::eEmbroidery] = [](CUIMainApp& main) -> UICI::IUISubApp* {
                return new CUISubAppEmbroidery(main.OMReactive::getThread());
            };
            all.subApps[CUIMainApp::eService] = [](CUIMainApp& main) -> UICI::IUISubApp* {
                return new CUISubAppService(main.OMReactive::getThread());
            };
            all.subApps[CUIMainApp::eSetup]
                = [](CUIMainApp& main) -> UICI::IUISubApp* { return new CUISubAppSetup(main.OMReactive::getThread()); };
            // The window registrations share the one-time initialiser, so they have run before
            // create() can call a creator from the table.
            CUIWinSewing::registerWindow();
            CUIWinVSR::registerWindow();
            CUIWinService::registerWindows();
            CUIWinSetup::registerWindow();
            CUIWinEmbroidery::registerWindow();
            return true;
        }();
        (void)sewing;
        return all;
    }

    constexpr std::int16_t kScreenWidth = 800;
    constexpr std::int16_t kScreenHeight = 480;
    constexpr const char* kTdtsp = "TDTSP";

    constexpr std::int32_t kSerialNumberBox = 14;
    constexpr std::int32_t kSetupMenuBox = 11;
    constexpr std::int32_t kCleanThreadCutterBox = 16;

    // Sub modes that choose their sub-application in any run mode.
    constexpr std::int32_t kStitchRegulatorFreeHand = 5;
    constexpr std::int32_t kStitchRegulatorVSRSewing = 6;
    constexpr std::int32_t kUserSewing = 108;
    constexpr std::int32_t kUserEbyTestPattern = 156;
    constexpr std::int32_t kUserEmbroidery = 157;

    // A missing value or one that is not a string gives an empty text, which bindContextHelpKey()
    // treats like any other text that is not kTdtsp.
    std::string welcomeTextOf(const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = UICI::ParamReads::value(parameter);
        return value != nullptr && value->isString() ? value->getString() : std::string();
    }

    // Shows a box from its type number and text alone: the parameter stays empty, and so does the
    // last string.
    void showBox(std::int32_t type, const char* text)
    {
        UICUtil::IUIWinMsgBox::showMsgBox(type, text, PARI::CParameterPtr(), nullptr, "");
    }

} // namespace

CUIMainApp::CUIMainApp(OMThread* thread)
    : IUIMainApp(thread)
{
}

CUIMainApp::~CUIMainApp()
{
    // A main application deleted without its terminate step still stops
    // its children while they exist.
    terminateChildren();
}

// Takes effect at the next createChildren(); a window that already exists is not exchanged. An
// empty creator means no system mode window, and bindContextHelpKey() then keeps the ordinary help
// action.
void CUIMainApp::registerSystemModeCreator(TSystemModeCreator creator)
{
    SCreators& all = creators();
    std::lock_guard<std::mutex> guard(all.lock);
    all.systemMode = std::move(creator);
}

// Null again after terminateChildren(), so callers should not keep the pointer beyond teardown.
UICI::IMIEMapAction* CUIMainApp::getEncoderMapping() { return mEncoderMap; }

// The window stays owned by the main application. The result is null before createChildren() has
// built it and after terminateChildren().
CUIClock::IUIWinClock* CUIMainApp::getClockWindow() { return mAlarmClock.get(); }

void CUIMainApp::registerSubAppCreator(ESubApp which, TSubAppCreator creator)
{
    // Checked before the table is touched, because the value indexes a fixed array of eSubAppCount
    // entries. A number outside 0 to eSubAppCount - 1 is ignored without a report.
    if (which < 0 || which >= eSubAppCount)
        return;
    SCreators& all = creators();
    std::lock_guard<std::mutex> guard(all.lock);
    all.subApps[which] = std::move(creator);
}

void CUIMainApp::registerWelcomeCreator(TWelcomeCreator creator)
{
    SCreators& all = creators();
    std::lock_guard<std::mutex> guard(all.lock);
    all.welcome = std::move(creator);
}

// Sub-application objects are constructed first, then the shared children, and only then does
// set-up begin. A false result can leave objects already built; terminateChildren() clears them
// up.
bool CUIMainApp::create()
{
    UUII::IUUIWindowManager::setProcessScreenSize(kScreenWidth, kScreenHeight);
    mFonts = std::make_unique<CNG2Fonts>();
    {
        // The inner scope releases the lock before createChildren(), which takes the same mutex
        // and would otherwise block on it.
        SCreators& all = creators();
        std::lock_guard<std::mutex> guard(all.lock);
        for (int i = 0; i < eSubAppCount; ++i) {
            if (all.subApps[i])
                mSubApps[i].reset(all.subApps[i](*this));
        }
    }
    createChildren();
    // Every sub-application is set up before any child; a failing one
    // leaves the children without set-up.
    if (!onEverySubApp(true, [](UICI::IUISubApp& sub) { return sub.create(); }))
        return false;
    // terminateChildren() reads this flag to decide whether the main application still has to drop
    // its own references to the bobbin winder and maintenance models.
    mChildrenSetUp = true;
    return IUIMainApp::create() && getContainer().create();
}

// Builds the shared objects in dependency order: a model before the window that receives its
// pointer, and the knob map before the encoders and the windows that use it. The table stays
// locked throughout, since three of its creators are called along the way.
void CUIMainApp::createChildren()
{
    OMThread* thread = OMReactive::getThread();
    SCreators& all = creators();
    std::lock_guard<std::mutex> guard(all.lock);
    mAudio = std::make_unique<UICUtil::CUIAudioOutputDevice>(thread);
    getContainer().addThing(mAudio.get());
    mBitmaps = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
    getContainer().addThing(mBitmaps.get());
    mKeyFunctions = std::make_unique<UICUtil::CUIVFMActionDelegator>(thread);
    getContainer().addThing(mKeyFunctions.get());

    mViolatedConditions = new UICUtil::CUIModelViolatedConditions(thread);
    // The main application takes a reference of its own on this model, and likewise on the
    // exceptions, maintenance and bobbin winder models below, because it keeps plain pointers to
    // them next to the container's.
    mViolatedConditions->addRef();
    getContainer().addThing(mViolatedConditions);
    if (all.violatedConditions)
        mViolatedConditionsWindow.reset(all.violatedConditions(mViolatedConditions));
    mExceptions = new UICUtil::CUIModelExceptions(thread);
    mExceptions->addRef();
    getContainer().addThing(mExceptions);
    mExceptionsWindow = std::make_unique<CUIWinExceptions>(mExceptions);
    mMaintenance = new UICUtil::CUIModelMaintenance();
    mMaintenance->addRef();
    getContainer().addThing(mMaintenance);
    mBobbinWinder = new UICUtil::CUIModelBobbinWinderSpeed(thread);
    mBobbinWinder->addRef();
    getContainer().addThing(mBobbinWinder);
    mMsgBusBox = std::make_unique<UICUtil::CUIMsgBusMsgBox>(thread);
    getContainer().addThing(mMsgBusBox.get());

    if (all.welcome)
        mWelcome.reset(all.welcome());
    mEncoderMap = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction();
    getContainer().addThing(mEncoderMap);
    for (std::size_t i = 0; i < mEncoders.size(); ++i) {
        // Encoder numbers start at 1 while the array starts at 0, so mEncoders[0] is built with
        // number 1 and mEncoders[1] with number 2.
        mEncoders[i] = std::make_unique<UICUtil::CUIManualIncrementEncoder>(static_cast<std::uint16_t>(i + 1), thread);
        getContainer().addThing(mEncoders[i].get());
    }
    // The popups take the knob map once it exists.
    if (auto* violated = dynamic_cast<CUIWinViolatedConditions*>(mViolatedConditionsWindow.get()))
        violated->setEncoderMap(mEncoderMap);
    mMaintenanceWindow = std::make_unique<CUIWinMaintenance>(mMaintenance, mEncoderMap);
    mBobbinWinderWindow = std::make_unique<CUIWinBobbinWinderSpeed>(mBobbinWinder, mEncoderMap);
    mClock = std::make_unique<UICUtil::CUIClock>();
    mAlarmClock = std::make_unique<CUIWinAlarmClock>(mClock.get(), mEncoderMap);

    if (all.systemMode)
        mSystemMode.reset(all.systemMode());
    if (mSystemMode != nullptr) {
        // Mode flags are addressed by sub mode plus kSubModeOffset, so the offset has to be added
        // here as well for the flag to belong to the intended sub mode.
        for (std::int32_t subMode : kSystemModeWindowSubModes)
            mSystemMode->setModeFlag(subMode + UICUtil::IUIWinSystemMode::kSubModeOffset, true);
    }
}

// Runs the step on each existing sub-application and combines the results. The step stands before
// the && so that it still runs after an earlier failure. The incoming value is the starting
// result: with false passed in, all steps run and the answer is still false.
bool CUIMainApp::onEverySubApp(bool all, const std::function<bool(UICI::IUISubApp&)>& step)
{
    for (const auto& sub : mSubApps) {
        if (sub != nullptr)
            all = step(*sub) && all;
    }
    return all;
}

bool CUIMainApp::readConfiguration()
{
    // The base class runs first, as the argument, and its result only seeds the total. A failure
    // there does not keep the sub-applications from reading their configuration; the next two
    // methods work the same way.
    return onEverySubApp(IUIMainApp::readConfiguration(), [](UICI::IUISubApp& sub) { return sub.readConfiguration(); });
}

bool CUIMainApp::resolveRelations()
{
    return onEverySubApp(IUIMainApp::resolveRelations(), [](UICI::IUISubApp& sub) { return sub.resolveRelations(); });
}

bool CUIMainApp::startBehavior(OMThread* thread)
{
    return onEverySubApp(
        IUIMainApp::startBehavior(thread), [thread](UICI::IUISubApp& sub) { return sub.startBehavior(thread); });
}

// Chooses in two stages: the run mode proposes a sub-application, then certain sub modes override
// it. Run mode 0 with sub mode 157 gives embroidery, not sewing. An unknown run mode without an
// overriding sub mode gives null, and so can a slot that no creator filled.
UICI::IUISubApp* CUIMainApp::getSubApp(std::int32_t runMode, std::int32_t subMode)
{
    UICI::IUISubApp* chosen = nullptr;
    switch (runMode) {
    case 0:
        chosen = slot(eSewing);
        break;
    case 1:
        chosen = slot(eEmbroidery);
        break;
    case 2: {
        // Service tests of a sewing or embroidery screen keep it in front.
        UICI::IUISubApp* active = getActiveSubApp();
        // With embroidery active, run mode 2 and sub mode 2 stay in embroidery, while sub mode 1
        // goes to service. With setup active, sub mode 2 goes to service too.
        if (subMode > 1 && active != nullptr && (active == slot(eEmbroidery) || active == slot(eSewing)))
            chosen = active;
        else
            chosen = slot(eService);
        break;
    }
    case 3:
    case 5:
        chosen = slot(eSetup);
        break;
    case 4:
        chosen = slot(eService);
        break;
    case 6:
        chosen = slot(eStitchRegulator);
        break;
    default:
        break;
    }
    switch (subMode) {
    case kStitchRegulatorFreeHand:
    case kStitchRegulatorVSRSewing:
        return slot(eStitchRegulator);
    case kUserSewing:
        return slot(eSewing);
    case kUserEbyTestPattern:
    case kUserEmbroidery:
        return slot(eEmbroidery);
    default:
        return chosen;
    }
}

void CUIMainApp::switchToSubApp(std::int32_t runMode, std::int32_t subMode, UICI::CUIConfirmationTokenPtr token)
{
    // The base class switches first; the two models are then told whether to listen in the new
    // mode. Their pointers are null after teardown, hence the checks.
    IUIMainApp::switchToSubApp(runMode, subMode, token);
    if (mBobbinWinder != nullptr)
        mBobbinWinder->setListening(UICUtil::CUIModelBobbinWinderSpeed::listensIn(runMode, subMode));
    if (mMaintenance != nullptr)
        mMaintenance->setListening(UICUtil::CUIModelMaintenance::listensIn(runMode));
}

void CUIMainApp::showSerialNumberEntry() { showBox(kSerialNumberBox, "Enter Serial Number"); }

void CUIMainApp::showInitialUserSetup() { showBox(kSetupMenuBox, "Initial User Setup"); }

void CUIMainApp::showCleanThreadCutter() { showBox(kCleanThreadCutterBox, "Clean Thread Cutter"); }

// Needs a completed createChildren(), because the knob map and key functions it uses are made
// there. The encoders join the map and the message box factory is installed before the container
// initialises its children.
void CUIMainApp::doInitialize(UICI::CUIConfirmationTokenPtr token)
{
    if (mWelcome != nullptr)
        mWelcome->setAppStatus(kWelcomeShown);
    if (auto* welcome = dynamic_cast<CUIWinWelcome*>(mWelcome.get()))
        welcome->buildLayout(UICUtil::getScreenRoot());
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kWelcomeText, true);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kDisplayContrast, true);
    UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
    for (const auto& encoder : mEncoders)
        mEncoderMap->addEncoder(encoder.get());
    getContainer().initialize(token);
    // Binds the ordinary help action for now; a later change of the welcome text parameter can
    // rebind the key.
    bindContextHelpKey("");
    // Removing the old actions first keeps a repeated initialisation from stacking a second action
    // on the same key.
    mKeyFunctions->removeActions(kCloseContextHelpKey);
    mKeyFunctions->addAction(kCloseContextHelpKey, new CUIActionCloseContextHelp());
}

// Parameter listening stops first, so changes no longer arrive for children being shut down. The
// base class comes last.
void CUIMainApp::doDeinitialize(UICI::CUIConfirmationTokenPtr token)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kWelcomeText, false);
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::listenToParameter(kDisplayContrast, false);
    for (const auto& encoder : mEncoders)
        mEncoderMap->removeEncoder(encoder.get());
    getContainer().deinitialize(token);
    UICUtil::IUIWinMsgBox::uninstallFactory();
    IUIMainApp::doDeinitialize(token);
}

// Replaces whatever the help key did before. The exact text kTdtsp, given a system mode window,
// makes the key show the machine state; any other text, including an empty one, opens context
// help.
void CUIMainApp::bindContextHelpKey(const std::string& welcomeText)
{
    if (mKeyFunctions == nullptr)
        return;
    mKeyFunctions->removeActions(kContextHelpKey);
    if (welcomeText == kTdtsp && mSystemMode != nullptr)
        mKeyFunctions->addAction(kContextHelpKey, mSystemMode->getShowMachineStateAction());
    else
        mKeyFunctions->addAction(kContextHelpKey, new CUIActionContextHelp(mEncoderMap));
}

void CUIMainApp::startChildren()
{
    // The status doubles as a marker that the screen was closed, so a second start does not close
    // it again. The object itself lives on until terminateChildren().
    if (mWelcome != nullptr && mWelcome->getAppStatus() != kWelcomeClosed) {
        mWelcome->setAppStatus(kWelcomeClosed);
        mWelcome->close();
    }
    getContainer().start();
    IUIMainApp::startChildren();
}

void CUIMainApp::terminateChildren()
{
    if (mTornDown)
        return;
    // Set before the work begins, so a nested call returns at once, as does the later one from the
    // destructor.
    mTornDown = true;
    if (mWelcome != nullptr)
        mWelcome->close();
    mWelcome.reset();
    // The windows built on a model go before the container terminates and the model references are
    // dropped, because they were given plain pointers to those models.
    mViolatedConditionsWindow.reset();
    mExceptionsWindow.reset();
    mMaintenanceWindow.reset();
    mBobbinWinderWindow.reset();
    mSystemMode.reset();
    mClock.reset();
    mAlarmClock.reset();
    for (auto& sub : mSubApps) {
        // Sub-applications are terminated here but not deleted; the objects stay in their slots.
        if (sub != nullptr)
            sub->terminate();
    }
    getContainer().terminate();
    // The main application's own references go last. The exceptions and
    // violated-conditions models are parts: their terminate let go of it;
    // the others take a reference of their own at set-up and let go of
    // that one, or of the owner's when they were never set up.
    if (mChildrenSetUp) {
        UIF::dropReference(mBobbinWinder);
        UIF::dropReference(mMaintenance);
    }
    mBobbinWinder = nullptr;
    mMaintenance = nullptr;
    mExceptions = nullptr;
    mViolatedConditions = nullptr;
    mEncoderMap = nullptr;
    mFonts.reset();
    // The catalogues are gone: their thumbnail thread ends with the UI.
    UICUtil::destroyThumbnailWorkers();
}

// Exactly one side starts the initial mode: the welcome screen when it exists and has a text to
// show, otherwise the message sent at the end.
void CUIMainApp::onMessage(const MACI::CMsgMACSystemInitialized& message)
{
    const std::string& text = message.mWelcomeText;
    if (!text.empty() && mWelcome != nullptr) {
        // The welcome screen enters the initial mode itself.
        mWelcome->setWelcomeText(text.c_str());
        mWelcome->setAppStatus(kWelcomeShown);
        return;
    }
    // An empty text, or no welcome screen to enter it from.
    if (mWelcome != nullptr)
        mWelcome->setAppStatus(kWelcomeShown);
    MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender::send();
}

void CUIMainApp::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // A parameter without a value is dropped here, so the current contrast and key binding stay as
    // they are.
    if (parameter.isNull() || !UICI::ParamReads::hasValue(parameter))
        return;
    if (parameter->getId() == kDisplayContrast)
        setContrast(parameter);
    else if (parameter->getId() == kWelcomeText)
        bindContextHelpKey(welcomeTextOf(parameter));
}

// Sets the screen level to the current value as a percentage of the parameter's default: a value
// of 60 with a default of 50 gives 120. The level is left alone if there is no screen or either
// value is not numeric.
void CUIMainApp::setContrast(const PARI::CParameterPtr& parameter)
{
    PegScreen* screen = PegThing::screen();
    const PARI::CVariant* current = UICI::ParamReads::value(parameter);
    const PARI::CVariant* fallback = UICI::ParamReads::defaultValue(parameter);
    if (screen == nullptr || fallback == nullptr || !UICI::ParamReads::isNumeric(current)
        || !UICI::ParamReads::isNumeric(fallback))
        return;
    // The cast cuts off fractions before the division, so a default of 0.5 becomes 0 and takes the
    // exit below, which prevents a division by zero.
    const auto value = static_cast<std::int64_t>(UICI::ParamReads::asFloat(current, 0.0F));
    const auto reference = static_cast<std::int64_t>(UICI::ParamReads::asFloat(fallback, 0.0F));
    if (reference == 0) {
        UICUtil::traceText(TCSI::eTraceInfo, "CUIMainApp: display contrast has default 0, level kept");
        return;
    }
    // Multiplying first keeps the precision of the whole-number division: 45 against 60 gives 4500
    // / 60 = 75, whereas 45 / 60 would already be 0. The clamp bounds the 64-bit result so that it
    // fits the int conversion.
    screen->setLevel(static_cast<int>(std::clamp<std::int64_t>(value * 100 / reference, INT32_MIN, INT32_MAX)));
}

} // namespace UIMRX
