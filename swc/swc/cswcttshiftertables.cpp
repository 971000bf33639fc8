/*
 * Turns scales, offset X and sewing angles into a tension, a factor or an emphasis by table
 * look-up. Control links supply the current scale or angle, the needle range turns a scale into a
 * stitch size, and that size or angle is the look-up key. Results go to the tension axis, to the
 * Default of the parameter in the notice or, for practical stitches, through the processor to the
 * temporary layer. Some strategies keep state between calls: the last width and length, a
 * correction table, or the two selected sectors. So prepare() must run before a direction look-up,
 * and notifyDirection() before a scale notice that is to use a new angle.
 */
#include "swc/swc/cswcttshiftertables.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswclogicalaxis.h"
#include "swc/swc/swcparametervalue.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <algorithm>
#include <cmath>

namespace SWC {

namespace {

    // The answer of the read is not passed on: if it writes nothing, the result is 0.0 and an
    // emphasis multiplied by it gives a Default of 0.
    double defaultValue(const PARI::CParameterPtr& parameter)
    {
        double value = 0.0;
        readLayerValue(parameter, PARI::LAYER_DEFAULT, value);
        return value;
    }

    void setDefault(PARI::CParameterPtr& parameter, double value)
    {
        parameter->setDefaultValue(new PARI::CVariant(static_cast<float>(value)));
    }

} // namespace

// Keeps the pointer, not a copy of the text, so the name must outlive the object. The derived
// classes pass their static kClassName, which prepare() also uses as the table's name.
CSwcTTShifterTableStrategy::CSwcTTShifterTableStrategy(
    CSwcConfiguration* configuration, CSwcAxisServer* axes, const char* className)
    : ISwcThreadTensionShifter(configuration, axes)
    , mClassName(className)
{
}

bool CSwcTTShifterStrategyDependingOnOffsetX::calculateThreadTensionValue(double& value)
{
    const double offsetX = scaleValue(controlLink(PARI::SEW_OFFSET_X), PARI::SEW_OFFSET_X);
    double c = offsetX;
    double machineMin = 0.0;
    double machineMax = 0.0;
    double restrictedMin = 0.0;
    double restrictedMax = 0.0;
    // Scales the offset by the share of the machine range that the restricted range leaves: 4.5 of
    // 9.0 turns an offset of 0.8 into 0.4. Both ranges must be readable, otherwise the offset is
    // used as it is. The 0.001 keeps an empty machine range from dividing by zero.
    if (CSWCHelper::getControlLinkRange(machineMin, machineMax, PARI::SEW_MACHINE_RANGE_X)
        && CSWCHelper::getControlLinkRange(restrictedMin, restrictedMax, PARI::SEW_RESTRICTED_RANGE_X))
        c = (restrictedMax - restrictedMin) / std::max(0.001, machineMax - machineMin) * offsetX;
    const double scaleY = scaleValue(controlLink(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y);
    // Moves an offset of -1 to 1 onto a key of 0 to 10: -1 gives 0, 0 gives 5 and 0.4 gives 7.
    const bool found = getCorrespondingThreadTensionValue((c + 1.0) * 5.0, scaleY * getNeedlePositionYMax(), value);
    traceInfo("CSwcTTShifterStrategyDependingOnOffsetX::notifyScaleChanged");
    traceInfo("             OffsetX = " + number(c));
    traceInfo("              ScaleY = " + number(scaleY));
    traceInfo(" ThreadTensionOffset = " + number(value));
    return found;
}

// Uses offset X as read, without the range ratio of calculateThreadTensionValue(), so the two can
// look up different keys for the same offset.
bool CSwcTTShifterStrategyDependingOnOffsetX::notifyTableScaleChanged(PARI::CParameterPtr parameter)
{
    const PARI::CParameterPtr tension = controlLink(PARI::SEW_THREAD_TENSION);
    if (!tension)
        return false;
    const double offsetX = scaleValue(controlLink(PARI::SEW_OFFSET_X), PARI::SEW_OFFSET_X);
    const double scaleY = scaleValue(controlLink(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y);
    double value = 0.0;
    getCorrespondingThreadTensionValue((offsetX + 1.0) * 5.0, scaleY * getNeedlePositionYMax(), value);
    if (CSwcLogicalAxis* axis = tensionAxis())
        axis->setEmphasis(static_cast<float>(value));
    // With an emphasis of 1.2 and a tension Default of 4.0 the parameter's Default becomes 4.8.
    // This happens even when there is no tension axis.
    if (parameter)
        setDefault(parameter, value * defaultValue(tension));
    return true;
}

// The notice overwrites the Default of the parameter it gets. A clone takes that write, so the
// control link of offset X keeps its own Default and only the emphasis takes effect.
void CSwcTTShifterStrategyDependingOnOffsetX::applyCurrentScale()
{
    const PARI::CParameterPtr offset = controlLink(PARI::SEW_OFFSET_X);
    if (offset)
        notifyTableScaleChanged(PARI::CParameterPtr(offset->clone()));
}

// The rounded size is both look-up key and cached value, so old and new sizes lie on the same
// grid.
double CSwcTTShifterStrategyRegularPracticalStitchPattern::width() const
{
    return CSWCHelper::roundTo(
        scaleValue(controlLink(PARI::SEW_SCALE_X), PARI::SEW_SCALE_X) * getNeedlePositionXRange(), 0.05);
}

double CSwcTTShifterStrategyRegularPracticalStitchPattern::length() const
{
    return CSWCHelper::roundTo(
        scaleValue(controlLink(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y) * getNeedlePositionYMax(), 0.05);
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::calculateThreadTensionValue(double& value)
{
    const double w = width();
    const double l = length();
    double table = 0.0;
    const bool found = getCorrespondingThreadTensionValue(w, l, table);
    value = table / 10.0;
    traceInfo("              ScaleX = " + number(w));
    traceInfo("              ScaleY = " + number(l));
    traceInfo(" ThreadTensionOffset = " + number(value));
    return found;
}

// The table yields no emphasis here, so the caller's second argument keeps the value it came with.
bool CSwcTTShifterStrategyRegularPracticalStitchPattern::computeTension(double& tension, double&)
{
    return calculateThreadTensionValue(tension);
}

// The flag holds back one sending only. The cached sizes serve as the old sizes in the next notice
// whether it is set or not.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::cacheScales()
{
    mCachedWidth = width();
    mCachedLength = length();
    mCachedValid = true;
}

bool CSwcTTShifterStrategyRegularPracticalStitchPattern::notifyTableScaleChanged(PARI::CParameterPtr)
{
    const PARI::CParameterPtr link = controlLink(PARI::SEW_THREAD_TENSION);
    if (!link)
        return false;
    const PARI::CParameterPtr copy(link->clone());
    double v = 0.0;
    calculateThreadTensionValue(v);
    double temp = 0.0;
    double base = 0.0;
    const bool hasDefault = readLayerValue(copy, PARI::LAYER_DEFAULT, base);
    // The user's change is the temporary tension minus the Default. If either layer is missing it
    // counts as 0, and the formula below then yields the table's tension alone.
    const double delta = readLayerValue(copy, PARI::LAYER_TEMP, temp) && hasDefault ? temp - base : 0.0;
    CSwcLogicalAxis* axis = tensionAxis();

    bool show = true;
    // With the strategy hidden, the difference from the user's tension goes to the axis as an
    // offset: 4.4 from the table and 4.0 from the user give 0.4. An unreadable setting leaves show
    // at true and skips this branch.
    if (PARI::getBoolParameterValue(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, show) && !show && hasDefault) {
        double user = base;
        readLayerValue(copy, PARI::LAYER_USER, user);
        if (axis != nullptr)
            axis->setOffset(static_cast<float>(v - user));
        // Returns before the cache is touched, so the cached sizes and a pending cacheScales()
        // wait for a later notice.
        return true;
    }

    // Clears an offset that the hidden branch may have left, which would otherwise stay on the
    // axis beside the temporary tension.
    if (axis != nullptr)
        axis->setOffset(0.0F);
    const double newWidth = width();
    const double newLength = length();
    double oldValue = 0.0;
    double newValue = 0.0;
    // Raw table values are enough, as the factor of 10 cancels in the ratio. With a Default of
    // 4.0, a temporary 4.6, an old value of 30 and a new one of 40, the tension is 40 x 0.6 / 30 +
    // 4.0 = 4.8. The old look-up must come before the cache is overwritten.
    getCorrespondingThreadTensionValue(mCachedWidth, mCachedLength, oldValue);
    getCorrespondingThreadTensionValue(newWidth, newLength, newValue);
    mCachedWidth = newWidth;
    mCachedLength = newLength;
    // Without an old table value the user's change cannot be scaled: the
    // table's tension alone.
    const double tension = oldValue != 0.0 ? newValue * delta / oldValue + v : v;
    if (!mCachedValid) {
        const PARI::CParameterPtr next(link->clone());
        next->setTempFloat(static_cast<float>(tension));
        if (USPI::IUniversalSewingProcessor* usp = CSWCHelper::getProcessor())
            usp->setControlLinkValue(next, nullptr, true, true, false, PARI::LAYER_TEMP);
    }
    mCachedValid = false;
    return true;
}

// The notice ignores its parameter and reads the links itself; the scale link only decides whether
// it runs.
void CSwcTTShifterStrategyRegularPracticalStitchPattern::applyCurrentScale()
{
    const PARI::CParameterPtr scale = controlLink(PARI::SEW_SCALE_X);
    if (scale)
        notifyTableScaleChanged(PARI::CParameterPtr(scale->clone()));
}

// Answers true whether or not the table loaded; the look-ups test isLoaded() themselves and then
// answer false.
bool CSwcTTShifterStrategyDependingOnDirectionOnly::prepare()
{
    mTable = std::make_unique<CSwcTTCorrection>(kClassName);
    return true;
}

bool CSwcTTShifterStrategyDependingOnDirectionOnly::getValue(double key, double& value)
{
    if (!mTable || !mTable->isLoaded())
        return false;
    value = mTable->correct(key);
    return true;
}

bool CSwcTTShifterStrategyDependingOnDirectionOnly::calculateThreadTensionValue(double& value)
{
    double pattern = 0.0;
    if (!mTable || !mTable->isLoaded() || !readDoubleValue(controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE), pattern))
        return false;
    // The combination angle is optional and counts as 0, while the pattern angle is required.
    // Their sum can pass a full turn, as 300 + 90 = 390 does, hence the normalising.
    double combination = 0.0;
    readDoubleValue(controlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), combination);
    value = mTable->correct(normaliseAngle(pattern + combination));
    return true;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::createAngleSectors()
{
    bool all = true;
    auto make = [&all](auto sector) -> std::unique_ptr<ISwcTTAAngleSector> {
        // initialize() stands before the && so that a failed sector does not keep the later ones
        // from being initialised.
        all = sector->initialize() && all;
        return sector;
    };
    mSectors[0] = make(std::make_unique<CSwcTTA_0_AngleSector>());
    mSectors[1] = make(std::make_unique<CSwcTTA_1_AngleSector>());
    mSectors[2] = make(std::make_unique<CSwcTTA_2_AngleSector>());
    mSectors[3] = make(std::make_unique<CSwcTTA_3_AngleSector>());
    mSectors[4] = make(std::make_unique<CSwcTTA_4_AngleSector>());
    mSectors[5] = make(std::make_unique<CSwcTTA_5_AngleSector>());
    mSectors[6] = make(std::make_unique<CSwcTTA_6_AngleSector>());
    mSectors[7] = make(std::make_unique<CSwcTTA_7_AngleSector>());
    mFirst = 0;
    mSecond = 0;
    return all;
}

void CSwcTTShifterStrategyDependingOnDirectionAndScalings::selectAngleSectors(double angle)
{
    mWeight = 0.5;
    const double a = CSWCHelper::reduceTo360(angle < 0.0 ? normaliseAngle(angle) : angle);
    struct CBlend {
        double from;
        std::int32_t first;
        std::int32_t second;
    };
    // From each lower edge up to the next; a single sector keeps the weight.
    static constexpr CBlend kBlends[] = { { 10, 0, 1 }, { 45, 1, 2 }, { 80, 2, 2 }, { 100, 2, 3 }, { 135, 3, 4 },
        { 170, 4, 4 }, { 190, 4, 5 }, { 225, 5, 6 }, { 260, 6, 6 }, { 280, 6, 7 }, { 315, 7, 0 }, { 350, 0, 0 } };
    // NaN fails every comparison, so without this test the loop would stop at its last row and
    // select sector 0. With kNone both sector values are 0.
    if (std::isnan(a)) {
        mFirst = kNone;
        mSecond = kNone;
        return;
    }
    // The rows start at 10, so the loop would find nothing here and leave the previous sectors
    // selected.
    if (a < 10.0) {
        mFirst = 0;
        mSecond = 0;
        return;
    }
    // Runs from the highest edge down, so the first row not above the angle is the right one. For
    // 27.5 that is the row from 10: sectors 0 and 1 with a weight of 17.5 / 35 = 0.5.
    for (std::size_t i = std::size(kBlends); i-- > 0;) {
        if (a < kBlends[i].from)
            continue;
        mFirst = kBlends[i].first;
        mSecond = kBlends[i].second;
        // Each row with two different sectors spans 35 degrees, so the weight runs from 0 to just
        // below 1. A new row must keep that width or bring its own divisor.
        if (mFirst != mSecond)
            mWeight = (a - kBlends[i].from) / 35.0;
        return;
    }
}

// An unreadable angle keeps the former selection. A new one reaches the axis with the next scale
// notice, not here.
void CSwcTTShifterStrategyDependingOnDirectionAndScalings::notifyDirection(PARI::CParameterPtr parameter)
{
    double angle = 0.0;
    if (readDoubleValue(parameter, angle))
        selectAngleSectors(angle);
}

double CSwcTTShifterStrategyDependingOnDirectionAndScalings::sectorValue(
    std::int32_t sector, double width, double length) const
{
    double value = 0.0;
    if (sector >= 0 && sector < 8 && mSectors[static_cast<std::size_t>(sector)])
        getTwoKeyValue(mSectors[static_cast<std::size_t>(sector)]->getTable(), width, length, value,
            "ISwcThreadTensionStrategy::getCorrespondingThreadTensionValue(");
    return value;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::calculateThreadTensionValue(double& value)
{
    const double width = scaleValue(controlLink(PARI::SEW_SCALE_X), PARI::SEW_SCALE_X) * getNeedlePositionXRange();
    const double length = scaleValue(controlLink(PARI::SEW_SCALE_Y), PARI::SEW_SCALE_Y) * getNeedlePositionYMax();
    const double a = sectorValue(mFirst, width, length);
    const double b = sectorValue(mSecond, width, length);
    // Linear blend: 0.8 and 1.2 with a weight of 0.25 give 0.9. When both sectors are the same the
    // weight cancels out, so the 0.5 left by the selection does no harm.
    value = mWeight * (b - a) + a;
    traceInfo(" ThreadTensionFactor = " + number(value));
    return true;
}

bool CSwcTTShifterStrategyDependingOnDirectionAndScalings::notifyScaleChanged(PARI::CParameterPtr parameter)
{
    const PARI::CParameterPtr tension = controlLink(PARI::SEW_THREAD_TENSION);
    if (!tension)
        return false;
    double value = 0.0;
    calculateThreadTensionValue(value);
    if (CSwcLogicalAxis* axis = tensionAxis())
        axis->setEmphasis(static_cast<float>(value));
    if (parameter)
        setDefault(parameter, value * defaultValue(tension));
    return true;
}

} // namespace SWC
