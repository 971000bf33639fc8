/*
 * Computes what distinguishes the variants of the three stages: how thickness follows the foot
 * positions, how the pressure is formed and bounded, and how a deviation becomes a correction.
 * Each constructor registers the variant's own calculation and configuration with its stage base,
 * which calls them from then on. Floating and Regulation controllers share one PID calculation and
 * differ in their parameters and in the use of the integration dead band.
 */
#include "axes/pcs/cpcsstrategies.h"

#include "axes/pcs/pcsattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>

namespace PCS {

namespace {

    // mIntegrationDeadBand is not among the described values, so it keeps what the variant's
    // constructor gave it.
    void describePid(SERI::ISerContext& sink, CPIDConfig& pid)
    {
        addAttribute(sink, "DefDeadZone_P", &pid.mDefDeadZoneP);
        addAttribute(sink, "DefAntiWindUpLevel_I", &pid.mDefAntiWindUpLevelI);
        addAttribute(sink, "Controller_PValue", &pid.mControllerPValue);
        addAttribute(sink, "Controller_DValue", &pid.mControllerDValue);
        addAttribute(sink, "Controller_IValue", &pid.mControllerIValue);
    }

    // Values outside the zone pass unchanged, not reduced by it: with a zone of 0.099, 0.098
    // becomes 0 and 0.1 stays 0.1. The limits themselves pass too, so a zone of 0 blocks nothing.
    float deadZone(float y, float zone) { return -zone < y && y < zone ? 0.0F : y; }

} // namespace

// ---- fabric thickness

void CPCSFabricThicknessStratConstant::CStrategyImpl::onDownWindow(std::int32_t, float position, bool)
{
    mCurrent = 0.0F;
    mReference = position;
}

void CPCSFabricThicknessStratConstant::CStrategyImpl::onUpWindow(std::int32_t, float, CElasticityEstimator&)
{
    mCurrent = 0.0F;
}

CPCSFabricThicknessStratConstant::CPCSFabricThicknessStratConstant()
    : mConfig(getBaseConfig())
{
    setCalculation(&mImpl, &mConfig);
}

void CPCSFabricThicknessStratFloating::CStrategyImpl::onDownWindow(std::int32_t speed, float position, bool forced)
{
    mReference = position;
    // At higher speed the running mean is kept and only the reference moves; a slow or forced
    // window restarts the mean at the down position.
    if (speed <= 10 || forced)
        mCurrent = position;
}

void CPCSFabricThicknessStratFloating::CStrategyImpl::onUpWindow(std::int32_t, float position, CElasticityEstimator&)
{
    // Each up position counts half and older ones fade: from 2.0, two up positions of 3.0 give 2.5
    // and then 2.75.
    mCurrent = (position + mCurrent) * 0.5F;
}

CPCSFabricThicknessStratFloating::CPCSFabricThicknessStratFloating()
    : mConfig(getBaseConfig())
{
    setCalculation(&mImpl, &mConfig);
}

void CPCSFabricThicknessStratRegulation::CStrategyImpl::onDownWindow(std::int32_t, float position, bool)
{
    mCurrent = mReference = position;
}

void CPCSFabricThicknessStratRegulation::CStrategyImpl::onUpWindow(
    std::int32_t, float position, CElasticityEstimator& estimator)
{
    // Compares against the reference of the last down window, so that one has to come first.
    const float c = (position - estimator.getExpectedLift()) - mReference;
    const float d = estimator.getDeadBand();
    // The band is subtracted, so the result has no jump at its edge. With reference 2.0, position
    // 5.5, lift 3.0 and band 0.2, c is 0.5 and the thickness 2.3.
    mCurrent = mReference + (c > d ? c - d : (c < -d ? c + d : 0.0F));
}

CPCSFabricThicknessStratRegulation::CPCSFabricThicknessStratRegulation()
    : mConfig(getBaseConfig())
{
    setCalculation(&mImpl, &mConfig);
}

// ---- pressure setting

void CPCSPressureSettingStratConstant::CStrategyImpl::limitPressure()
{
    // Bounded only from above: 21000 set plus a correction of 2000 gives 22000 with the default
    // PressureMax.
    mPressure = std::min(mPressure, mBase.mPressureMax);
}

CPCSPressureSettingStratConstant::CPCSPressureSettingStratConstant()
    : mConfig(getBaseConfig())
    , mImpl(getBaseConfig())
{
    setCalculation(&mImpl, &mConfig);
}

void CPCSPressureSettingStratFloating::CStrategyConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "AdditionalPressureOffset", &mAdditionalPressureOffset);
}

