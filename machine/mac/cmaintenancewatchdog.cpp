/*
 * Compares the latest published stitch and thread-cut figures with stored limits and publishes by
 * how much they are exceeded. readConfiguration fills intervals, limits and warning counts from
 * persistence; it has to run before checkMaintenance, or the check works with the defaults. The
 * check runs once per object and writes changed counts back through store, so the warnings given
 * at one power-on decide the threshold at the next.
 */
#include "machine/mac/cmaintenancewatchdog.h"

#include "machine/mac/mactrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/caccesssynch.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
        // The cast lets a negative member travel as its 32-bit pattern: a stored 4294967295 comes
        // back as -1.
        SERI::CSimpleAttribute<std::uint32_t> attribute(name, reinterpret_cast<std::uint32_t*>(value));
        sink.addSimpleAttribute(attribute);
    }

    // The stored figures and the published counts may be any 32-bit value:
    // the check is computed in 64 bits and what it publishes or counts is
    // held within 32.
    std::int32_t saturated(std::int64_t value)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // (count / limit + 1) intervals: the threshold widens by one interval
    // after each limit of warnings.
    std::int64_t threshold(std::int32_t count, std::int32_t limit, std::int32_t interval)
    {
        // The integer division makes the steps: with a limit of 3, counts 0 to 2 give one interval
        // and 3 to 5 give two. The caller must rule out a limit of 0 first.
        return (std::int64_t { count } / limit + 1) * interval;
    }

} // namespace

// The same list serves loading and storing, which is why addresses are passed. The names are the
// element names of the stored record, so renaming one cuts it off from records already written.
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
    // The loaded values stay in the members after this refusal, so checkMaintenance has to test
    // the limits again.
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
    // Set before the limits are tested, so a run that stops there also counts as the one run.
    mDone = true;
    // Never divided by 0, whatever was read.
    if (mServiceWarningLimit == 0 || mLubricationWarningLimit == 0)
        return;
    const std::int64_t s = latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE);
    const std::int64_t l = latest(PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION);
    const std::int64_t t = latest(PARI::ZEL_THREAD_CUT_CYCLES_TOTAL);
    const std::int64_t f = latest(PARI::ZEL_THREAD_CUT_CYCLES_FOR_SERVICE);

    // A service figure of 0 switches this report off. The published value is negative, 10 - 12 =
    // -2, and no warning count is kept for it.
    if (f != 0 && f - t < 0)
        publish(PARI::ZEL_STITCHES_OVER_THREAD_CUTTER_CLEANING, saturated(f - t));

    std::int64_t d = s - threshold(mServiceWarningCount, mServiceWarningLimit, mServiceStitchInterval);
    // Caps the widening: with count 12, limit 3 and interval 2000000 the threshold is 10000000,
    // but s = 7000000 already passes three intervals, so d becomes 5000000 and the warning is
    // given.
    if (d < 0 && s > 3 * std::int64_t { mServiceStitchInterval })
        d = s - mServiceStitchInterval;
    if (d > 0) {
        // The excess is published over one plain interval, not over the widened threshold that d
        // was measured against.
        publish(PARI::ZEL_STITCHES_OVER_MAINTENANCE, saturated(s - mServiceStitchInterval));
        mServiceWarningCount = saturated(std::int64_t { mServiceWarningCount } + 1);
        store();
    } else {
        // Reached only when service is not due, so one check never announces both. There is no
        // three-interval cap here.
        const std::int64_t e
            = l - threshold(mLubricationWarningCount, mLubricationWarningLimit, mLubricationStitchInterval);
        if (e > 0) {
            publish(PARI::ZEL_STITCHES_OVER_LUBRICATION, saturated(l - mLubricationStitchInterval));
            mLubricationWarningCount = saturated(std::int64_t { mLubricationWarningCount } + 1);
            store();
        }
    }

    if (s < mServiceStitchInterval && mServiceWarningCount != 0) {
        mServiceWarningCount = 0;
        store();
    }
    // Tested apart from the branches above, so a lubrication count is cleared even in a check that
    // warned about service.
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
    // synch is a local handed over by address, so this function must not return before the store
    // has finished with it.
    synch.waitForCompletion();
}

void CMaintenanceWatchDog::publish(std::int32_t id, std::int32_t value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

} // namespace MAC
