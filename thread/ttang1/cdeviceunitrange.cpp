/*
 * Gives the limits for the tension stepper, preferring calibrated values over configured ones as
 * long as they fit the configured range. getMin() and getMax() share calibratedEnd(), which may
 * send a correcting parameter change and a save request, so even a plain query or a clamp() can
 * cause messages.
 */
#include "thread/ttang1/cdeviceunitrange.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"
#include "thread/ttang1/ttang1trace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <string>

namespace TTANG1 {

namespace {

    // The value counts only if the calibration is marked as done and the parameter can be read.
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

std::int32_t CDeviceUnitRange::calibratedEnd(PARI::PARAM_ID id, bool upper, std::int32_t& lastSeen)
{
    const std::int32_t configured = upper ? mMax : mMin;
    std::int32_t m = 0;
    if (!calibrated(id, m))
        return configured;
    const bool beyond = upper ? mMax < m : m < mMin;
    // The parameter may come from outside (port 6) with any number: an end
    // past the other configured end would invert the range, and a target
    // clamped into it would run the stepper for billions of steps.
    const bool across = upper ? m < mMin : mMax < m;
    // With a range of 0 to 1000 and a calibrated maximum of 1200, the first call asks for 1000 and
    // returns it. While 1200 is still read, later calls return 1000 without asking again.
    if ((beyond || across) && m != lastSeen) {
        if (across)
            getTraceArea().traceText(TCSI::eTraceError,
                std::string(PARI::getParameterName(id)) + " " + std::to_string(m) + " lies outside the range "
                    + std::to_string(mMin) + ".." + std::to_string(mMax) + ": " + std::to_string(configured)
                    + " taken");
        sendInt(id, configured);
        CMsgPARSaveParameterSettingsSender::send();
    }
    // Remembered for good values too, so a bad value that comes back after a good one is corrected
    // again.
    lastSeen = m;
    return beyond || across ? configured : m;
}

std::int32_t CDeviceUnitRange::getMax()
{
    return calibratedEnd(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, true, mLastCalibratedMax);
}

std::int32_t CDeviceUnitRange::getMin()
{
    return calibratedEnd(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, false, mLastCalibratedMin);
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
