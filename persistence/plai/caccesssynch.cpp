#include "persistence/plai/caccesssynch.h"

#include "oxf/OMOSFactory.h"

namespace PLAI {

CAccessSynch::CAccessSynch() : m_flag(OMOSFactory::instance()->createEventFlag())
{
    m_flag->reset();
}

CAccessSynch::~CAccessSynch() = default;

void CAccessSynch::signalResult(void* result)
{
    m_result.store(result);
    m_status.store(result != nullptr ? kStatusSuccess : kStatusFailure);
    m_flag->signal();
}

void CAccessSynch::signalStatus(std::int32_t status)
{
    m_status.store(status);
    m_flag->signal();
}

void CAccessSynch::waitForCompletion()
{
    m_flag->wait(-1);
}

} // namespace PLAI
