/*
 * Turns presser-foot samples into a fabric thickness. The shaft angle puts a sample into the down
 * window, the up window or neither. A hit goes to the estimator, whose statistics are refreshed
 * before the variant's strategy object is called to decide the thickness. The result is then
 * filled from that object, so outside both windows it repeats the thickness still held there, with
 * valid false. After a configuration read start() must run again, because it rebuilds the
 * estimator's bounds from the shared configuration.
 */
#include "axes/pcs/cbasefabricthickness.h"

#include "axes/pcs/pcstrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "axes/pcs/pcsattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace PCS {

void CBaseFabricThickness::CBaseConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "DefaultElasticity", &mDefaultElasticity);
    addAttribute(sink, "ElastAverageCount", &mElastAverageCount);
    addAttribute(sink, "ElastAverageCountMinimal", &mElastAverageCountMinimal);
    addAttribute(sink, "FeeddogAngleDownBegin", &mFeeddogAngleDownBegin);
    addAttribute(sink, "FeeddogAngleDownEnd", &mFeeddogAngleDownEnd);
    addAttribute(sink, "FeeddogAngleUpBegin", &mFeeddogAngleUpBegin);
    addAttribute(sink, "FeeddogAngleUpEnd", &mFeeddogAngleUpEnd);
    addAttribute(sink, "FeedogTimeDownUnsteady", &mFeedogTimeDownUnsteady);
    addAttribute(sink, "FeedoTimegUpUnsteady", &mFeedoTimegUpUnsteady);
}

// The halves may come in either order. A newer down position replaces the one held, while the
// first up position is kept until a down completes it. Down 2.0, down 2.1, up 2.9 gives the
// difference 0.8, taken from 2.1; a further up then waits for the next down.
bool CBaseFabricThickness::CElasticityEstimator::addPair(float position, bool up)
{
    if (up) {
        if (!mHaveUp) {
            mUpPosition = position;
            mHaveUp = true;
        }
        if (!mHaveDown)
            return false;
    } else {
        mDownPosition = position;
        mHaveDown = true;
        if (!mHaveUp)
            return false;
    }
    bool stored = false;
    const float difference = mUpPosition - mDownPosition;
    if (mLowerBound < difference && difference < mUpperBound) {
        mPairs.push_back({ mDownPosition, mUpPosition, difference });
        // With a count of 5 the sixth pair pushes out the oldest, so the statistics follow the
        // fabric now under the foot.
        while (static_cast<std::int32_t>(mPairs.size()) > mConfig.mElastAverageCount)
            mPairs.pop_front();
        stored = true;
    }
    // Both halves are dropped even when the difference was out of bounds, so a bad position can't
    // spoil the following pair.
    mHaveUp = mHaveDown = false;
    return stored;
}

void CBaseFabricThickness::CElasticityEstimator::reset()
{
    mHaveDown = mHaveUp = false;
    mPairs.clear();
    // The encoder's resolution widens the plausible range at both ends. The defaults 1.05 and 0.16
    // accept differences between -0.16 and 1.21, both ends excluded.
    mUpperBound = mConfig.mShared.mFeedDogHub + mConfig.mShared.mResolutionPosEncoder;
    mLowerBound = -mConfig.mShared.mResolutionPosEncoder;
}

void CBaseFabricThickness::CElasticityEstimator::updateStatistics()
{
    const auto n = static_cast<std::int32_t>(mPairs.size());
    // The read refuses a minimal count below 2, so n - 1 is at least 1 here.
    if (n < mConfig.mElastAverageCountMinimal || n < 2) {
        // With too few pairs the configured elasticity applies, and a relative deviation of 1
        // makes getDeadBand() return the whole feed dog lift. The mean and the absolute deviation
        // keep their earlier values.
        mElasticity = mConfig.mDefaultElasticity;
        mRelativeDeviation = 1.0F;
        return;
    }
    const float hub = mConfig.mShared.mFeedDogHub;
    float sum = 0.0F;
    for (const CPair& pair : mPairs)
        sum += pair.difference;
    mMeanDifference = sum / static_cast<float>(n);
    float squares = 0.0F;
    for (const CPair& pair : mPairs)
        squares += (pair.difference - mMeanDifference) * (pair.difference - mMeanDifference);
    mDeviation = std::sqrt(squares / static_cast<float>(n - 1));
    mRelativeDeviation = mDeviation / hub;
    // A foot that follows the whole lift gives 0. With a lift of 1.05 and a mean difference of
    // 0.84 the elasticity is 0.2.
    mElasticity = 1.0F - mMeanDifference / hub;
}

float CBaseFabricThickness::CElasticityEstimator::getExpectedLift() const
{
    // The bounds let the mean lie slightly outside the lift: a mean of 1.155 gives an elasticity
    // of -0.1, and the clamp limits the answer to 1.05. A negative mean gives 0.
    return std::clamp(1.0F - mElasticity, 0.0F, 1.0F) * mConfig.mShared.mFeedDogHub;
}

