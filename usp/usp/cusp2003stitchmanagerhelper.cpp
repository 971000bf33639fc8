#include "usp/usp/cusp2003stitchmanagerhelper.h"

#include "usp/usp/cusp2003stitchmanager.h"

namespace USP {

CUsp2003StitchManagerHelper::CUsp2003StitchManagerHelper(CUsp2003StitchManager* manager)
    : mManager(manager)
{
}

void CUsp2003StitchManagerHelper::start(CUsp2003StitchManager* manager)
{
    mManager = manager;
    stopTimer();
    startTimerOnce(kDelayMs);
}

void CUsp2003StitchManagerHelper::restart() { start(mManager); }

void CUsp2003StitchManagerHelper::onMessage(const MSGI::CMsgTimer&)
{
    stopTimer();
    if (mManager != nullptr)
        mManager->reprocessCombination();
}

} // namespace USP
