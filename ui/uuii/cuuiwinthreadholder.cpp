/*
 * Hands out the UI thread until an atomic flag is closed, and ends and destroys that thread when
 * the holder is deleted.
 */
#include "ui/uuii/cuuiwinthreadholder.h"

#include "ui/uuii/cuuiwinthread.h"

namespace UUII {

CUUIWinThreadHolder::~CUUIWinThreadHolder()
{
    terminate();
    CUUIWinThread::destroyUIWinThread();
}

OMThread* CUUIWinThreadHolder::getThread()
{
    if (mClosed.load())
        return nullptr;
    return GetUIWinThread();
}

void CUUIWinThreadHolder::terminate()
{
    // The exchange lets just the first caller through, so the destructor may follow an explicit
    // terminate.
    if (mClosed.exchange(true))
        return;
    if (CUUIWinThread* thread = CUUIWinThread::peekUIWinThread())
        thread->terminateWinThread();
}

} // namespace UUII
