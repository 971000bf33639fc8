/*
 * Computes a new correction for one end of the speed slider from its current position and sends it
 * as a parameter change. Both corrections, their limits and the position must be readable first;
 * if one is missing or the remaining range is empty, the command fails without sending anything.
 */
#include "machine/mssi/ccmdmsscalibrationslider.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <cstdint>

namespace MSSI {

namespace {

    // The latest published value and its limits; false when one is missing.
    bool readLimits(PARI::PARAM_ID id, std::int32_t& value, std::int32_t& min, std::int32_t& max)
    {
        // Holds the parameter while the raw variant pointers below are read.
        PARI::CParameterPtr parameter = PARI::getParameter(id);
        if (!parameter || !parameter.hasValue())
            return false;
        PARI::CVariant* current = parameter->getValue(PARI::LAYER_TEMP);
        PARI::CVariant* low = parameter->getMinValue();
        PARI::CVariant* high = parameter->getMaxValue();
        // Anyone may publish the parameter: figures that are no numbers are
        // missing.
        if (current == nullptr || low == nullptr || high == nullptr || !current->isNumeric() || !low->isNumeric()
            || !high->isNumeric())
            return false;
        // The outputs are written after all checks have passed, so a false return leaves them
        // untouched.
        value = current->getInt();
        min = low->getInt();
        max = high->getInt();
        return true;
    }

} // namespace

void CCmdMSSCalibrationSlider::doExecute()
{
    std::int32_t minCorrection = 0;
    std::int32_t minLow = 0;
    std::int32_t minHigh = 0;
    std::int32_t maxCorrection = 0;
    std::int32_t maxLow = 0;
    std::int32_t maxHigh = 0;
    std::int32_t position = 0;
    // Evaluation stops at the first figure that can't be read, and one trace line covers all three
    // cases.
    if (!readLimits(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, minCorrection, minLow, minHigh)
        || !readLimits(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, maxCorrection, maxLow, maxHigh)
        || !PARI::getIntParameterValue(PARI::ZEL_SSU_SLIDER_POS, position)) {
        trace("the slider's calibration parameters are not published", TCSI::eTraceError);
        notifyFailed();
        return;
    }
    // Widened before adding, because the sum of two 32-bit figures may not fit in 32 bits. The
    // difference and the product below stay in 64 bits for the same reason.
    const std::int64_t lower = static_cast<std::int64_t>(minLow) + minCorrection;
    const std::int64_t upper = static_cast<std::int64_t>(maxHigh) - maxCorrection;
    // Equal ends count as no range too.
    if (upper <= lower) {
        notifyFailed();
        return;
    }
    // Takes position as hundredths of the range: with ends 10 and 210 and position 25, d is 200 *
    // 25 / 100 = 50. Multiplying first keeps the precision; the division drops any fraction.
    const auto d = static_cast<std::int32_t>((upper - lower) * position / 100);
    if (mUpper)
        sendInt(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, maxHigh - d);
    else
        sendInt(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, d);
    notifySuccessful();
}

} // namespace MSSI
