/*
 * Decides which sub-application is active. Requests to enter a run mode or prepare a change only
 * post events; the switch itself happens when handleReadyEvent takes them. A start first starts
 * the active sub-application and then posts a second event, which makes the first-start checks and
 * starts the run mode. A deinitialisation that meets a pending initialisation is parked under a
 * lock and taken up when that one ends.
 */
#include "ui/uici/iuimainapp.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/iuisubapp.h"
#include "ui/uici/uicievents.h"
#include "ui/uici/uiciparamreads.h"

#include <atomic>
#include <utility>

namespace UICI {

namespace {
    std::atomic<IUIMainApp*> gMainApp { nullptr };
    // Shared by the whole process: a new main application does not ask again until
    // resetLanguagePrompt clears it.
    std::atomic<bool> gLanguagePromptDone { false };

    constexpr std::int32_t kCurrentLanguage = 138;
    constexpr std::int32_t kSerialNumber = 819;

    bool asksAtFirstStart(std::int32_t runMode) { return runMode == 0 || runMode == 1 || runMode == 6; }
} // namespace

IUIMainApp* getMainApp() { return gMainApp.load(); }

IUIMainApp::IUIMainApp(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread)
{
    IUIMainApp* expected = nullptr;
    const bool first = gMainApp.compare_exchange_strong(expected, this);
    ZEL_ASSERT(first);
    if (!first)
        gMainApp.store(this);
}

IUIMainApp::~IUIMainApp()
{
    // Clears the registration only while it is still this one, so the end of a replaced
    // application leaves its successor registered.
    IUIMainApp* self = this;
    gMainApp.compare_exchange_strong(self, nullptr);
}

void IUIMainApp::resetLanguagePrompt() { gLanguagePromptDone.store(false); }

void IUIMainApp::deinitialize(CUIConfirmationTokenPtr token)
{
    {
        // The completion clears the pending initialisation before it takes
        // a waiting token: one of the two sees the other.
        std::lock_guard<std::mutex> guard(mDeferredLock);
        if (getPending() == eInitialize) {
            mDeferredDeinitialize = std::move(token);
            return;
        }
    }
    // Reached after the guard's scope has closed, so the base does not run with mDeferredLock
    // held.
    IUIReactiveAndMsgHandler::deinitialize(std::move(token));
}

CUIConfirmationTokenPtr IUIMainApp::takeDeferredDeinitialize()
{
    std::lock_guard<std::mutex> guard(mDeferredLock);
    // Moves the token out and empties the member in one step under the lock, so a waiting request
    // is carried out once.
    return std::exchange(mDeferredDeinitialize, CUIConfirmationTokenPtr());
}

void IUIMainApp::onUIConfirmDone()
{
    IUIReactiveAndMsgHandler::onUIConfirmDone();
    // Posted behind the completion: the application is ready when it comes.
    if (CUIConfirmationTokenPtr waiting = takeDeferredDeinitialize())
        IUIReactiveAndMsgHandler::deinitialize(std::move(waiting));
}

void IUIMainApp::onUIConfirmFailed()
{
    IUIReactiveAndMsgHandler::onUIConfirmFailed();
    // Nothing was initialised: the waiting step is done as it is let go.
    takeDeferredDeinitialize();
}

void IUIMainApp::enterRunMode(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token)
{
    post(new evUICIEnterRunMode(runMode, subMode, token));
}

void IUIMainApp::prepareModeChange(CUIConfirmationTokenPtr token) { post(new evUICIPrepareModeChange(token)); }

void IUIMainApp::doDeinitialize(CUIConfirmationTokenPtr token)
{
    if (mActive == nullptr)
        return;
    mActive->deinitialize(token);
    mActive = nullptr;
}

void IUIMainApp::startChildren() { startRunMode(); }

// Calls the sub-application's start before it posts the event, so onStartRunMode comes later. With
// none active the event is still posted and has no effect.
void IUIMainApp::startRunMode()
{
    if (mActive != nullptr)
        mActive->start();
    post(new evUICIStartRunMode());
}

void IUIMainApp::forwardPrepareModeChange(CUIConfirmationTokenPtr token)
{
    if (mActive != nullptr)
        mActive->prepareModeChange(token);
}

// Setup is stacked, other modes replace each other. From mode 0, entering 3 suspends 0 and
// initialises 3. Going back to 0 deinitialises 3 and resumes 0; going to 1 instead deinitialises
// 3, then the suspended 0, and initialises 1.
void IUIMainApp::switchToSubApp(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token)
{
    IUISubApp* old = mActive;
    IUISubApp* next = getSubApp(runMode, subMode);
    const bool leavingSetup = old != nullptr && old->getRunMode() == kSetupRunMode;
    // Stored before the test for the same sub-application, so a new sub-mode alone gets through
    // without an initialisation.
    if (next != nullptr)
        next->setModes(runMode, subMode);
    if (next == old)
        return;
    if (old != nullptr) {
        if (runMode == kSetupRunMode) {
            old->suspend();
            mSuspended = old;
        } else {
            old->deinitialize(token);
        }
    }
    if (next != nullptr) {
        if (leavingSetup && mSuspended != nullptr) {
            if (mSuspended == next) {
                next->resume();
            } else {
                mSuspended->deinitialize(token);
                next->initialize(token);
            }
            mSuspended = nullptr;
        } else {
            next->initialize(token);
        }
    }
    mActive = next;
}

void IUIMainApp::firstStartChecks(IUISubApp& active)
{
    // The flag is set only after a value was seen in a mode that asks. A start in mode 2, or
    // before the language has a value, leaves the check open for a later start.
    if (!gLanguagePromptDone.load()) {
        const PARI::CParameterPtr language = PARI::getParameter(kCurrentLanguage);
        const PARI::CVariant* value = ParamReads::value(language);
        // Any value ends the check; only an undefined language asks.
        if (value != nullptr && asksAtFirstStart(active.getRunMode())) {
            const std::string text = value->isString() ? value->getString() : std::string();
            if (text == "UNDEFINED" || text == "Undefined" || text == "undefined") {
                active.beforeSystemDialog();
                requestInitialUserSetup();
                active.afterSystemDialog();
            }
            gLanguagePromptDone.store(true);
        }
    }
    // No flag here: every start in a mode that asks does so again while the serial number has no
    // value.
    if (!ParamReads::hasValue(PARI::getParameter(kSerialNumber)) && asksAtFirstStart(active.getRunMode())) {
        active.beforeSystemDialog();
        requestSerialNumber();
        active.afterSystemDialog();
    }
}

bool IUIMainApp::handleReadyEvent(OMEvent& event)
{
    switch (event.getId()) {
    case evUICIStart::kId:
        // Started already: the run mode starts once more.
        startRunMode();
        return true;
    case evUICIStartRunMode::kId:
        // The sub-application and its modes are read now and not when the event was posted, so a
        // switch handled in between is respected.
        if (mActive != nullptr) {
            firstStartChecks(*mActive);
            mActive->onStartRunMode(mActive->getRunMode(), mActive->getSubMode());
        }
        return true;
    case evUICIPrepareModeChange::kId:
        forwardPrepareModeChange(static_cast<evUICIPrepareModeChange&>(event).getToken());
        return true;
    case evUICIEnterRunMode::kId: {
        auto& enter = static_cast<evUICIEnterRunMode&>(event);
        switchToSubApp(enter.getRunMode(), enter.getSubMode(), enter.getToken());
        return true;
    }
    default:
        return IUIReactiveAndMsgHandler::handleReadyEvent(event);
    }
}

} // namespace UICI