float CBaseFabricThickness::CElasticityEstimator::getDeadBand() const
{
    return std::fabs(mRelativeDeviation) * mConfig.mShared.mFeedDogHub;
}

CBaseFabricThickness::CBaseFabricThickness()
    : mBaseConfig(getSharedConfig())
    , mEstimator(mBaseConfig)
{
    updateWindowEnds();
}

CBaseFabricThickness::~CBaseFabricThickness() = default;

void CBaseFabricThickness::describeStage(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute base("BaseConfig", &mBaseConfig);
    sink.addComplexAttribute(base);
    if (mStrategyConfig != nullptr) {
        SERI::CComplexAttribute strategy("Strategy", mStrategyConfig);
        sink.addComplexAttribute(strategy);
    }
}

void CBaseFabricThickness::updateWindowEnds()
{
    // A window that passes 360 degrees gets an end beyond 360, to match the angles calculate()
    // unwraps. Down from 275 to 90 ends at 450; up from 140 to 220 stays at 220.
    mWindow.mDownEnd = mBaseConfig.mFeeddogAngleDownEnd
        + (mBaseConfig.mFeeddogAngleDownBegin > mBaseConfig.mFeeddogAngleDownEnd ? 360.0F : 0.0F);
    mWindow.mUpEnd = mBaseConfig.mFeeddogAngleUpEnd
        + (mBaseConfig.mFeeddogAngleUpBegin > mBaseConfig.mFeeddogAngleUpEnd ? 360.0F : 0.0F);
}

void CBaseFabricThickness::checkStage()
{
    // The statistics need two pairs at least.
    if (mBaseConfig.mElastAverageCountMinimal < 2) {
        getTraceArea().traceText(TCSI::eTraceError,
            std::string(getClassName()) + ": ElastAverageCountMinimal "
                + std::to_string(mBaseConfig.mElastAverageCountMinimal) + " refused, below 2");
        // Falls back to the value keepStage() saved just before the read.
        mBaseConfig.mElastAverageCountMinimal = mPreviousMinimal;
    }
    updateWindowEnds();
}

void CBaseFabricThickness::initialize(SYMI::CConfirmationTokenPtr token) { onInitialize(std::move(token)); }

void CBaseFabricThickness::start()
{
    onStart();
    mEstimator.reset();
}

bool CBaseFabricThickness::calculate(const PCSI::CPresserFootSample& sample, PCSI::CFabricThicknessResult& result)
{
    mCalculation->mValid = false;
    mWindow.mInWindow = mWindow.mUpWindow = false;
    bool down = false;
    // A forced window counts as down whatever the angle, and the up window isn't tested.
    if (sample.forcedWindow) {
        down = true;
    } else {
        const float t = static_cast<float>(sample.speed) * 0.006F;
        // The unsteady time moves the start later as speed rises, while the end stays. At speed
        // 1000 t is 6, so down begins at 275 + 15 * 6 = 365.
        const float downBegin = mBaseConfig.mFeeddogAngleDownBegin + mBaseConfig.mFeedogTimeDownUnsteady * t;
        // An angle before the start is taken as part of the next turn. With the start at 365, an
        // angle of 10 becomes 370 and lies inside 365 to 450; an angle of 300 becomes 660 and lies
        // outside.
        float a = sample.shaftAngle < downBegin ? sample.shaftAngle + 360.0F : sample.shaftAngle;
        if (downBegin <= a && a <= mWindow.mDownEnd) {
            down = true;
        } else {
            const float upBegin = mBaseConfig.mFeeddogAngleUpBegin + mBaseConfig.mFeedoTimegUpUnsteady * t;
            a = sample.shaftAngle < upBegin ? sample.shaftAngle + 360.0F : sample.shaftAngle;
            if (upBegin <= a && a <= mWindow.mUpEnd)
                mWindow.mInWindow = mWindow.mUpWindow = true;
        }
    }
    if (down)
        mWindow.mInWindow = true;
    if (mWindow.mInWindow) {
        // Set before the variant's call, which can still withdraw it, since the result is copied
        // afterwards.
        mCalculation->mValid = true;
        mEstimator.addPair(sample.footPosition, mWindow.mUpWindow);
        mEstimator.updateStatistics();
        if (mWindow.mUpWindow)
            mCalculation->onUpWindow(sample.speed, sample.footPosition, mEstimator);
        else
            mCalculation->onDownWindow(sample.speed, sample.footPosition, sample.forcedWindow);
    }
    result.stepperPosition = sample.stepperPosition;
    result.stepperBusy = sample.stepperBusy;
    result.timeStamp = sample.timeStamp;
    result.speed = sample.speed;
    result.valid = mCalculation->mValid;
    result.currentThickness = mCalculation->mCurrent;
    result.referenceThickness = mCalculation->mReference;
    traceCountdown();
    // The return value says nothing about the measurement; callers must look at result.valid.
    return true;
}

} // namespace PCS