void CPCSPressureSettingStratFloating::CStrategyImpl::applySetPressure()
{
    const CSharedGeneralConfig& shared = mBase.mShared;
    // Offset times encoder resolution is a spring travel, the rate turns it into force, and 1000
    // converts to the mN of mPressure. A minimum of 5.0, rate 1.0, offset 2.0 and resolution 0.25
    // give 5500.
    mPressure = toInt32((shared.getSpringMinPressure()
                            + shared.getSpringRate() * mConfig.mAdditionalPressureOffset * shared.mResolutionPosEncoder)
        * 1000.0F);
}

CPCSPressureSettingStratFloating::CPCSPressureSettingStratFloating()
    : mConfig(getBaseConfig())
    , mImpl(mConfig)
{
    setCalculation(&mImpl, &mConfig);
}

void CPCSPressureSettingStratRegulation::CStrategyConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "SpeedCorrFactor", &mSpeedCorrFactor);
    addAttribute(sink, "SpeedCorrMinSpeedr", &mSpeedCorrMinSpeedr);
}

void CPCSPressureSettingStratRegulation::CStrategyImpl::limitPressure()
{
    mPressure = std::max(mPressure, toInt32(mBase.mShared.getSpringMinPressure() * 1000.0F));
    // The upper bound comes last and therefore wins if the spring's minimum lies above
    // PressureMax.
    mPressure = std::min(mPressure, mBase.mPressureMax);
}

CPCSPressureSettingStratRegulation::CPCSPressureSettingStratRegulation()
    : mConfig(getBaseConfig())
    , mImpl(getBaseConfig())
{
    setCalculation(&mImpl, &mConfig);
}

// ---- pressure controller

void CPCSPressureControllerStratConstant::CStrategyConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "DefDeadZone_P", &mDefDeadZoneP);
    addAttribute(sink, "Controller_PValue", &mControllerPValue);
}

float CPCSPressureControllerStratConstant::CStrategyImpl::calculateCorrection(float x, std::int32_t)
{
    // The zone acts on the product, not on the deviation. With the defaults a deviation of 0.5
    // gives 0.05 and so 0, while 2.0 gives 0.2.
    return deadZone(mConfig.mControllerPValue * x, mConfig.mDefDeadZoneP);
}

CPCSPressureControllerStratConstant::CPCSPressureControllerStratConstant()
    : mConfig(getBaseConfig())
    , mImpl(mConfig)
{
    setCalculation(&mImpl, &mConfig);
}

float CPIDCalculation::calculateCorrection(float x, std::int32_t elapsedUs)
{
    const float dt = static_cast<float>(elapsedUs) * 0.000001F;
    const float windUp = mConfig.mDefAntiWindUpLevelI;
    const float band = mConfig.mIntegrationDeadBand;
    const bool integrate = -windUp < x && x < windUp && (!mUseDeadBand || x > band || x < -band);
    // Outside the permitted range the integral is cleared, not held, so it starts again from 0
    // when the deviation returns.
    mIntegral = integrate ? mConfig.mControllerIValue * dt * x + mIntegral : 0.0F;
    // The first call after a reset has no earlier deviation, and without elapsed time the division
    // would be by 0; both leave the derivative out. With the Floating defaults and 10000 us, a
    // step from 0.5 to 0.6 gives 0.022 / 0.01 * 0.1 = 0.22.
    const float derivative = mPreviousDeviation < 10000.0F && elapsedUs > 0
        ? mConfig.mControllerDValue / dt * (x - mPreviousDeviation)
        : 0.0F;
    mPreviousDeviation = x;
    const float limit = mBase.mDefActuatorLimit;
    float y = mConfig.mControllerPValue * x + mIntegral + derivative;
    if (y > limit)
        y = limit;
    if (y < -limit)
        y = -limit;
    // Applied after the limit, to the sum of all three parts, so a small output is dropped while
    // integral and previous deviation still advance.
    return deadZone(y, mConfig.mDefDeadZoneP);
}

void CPIDCalculation::resetController()
{
    mIntegral = 0.0F;
    // Marks "no previous deviation"; a 0 here would make the next call see a jump and answer with
    // a derivative kick.
    mPreviousDeviation = 10000.0F;
}

void CPCSPressureControllerStratFloating::CStrategyConfig::describe(SERI::ISerContext& sink)
{
    describePid(sink, *this);
}

CPCSPressureControllerStratFloating::CPCSPressureControllerStratFloating()
    : mConfig(getBaseConfig())
    , mImpl(mConfig, getBaseConfig(), false)
{
    setCalculation(&mImpl, &mConfig);
}

void CPCSPressureControllerStratRegulation::CStrategyConfig::describe(SERI::ISerContext& sink)
{
    describePid(sink, *this);
}

CPCSPressureControllerStratRegulation::CPCSPressureControllerStratRegulation()
    : mConfig(getBaseConfig())
    , mImpl(mConfig, getBaseConfig(), true)
{
    setCalculation(&mImpl, &mConfig);
}

} // namespace PCS
