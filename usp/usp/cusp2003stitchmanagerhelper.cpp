/*
 * Delays the reprocessing of a combination: start and restart arm a one-shot timer whose expiry
 * calls the manager back. A request made while the timer is pending starts the delay anew, so a
 * burst of requests ends in one run.
 */
#include "usp/usp/cusp2003stitchmanagerhelper.h"

#include "usp/usp/cusp2003stitchmanager.h"

namespace USP {

class CUsp2003StitchManagerHelper::CTimer : public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    explicit CTimer(CUsp2003StitchManagerHelper& owner)
        : mOwner(owner)
    {
    }
    void onMessage(const MSGI::CMsgTimer&) override { mOwner.expired(); }

private:
    CUsp2003StitchManagerHelper& mOwner;
};

CUsp2003StitchManagerHelper::CUsp2003StitchManagerHelper(CUsp2003StitchManager* manager)
    : mManager(manager)
{
}

CUsp2003StitchManagerHelper::~CUsp2003StitchManagerHelper() = default;

void CUsp2003StitchManagerHelper::start(CUsp2003StitchManager* manager)
{
    mManager = manager;
    if (!mTimer)
        mTimer = std::make_unique<CTimer>(*this);
    mTimer->stopTimer();
    mTimer->startTimerOnce(kDelayMs);
}

void CUsp2003StitchManagerHelper::restart() { start(mManager); }

bool CUsp2003StitchManagerHelper::isArmed() const { return mTimer && mTimer->isArmed(); }

void CUsp2003StitchManagerHelper::expired()
{
    // Stopped before the call, so that a restart made during the reprocessing stays armed.
    mTimer->stopTimer();
    if (mManager != nullptr)
        mManager->reprocessCombination();
}

} // namespace USP
