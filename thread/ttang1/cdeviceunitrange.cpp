#include "thread/ttang1/cdeviceunitrange.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace TTANG1 {

namespace {

    bool calibrated(PARI::PARAM_ID id, std::int32_t& value)
    {
        bool done = false;
        return PARI::getBoolParameterValue(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE, done) && done
            && PARI::getIntParameterValue(id, value);
    }

} // namespace

void CDeviceUnitRange::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int32_t> min("Min", &mMin, false);
    sink.addSimpleAttribute(min);
    SERI::CSimpleAttribute<std::int32_t> max("Max", &mMax, false);
    sink.addSimpleAttribute(max);
}

std::int32_t CDeviceUnitRange::getMax()
{
    std::int32_t m = 0;
    if (!calibrated(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, m))
        return mMax;
    const bool beyond = mMax < m;
    if (beyond && m != mLastCalibratedMax) {
        sendInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, mMax);
        CMsgPARSaveParameterSettingsSender::send();
    }
    mLastCalibratedMax = m;
    return beyond ? mMax : m;
}

std::int32_t CDeviceUnitRange::getMin()
{
    std::int32_t m = 0;
    if (!calibrated(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, m))
        return mMin;
    const bool beyond = m < mMin;
    if (beyond && m != mLastCalibratedMin) {
        sendInt(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, mMin);
        CMsgPARSaveParameterSettingsSender::send();
    }
    mLastCalibratedMin = m;
    return beyond ? mMin : m;
}

bool CDeviceUnitRange::clamp(std::int32_t& steps)
{
    const std::int32_t low = getMin();
    const std::int32_t high = getMax();
    const std::int32_t limited = std::max(low, std::min(high, steps));
    const bool inside = limited == steps;
    steps = limited;
    return inside;
}

} // namespace TTANG1
