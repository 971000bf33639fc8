#include "machine/mac/cmaintenancewatchdog.h"

#include "machine/mac/mactrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

namespace MAC {

namespace {

    // The latest value; none counts as 0, and so does one that is no
    // number (anyone may publish the parameter).
    std::int32_t latest(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && (value->isInt() || value->isFloat() || value->isBool()) ? value->getInt() : 0;
    }

    // Stored unsigned, computed signed.
    void addCount(SERI::ISerContext& sink, const char* name, std::int32_t* value)
    {
        SERI::CSimpleAttribute<std::uint32_t> attribute(name, reinterpret_cast<std::uint32_t*>(value));
        sink.addSimpleAttribute(attribute);
    }

} // namespace

void CMaintenanceWatchDog::describe(SERI::ISerContext& sink)
{
    addCount(sink, "LubricationStitchInterval", &mLubricationStitchInterval);
    addCount(sink, "LubricationWarningCount", &mLubricationWarningCount);
    addCount(sink, "LubricationWarningLimit", &mLubricationWarningLimit);
    addCount(sink, "ServiceStitchInterval", &mServiceStitchInterval);
    addCount(sink, "ServiceWarningCount", &mServiceWarningCount);
    addCount(sink, "ServiceWarningLimit", &mServiceWarningLimit);
}

bool CMaintenanceWatchDog::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(*this))
        return false;
    if (mServiceWarningLimit == 0 || mLubricationWarningLimit == 0) {
        trace(TCSI::eTraceError, std::string(kClassName) + ": a warning limit of 0 is not valid");
        return false;
    }
    return true;
}

void CMaintenanceWatchDog::checkMaintenance()
{
    if (mDone)
        return;
    mDone = true;
    // Never divided by 0, whatever was read.
    if (mServiceWarningLimit == 0 || mLubricationWarningLimit == 0)
        return;
    const std::int32_t s = latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE);
    const std::int32_t l = latest(PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION);
    const std::int32_t t = latest(PARI::ZEL_THREAD_CUT_CYCLES_TOTAL);
    const std::int32_t f = latest(PARI::ZEL_THREAD_CUT_CYCLES_FOR_SERVICE);

    if (f != 0 && f - t < 0)
        publish(PARI::ZEL_STITCHES_OVER_THREAD_CUTTER_CLEANING, f - t);

    std::int32_t d = s - (mServiceWarningCount / mServiceWarningLimit + 1) * mServiceStitchInterval;
    if (d < 0 && s > 3 * mServiceStitchInterval)
        d = s - mServiceStitchInterval;
    if (d > 0) {
        publish(PARI::ZEL_STITCHES_OVER_MAINTENANCE, s - mServiceStitchInterval);
        ++mServiceWarningCount;
        store();
    } else {
        const std::int32_t e
            = l - (mLubricationWarningCount / mLubricationWarningLimit + 1) * mLubricationStitchInterval;
        if (e > 0) {
            publish(PARI::ZEL_STITCHES_OVER_LUBRICATION, l - mLubricationStitchInterval);
            ++mLubricationWarningCount;
            store();
        }
    }

    if (s < mServiceStitchInterval && mServiceWarningCount != 0) {
        mServiceWarningCount = 0;
        store();
    }
    if (l < mLubricationStitchInterval && mLubricationWarningCount != 0) {
        mLubricationWarningCount = 0;
        store();
    }
}

void CMaintenanceWatchDog::store()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return;
    PLAI::CAccessSynch synch;
    persistence->storeObject(*this, &synch);
    synch.waitForCompletion();
}

void CMaintenanceWatchDog::publish(std::int32_t id, std::int32_t value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

} // namespace MAC
