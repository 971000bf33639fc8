#include "embroidery/emmcmd/cefsignalutility.h"

#include "drive/umsi/iwindowdata.h"
#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace EMMCmd {

namespace {
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    constexpr double kDefaultThickness = 4.0;
    constexpr double kMediumThickness = 7.5;

    double fabricThickness()
    {
        double thickness = kDefaultThickness;
        CDriveSpeedParameters::readDouble(PARI::EBY_FABRIC_THICKNESS, thickness);
        return thickness;
    }
} // namespace

void CEfSignalUtility::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<double> correction("CorrectionFactor", &mCorrectionFactor);
    sink.addSimpleAttribute(correction);
    SERI::CSimpleAttribute<std::int32_t> offset("OffsetAngle", &mOffsetAngle);
    sink.addSimpleAttribute(offset);
    SERI::CSimpleAttribute<double> reduction("EfStopAngleReduction", &mEfStopAngleReduction);
    sink.addSimpleAttribute(reduction);
}

double CEfSignalUtility::getAngle(std::int32_t dx, std::int32_t dy)
{
    double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kDegrees;
    if (angle < 0.0)
        angle += 360.0;
    else if (angle > 360.0)
        angle -= 360.0;
    return angle;
}

double CEfSignalUtility::getCorrection(std::int32_t dx, std::int32_t dy)
{
    if (mCorrectionFactor == 0.0)
        return 0.0;
    return std::sin((getAngle(dx, dy) - mOffsetAngle) / kDegrees) * mCorrectionFactor;
}

double CEfSignalUtility::getReleaseAngle(std::int32_t speed, double timeMs, double angle)
{
    const double step = getDegreesPerStep();
    const double turned = angle - timeMs * 360.0 * speed / 60000.0;
    const double snapped = static_cast<double>(static_cast<std::int32_t>(turned / step + 0.5)) * step;
    std::int16_t start = 0;
    std::int16_t end = 0;
    if (!getWindowSteps(start, end))
        return snapped;
    return std::max(snapped, start * step);
}

double CEfSignalUtility::evaluatePolynomial(double x, double c3, double c2, double c1, double c0)
{
    return (x * x * x * c3 - x * x * c2 + x * c1 + c0) / 1000.0;
}

std::int32_t CEfSignalUtility::getMoveEnabledStart()
{
    return static_cast<std::int32_t>(fabricThickness() * 3.067 + 71.8 + 0.5);
}

std::int32_t CEfSignalUtility::getMoveEnabledEnd()
{
    return static_cast<std::int32_t>(288.1 - fabricThickness() * 3.053 + 0.5);
}

double CEfSignalUtility::getDegreesPerStep()
{
    const std::int32_t resolution = UMSI::getWindowResolution();
    return resolution != 0 ? 360.0 / resolution : 1.0;
}

std::string CEfSignalUtility::getMoveEnabledWindowName()
{
    double thickness = 0.0;
    if (!CDriveSpeedParameters::readDouble(PARI::EBY_FABRIC_THICKNESS, thickness))
        return {};
    if (thickness < kMediumThickness)
        return kDefaultFabricWindow;
    if (thickness > kMediumThickness)
        return kThickFabricWindow;
    return kMediumFabricWindow;
}

bool CEfSignalUtility::getWindowSteps(std::int16_t& start, std::int16_t& end)
{
    const std::string name = getMoveEnabledWindowName();
    return !name.empty() && UMSI::getWindowData(name, start, end);
}

double CEfSignalUtility::getMoveEnabledStartAngle()
{
    std::int16_t start = 0;
    std::int16_t end = 0;
    return getWindowSteps(start, end) ? start * getDegreesPerStep() : 0.0;
}

double CEfSignalUtility::getMoveEnabledEndAngle()
{
    std::int16_t start = 0;
    std::int16_t end = 0;
    return getWindowSteps(start, end) ? end * getDegreesPerStep() : 0.0;
}

std::int32_t CEfSignalUtility::getTimeToWindowEnd(double angle, std::int32_t speed)
{
    if (speed <= 0)
        return std::numeric_limits<std::int32_t>::max();
    const double remaining = getMoveEnabledEndAngle() - mEfStopAngleReduction - angle;
    return static_cast<std::int32_t>(remaining * 60000.0 / (speed * 360.0) + 0.5);
}

} // namespace EMMCmd
