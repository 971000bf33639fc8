/*
 * Watches the working threads through one parasite each and asks a single parasite per check, in
 * turn. The cursor names the next one to ask and is kept within the list when a parasite is
 * removed. Parasites are not deleted here but released, since they end on the thread they watch.
 */
#include "frame/twd/cthreadwatchdog.h"

#include "frame/ossi/ossiassert.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iworkingthread.h"
#include "frame/twd/cthreadparasite.h"
#include "frame/twd/twdtrace.h"

namespace TWD {

CThreadWatchDog::CThreadWatchDog(OMThread* thread)
    : mThread(thread)
{
    ZEL_ASSERT(thread != nullptr);
}

CThreadWatchDog::~CThreadWatchDog()
{
    for (CThreadParasite* parasite : mParasites)
        parasite->release();
    mParasites.clear();
}

void CThreadWatchDog::addThread(THMI::IWorkingThread*) {}

void CThreadWatchDog::removeThread(THMI::IWorkingThread* thread)
{
    for (std::size_t i = 0; i < mParasites.size(); ++i) {
        if (mParasites[i]->getWatchedThread() != thread)
            continue;
        CThreadParasite* parasite = mParasites[i];
        mParasites.erase(mParasites.begin() + static_cast<std::ptrdiff_t>(i));
        // The cursor keeps pointing at the parasite it would have asked.
        if (mCursor > i)
            --mCursor;
        // Removing the last entry wraps the cursor: with three parasites and the cursor at 2,
        // removing index 2 leaves two, so it returns to 0.
        if (mCursor >= mParasites.size())
            mCursor = 0;
        parasite->release();
        return;
    }
}

void CThreadWatchDog::attach(
    std::uint32_t deadlineMs, std::int32_t highestOsPriority, SYMI::CConfirmationTokenPtr token)
{
    if (THM::CThreadMGR::hasInstance()) {
        for (THMI::IWorkingThread* thread : THM::CThreadMGR::getInstance()->getWorkingThreads(highestOsPriority))
            mParasites.push_back(new CThreadParasite(thread, deadlineMs));
    }
    mCursor = 0;
    token.reset();
}

void CThreadWatchDog::rearm()
{
    for (CThreadParasite* parasite : mParasites)
        parasite->rearm();
}

bool CThreadWatchDog::check()
{
    // With nothing to watch the answer is true, and the modulo below never divides by zero.
    if (mCursor >= mParasites.size())
        return true;
    CThreadParasite* parasite = mParasites[mCursor];
    if (parasite->isAlive()) {
        mCursor = (mCursor + 1) % mParasites.size();
        return true;
    }
    // The cursor stays on the late parasite, so the next check reports it again unless it was
    // rearmed or removed.
    traceLine(
        TCSI::eTraceFatalError, "The thread '" + parasite->getWatchedThread()->getName() + "' has missed his deadline");
    return false;
}

} // namespace TWD
