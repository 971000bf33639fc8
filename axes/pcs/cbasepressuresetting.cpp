/*
 * Turns the set pressure into the pressure given out for one cycle: the variant's calculation
 * takes it over, the thickness table adds its correction, the variant limits the sum and a moving
 * average smooths it. The calculation's mPressure carries the value from step to step. A variant
 * must have called setCalculation() before initialize(), start() or calculate() runs, since all
 * three use the calculation.
 */
#include "axes/pcs/cbasepressuresetting.h"

#include "axes/pcs/pcstrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "axes/pcs/pcsattribute.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string>

namespace PCS {

void CBasePressureSetting::CBaseConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "PressureMin", &mPressureMin);
    addAttribute(sink, "PressureMax", &mPressureMax);
    addAttribute(sink, "SmoothingCount", &mSmoothingCount);
}

void CBasePressureSetting::CThicknessCorrection::CThicknToPressurePoint::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "FabThickn", &mFabThickn);
    addAttribute(sink, "PressureCorr", &mPressureCorr);
}

CBasePressureSetting::CThicknessCorrection::~CThicknessCorrection() { clear(); }

void CBasePressureSetting::CThicknessCorrection::clear()
{
    // The table owns its points through raw pointers, so they are deleted before the vector
    // forgets them.
    for (CThicknToPressurePoint* point : mPoints)
        delete point;
    mPoints.clear();
}

void CBasePressureSetting::CThicknessCorrection::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<std::vector<CThicknToPressurePoint*>> points("ThicknessCorrList", &mPoints, this);
    sink.addCollection(points);
}

void CBasePressureSetting::CThicknessCorrection::readFrom(SERI::IInputStreamer& streamer)
{
    // The old points go before the read starts; a read that brings none leaves an empty table,
    // which corrects by 0.
    clear();
    IComplexType::readFrom(streamer);
}

SERI::IComplexType* CBasePressureSetting::CThicknessCorrection::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CThicknToPressurePoint::kClassName) == 0)
        return new CThicknToPressurePoint();
    return nullptr;
}

std::int32_t CBasePressureSetting::CThicknessCorrection::correctionAt(float t) const
{
    // A single point gives no line to interpolate on, so it corrects nothing.
    if (mPoints.size() < 2)
        return 0;
    const CThicknToPressurePoint* lower = nullptr;
    const CThicknToPressurePoint* upper = nullptr;
    // Takes the last point at or below t and the first one above it, in file order. These are the
    // nearest neighbours only if the table ascends by thickness.
    for (const CThicknToPressurePoint* point : mPoints) {
        if (point->mFabThickn <= t)
            lower = point;
        else if (upper == nullptr)
            upper = point;
    }
    if (lower == nullptr && upper == nullptr)
        return 0;
    // Outside the table the end point's correction holds; nothing is extrapolated.
    if (lower == nullptr)
        return upper->mPressureCorr;
    if (upper == nullptr)
        return lower->mPressureCorr;
    // For points (1.0, 100) and (3.0, 500) and t = 1.5 the span is 2.0, the share 0.25 * 400 = 100
    // and the result 200.
    const float span = upper->mFabThickn - lower->mFabThickn;
    if (span == 0.0F)
        return lower->mPressureCorr;
    // In 64 bits, saturated: the stored corrections may be of any size.
    const float share = (t - lower->mFabThickn) / span
        * static_cast<float>(std::int64_t { upper->mPressureCorr } - lower->mPressureCorr);
    return toInt32(static_cast<double>(std::int64_t { lower->mPressureCorr } + toInt32(share)));
}

CBasePressureSetting::CBasePressureSetting()
    : mBaseConfig(getSharedConfig())
{
}

CBasePressureSetting::~CBasePressureSetting() = default;

void CBasePressureSetting::describeStage(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute base("BaseConfig", &mBaseConfig);
    sink.addComplexAttribute(base);
    SERI::CComplexAttribute correction("ThicknessCorrection", &mCorrection);
    sink.addComplexAttribute(correction);
    if (mStrategyConfig != nullptr) {
        SERI::CComplexAttribute strategy("Strategy", mStrategyConfig);
        sink.addComplexAttribute(strategy);
    }
}

void CBasePressureSetting::checkStage()
{
    // The average needs one value at least.
    if (mBaseConfig.mSmoothingCount < 1) {
        getTraceArea().traceText(TCSI::eTraceError,
            std::string(getClassName()) + ": SmoothingCount " + std::to_string(mBaseConfig.mSmoothingCount)
                + " refused, below 1");
        // Falls back to the count that keepStage() stored.
        mBaseConfig.mSmoothingCount = mPreviousSmoothing;
    }
}

void CBasePressureSetting::initialize(SYMI::CConfirmationTokenPtr token)
{
    onInitialize(std::move(token));
    mCalculation->resetPressure();
}

void CBasePressureSetting::start()
{
    onStart();
    // Values from an earlier run must not enter the first averages after a start.
    mWindow.clear();
    mCalculation->resetPressure();
}

bool CBasePressureSetting::calculate(const PCSI::CPressureSettingInput& input, std::int32_t& pressure)
{
    mCalculation->setSetPressure(input.setPressure);
    mCalculation->applySetPressure();
    mCalculation->correctForSpeed(input.currentThickness, input.speed);
    mCalculation->addPressure(mCorrection.correctionAt(input.referenceThickness));
    // Limiting comes after the correction and before the window, so the average is built from
    // limited values.
    mCalculation->limitPressure();
    mWindow.push_back(mCalculation->getPressure());
    // A loop, because a lowered SmoothingCount can make several values surplus at once. One value
    // always stays, which keeps the divisor below above 0.
    while (static_cast<std::int32_t>(mWindow.size()) > mBaseConfig.mSmoothingCount && mWindow.size() > 1)
        mWindow.pop_front();
    std::int64_t sum = 0;
    for (std::int32_t value : mWindow)
        sum += value;
    // The division drops the fraction: 5000, 6000 and 8000 give 19000 / 3 = 6333.
    mCalculation->setPressure(static_cast<std::int32_t>(sum / static_cast<std::int64_t>(mWindow.size())));
    pressure = mCalculation->getPressure();
    traceValues();
    return true;
}

} // namespace PCS
