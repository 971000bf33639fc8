#include "persistence/plai/caccesssynch.h"

#include "oxf/OMOSFactory.h"

namespace PLAI {

CAccessSynch::CAccessSynch()
    : mFlag(OMOSFactory::instance()->createEventFlag())
{
    mFlag->reset();
}

CAccessSynch::~CAccessSynch() = default;

void CAccessSynch::signalResult(void* result)
{
    mResult.store(result);
    mStatus.store(result != nullptr ? kStatusSuccess : kStatusFailure);
    mFlag->signal();
}

void CAccessSynch::signalStatus(std::int32_t status)
{
    mStatus.store(status);
    mFlag->signal();
}

void CAccessSynch::waitForCompletion() { mFlag->wait(-1); }

} // namespace PLAI
