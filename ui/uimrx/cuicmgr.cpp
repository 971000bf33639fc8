/*
 * Owns the main application and passes the system's steps on to it. A step's token is wrapped in a
 * UI token and handed over with the call; where there is no main application it is dropped, which
 * confirms the step, and the two steps with a bool answer true.
 */
#include "ui/uimrx/cuicmgr.h"

#include "ui/uimrx/cuimainapp.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuii/iuuimgr.h"

namespace UIMRX {

namespace {
    constexpr std::int32_t kFatalErrorId = -1;
    constexpr std::int32_t kSeverityFatal = 2;

    // Null without a UI manager as well as with one that has no thread; doInitialize treats both
    // alike.
    OMThread* uiThread()
    {
        UUII::IUUIMGR* window = UUII::IUUIMGR::getInstance();
        return window != nullptr ? window->getWinThread() : nullptr;
    }
} // namespace

CUICMGR::CUICMGR() = default;

CUICMGR::~CUICMGR()
{
    // The application goes while this manager is still the instance, so code run by its end can
    // find it.
    mMainApp.reset();
    clearInstance(this);
}

UICI::IUIMainApp* CUICMGR::getMainApp() { return mMainApp.get(); }

void CUICMGR::doCreateSubSystem()
{
    mMainApp = std::make_unique<CUIMainApp>(hasThread() ? getThread() : nullptr);
    // A part that failed its set-up reports itself; the UI runs with the rest.
    mMainApp->create();
}

void CUICMGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    OMThread* thread = uiThread();
    // The checks run from left to right: the behaviour is started only with an application and a
    // thread, and initialize follows only once it has started.
    if (mMainApp == nullptr || thread == nullptr || !mMainApp->startBehavior(thread))
        return; // the token is let go: confirmed
    mMainApp->initialize(new UICI::CUIConfirmationToken(token, nullptr));
}

void CUICMGR::doPrepareModeChange(SYMI::CConfirmationTokenPtr token)
{
    if (mMainApp != nullptr)
        mMainApp->prepareModeChange(new UICI::CUIConfirmationToken(token, nullptr));
}

void CUICMGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    // A modal window holds the application that opened it: it closes first,
    // so that the application can take its end.
    if (UUII::CUUIWinThread* thread = UUII::CUUIWinThread::peekUIWinThread())
        thread->endModalLoops();
    if (mMainApp != nullptr)
        mMainApp->deinitialize(new UICI::CUIConfirmationToken(token, nullptr));
}

void CUICMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token)
{
    if (mMainApp != nullptr)
        mMainApp->enterRunMode(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode),
            new UICI::CUIConfirmationToken(token, nullptr));
}

bool CUICMGR::doReadConfiguration() { return mMainApp == nullptr || mMainApp->readConfiguration(); }

bool CUICMGR::doResolveRelations()
{
    // Without a UI manager the relations are not resolved and the step still succeeds.
    return mMainApp == nullptr || UUII::IUUIMGR::getInstance() == nullptr || mMainApp->resolveRelations();
}

void CUICMGR::onSystemFatalError()
{
    EXMI::CMsgEXMThrowException::CMsgEXMThrowExceptionSender::send(
        kFatalErrorId, kSeverityFatal, std::string(kFatalErrorInfo));
}

} // namespace UIMRX
