/*
 * Drives the life of the screen window from the manager's side. Initializing hands the UI thread a
 * new adapter around the chosen backend, together with the token that reports the outcome;
 * preparing to terminate and terminating then take the window loop down in that order. The graphic
 * screen frames this: it is made before the loop starts and goes after terminateWinLoop was
 * called.
 */
#include "ui/uuiwin32/cuuiwin32mgr.h"

#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuiwin32/cgraphicscreen.h"
#include "ui/uuiwin32/cwinmsgadapter.h"

namespace UUIWin32 {

CUUIWin32MGR::CUUIWin32MGR()
    : CUUIWin32MGR(
        platform::window::backendChoiceFromEnvironment().value_or(platform::window::BackendChoice::automatic))
{
}

CUUIWin32MGR::CUUIWin32MGR(platform::window::BackendChoice choice)
    : mChoice(choice)
{
}

// Defined here because the unique_ptr needs the full CGraphicScreen to delete it, and the header
// just declares that class.
CUUIWin32MGR::~CUUIWin32MGR() = default;

void CUUIWin32MGR::doCreateSubSystem() { mGraphicScreen = std::make_unique<CGraphicScreen>(); }

void CUUIWin32MGR::doInitialize(SYMI::CConfirmationTokenPtr token)
{
    UUII::CUUIWinThread* thread = getWinThread();
    if (thread == nullptr) {
        if (token)
            token->fail();
        return;
    }
    thread->startWinLoop(new CWinMsgAdapter(platform::window::createBackend(mChoice)), token);
}

void CUUIWin32MGR::doPrepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    UUII::CUUIWinThread* thread = getWinThread();
    // No window to prepare (the boot failed before it opened, or it was
    // closed): the shutdown goes on, so that the process can end.
    if (thread == nullptr || !thread->hasAdapter()) {
        // Letting go of the token without failing it counts as done.
        token.reset();
        return;
    }
    thread->endModalLoops();
    thread->prepareTerminateWinLoop(token);
}

void CUUIWin32MGR::doTerminate()
{
    if (UUII::CUUIWinThread* thread = getWinThread())
        thread->terminateWinLoop();
    mGraphicScreen.reset();
}

UUII::CUUIWinThread* CUUIWin32MGR::getWinThread() { return UUII::CUUIWinThread::GetUIWinThread(); }

} // namespace UUIWin32
