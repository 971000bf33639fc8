#pragma once

// The three tension-to-step mappings and their factory.

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "thread/ttang1/itension2stepperposition.h"
#include "trace/seri/icomplextypefactory.h"

#include <cstdint>

namespace TTANG1 {

// Two straight lines through the three calibrated step values, meeting at
// the break point; the service line adds the service offsets.
class CTension2Stepper3Point : public ITension2StepperPosition {
public:
    static constexpr const char* kClassName = "Tension2Stepper3Point";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    bool prepare() override;
    void getCalibrationPoints(TCalibrationPoints& points) override;
    bool offsetToSteps(double x, std::int32_t& steps) override;
    bool offsetToNormSteps(double x, std::int32_t& steps) override;
    bool tensionToSteps(double x, std::int32_t& steps) override;
    bool tensionToFactorySteps(double x, std::int32_t& steps) override;
    bool stepsToTension(std::int32_t steps, double& x) override;

    double mTensionLow = 0.0;
    double mTensionHigh = 0.0;
    double mTensionHighest = 0.0;
    double mBreakPoint = 0.0;
    double mHighFactor = 0.0;
    double mNormSlopeHigh = 0.0;
    double mFineLow = -1.0;
    double mFineHigh = -1.0;
    double mFineHighest = -1.0;

    // Factory line below (aF, bF) and above (cF, dF) the break, service
    // line likewise.
    double mAF = 0.0, mBF = 0.0, mCF = 0.0, mDF = 0.0;
    double mAS = 0.0, mBS = 0.0, mCS = 0.0, mDS = 0.0;
};

// One calibrated line that is k times steeper above the turning point.
// Equal or missing calibrated steps fall back to the factory defaults.
class CTension2StepperLinearBend : public ITension2StepperPosition,
                                   public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                   public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    static constexpr const char* kClassName = "Tension2StepperLinearBend";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    bool prepare() override;
    bool offsetToSteps(double x, std::int32_t& steps) override;
    bool tensionToSteps(double x, std::int32_t& steps) override;
    bool stepsToTension(std::int32_t steps, double& x) override;

    double mTensionLow = 0.0;
    double mTensionHigh = 0.0;
    double mTurningPoint = 0.0;
    double mHighFactor = 0.0;

    double mStepsLow = 0.0;
    double mStepsHigh = 0.0;
    double mSlope = 0.0;
    double mLowerIntercept = 0.0;
    double mUpperIntercept = 0.0;
    double mTurningSteps = 0.0;

private:
    void update();
    void resetToFactory();
    // The intercepts of the two parts; false unless the slope is positive.
    bool intercepts();
};

// A plain line from (TensionMin, StepMin) to (TensionMax, StepMax), moved by
// the operator's tension adjustment.
class CTension2StepperOM : public ITension2StepperPosition {
public:
    static constexpr const char* kClassName = "Tension2StepperOM";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;

    bool prepare() override { return true; }
    bool offsetToSteps(double x, std::int32_t& steps) override;
    bool tensionToSteps(double x, std::int32_t& steps) override;
    bool stepsToTension(std::int32_t steps, double& x) override;

    double mTensionMin = 0.0;
    double mTensionMax = 0.0;
    std::int32_t mStepMin = 0;
    std::int32_t mStepMax = 0;

private:
    bool raw(double x, std::int32_t& steps) const;
};

// Makes the mappings by class name; any other name is a program error.
class CTension2StepperFactory : public SERI::IComplexTypeFactory {
public:
    static CTension2StepperFactory& getInstance();
    SERI::IComplexType* create(const char* className) override;
};

} // namespace TTANG1
