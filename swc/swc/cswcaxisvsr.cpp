/*
 * Sends the stitch length to the regulator foot and derives the axis limits from the foot's last
 * range message. The getters share maxMm() and neutralMm() and mirror them around zero, so the
 * lower limits are the negated upper ones.
 */
#include "swc/swc/cswcaxisvsr.h"

#include "asl/asli/cmsgaslrange.h"
#include "swc/swc/cswchelper.h"

#include <cmath>

namespace SWC {

CSwcAxisVSR::CSwcAxisVSR(const char* name)
    : CSwcLogicalAxis(name)
{
}

void CSwcAxisVSR::doMove(float aValue)
{
    // The sign is dropped because the message carries an unsigned length: -2.5 is kept as 2.5 and
    // sent as 2500.
    mLastValue = std::fabs(aValue);
    mSender.send(static_cast<std::uint32_t>(CSWCHelper::roundHalfAwayFromZero(mLastValue * 1000.0)));
}

bool CSwcAxisVSR::getActualValue(float& value)
{
    value = mLastValue;
    return true;
}

float CSwcAxisVSR::maxMm()
{
    const auto range = ASLI::CMsgASLRange::getLastRange();
    return range.get() != nullptr ? static_cast<float>(range->getStitchLengthMax()) / 1000.0F : 4.0F;
}

float CSwcAxisVSR::neutralMm()
{
    const auto range = ASLI::CMsgASLRange::getLastRange();
    return range.get() != nullptr ? static_cast<float>(range->getStitchLengthMin()) / 1000.0F : 0.4F;
}

// Without a published range the steps are 0, although the millimetre getters still give their
// fallback values.
std::int32_t CSwcAxisVSR::toSteps(float mm)
{
    const auto range = ASLI::CMsgASLRange::getLastRange();
    if (range.get() == nullptr)
        return 0;
    // A resolution of 0 or less would spoil the division, so 0.1 stands in: 4 mm then makes 40
    // steps.
    const float resolution = range->getStitchLengthResolution() > 0.0F ? range->getStitchLengthResolution() : 0.1F;
    return CSWCHelper::roundHalfAwayFromZero(mm / resolution);
}

void CSwcAxisVSR::getMinSteps(std::int32_t& steps) { steps = toSteps(-maxMm()); }
void CSwcAxisVSR::getMaxSteps(std::int32_t& steps) { steps = toSteps(maxMm()); }
void CSwcAxisVSR::getMinMm(float& mm) { mm = -maxMm(); }
void CSwcAxisVSR::getMaxMm(float& mm) { mm = maxMm(); }
void CSwcAxisVSR::getNeutralLowerSteps(std::int32_t& steps) { steps = toSteps(-neutralMm()); }
void CSwcAxisVSR::getNeutralUpperSteps(std::int32_t& steps) { steps = toSteps(neutralMm()); }
void CSwcAxisVSR::getNeutralLowerMm(float& mm) { mm = -neutralMm(); }
void CSwcAxisVSR::getNeutralUpperMm(float& mm) { mm = neutralMm(); }

} // namespace SWC
