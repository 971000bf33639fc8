/*
 * Supplies Constant, Floating and Regulation variants for the fabric-thickness, pressure-setting
 * and pressure-controller stages. The stage bases hold the sequence, and a variant adds only its
 * names, its parameters and the calculation that the base calls through a virtual interface.
 * Calculations that need parameters hold references into the same object, so a changed
 * configuration acts from the next call on. Member order matters for that reason: the
 * configuration stands before the calculation that refers to it.
 */
#pragma once

#include "axes/pcs/cbasefabricthickness.h"
#include "axes/pcs/cbasepressurecontroller.h"
#include "axes/pcs/cbasepressuresetting.h"

namespace PCS {

// The three variants of each stage. Each owns its variant configuration
// ("Strategy") and its calculation.

// ---- fabric thickness

class CPCSFabricThicknessStratConstant : public CBaseFabricThickness {
public:
    static constexpr const char* kClassName = "PCS_CPCSFabricThicknessStratConstant";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSFabricThicknessStratConstant_CStrategyConfig"; }
        // No parameters of its own, so nothing goes to the sink.
        void describe(SERI::ISerContext&) override {}
        CBaseConfig& mBase;
    };
    // Only the reference follows the foot.
    class CStrategyImpl : public CBaseStrategy {
    public:
        // Takes the foot position as reference whatever the speed, and sets the current thickness
        // to 0.
        void onDownWindow(std::int32_t, float position, bool) override;
        // Ignores the position; the current thickness stays 0 in this variant.
        void onUpWindow(std::int32_t, float, CElasticityEstimator&) override;
    };
    CPCSFabricThicknessStratConstant();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Constant"; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

class CPCSFabricThicknessStratFloating : public CBaseFabricThickness {
public:
    static constexpr const char* kClassName = "PCS_CPCSFabricThicknessStratFloating";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSFabricThicknessStratFloating_CStrategyConfig"; }
        void describe(SERI::ISerContext&) override {}
        CBaseConfig& mBase;
    };
    // The current thickness floats half way towards each up position.
    class CStrategyImpl : public CBaseStrategy {
    public:
        // The reference follows every down position. The current thickness is set to it only at a
        // speed of 10 or less or in a forced window.
        void onDownWindow(std::int32_t speed, float position, bool forcedWindow) override;
        // Needs a starting value in the current thickness, which a slow or forced down window
        // provides.
        void onUpWindow(std::int32_t, float position, CElasticityEstimator&) override;
    };
    CPCSFabricThicknessStratFloating();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Floating"; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

class CPCSFabricThicknessStratRegulation : public CBaseFabricThickness {
public:
    static constexpr const char* kClassName = "PCS_CPCSFabricThicknessStratRegulation";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSFabricThicknessStratRegulation_CStrategyConfig"; }
        void describe(SERI::ISerContext&) override {}
        CBaseConfig& mBase;
    };
    // The up position less the expected lift, outside the dead band.
    class CStrategyImpl : public CBaseStrategy {
    public:
        // Sets reference and current thickness alike, so until the next up window the fabric
        // counts as unchanged.
        void onDownWindow(std::int32_t, float position, bool) override;
        // Changes only the current thickness. The estimator supplies the expected lift and the
        // dead band, and a deviation within the band leaves the thickness at the reference.
        void onUpWindow(std::int32_t, float position, CElasticityEstimator& estimator) override;
    };
    CPCSFabricThicknessStratRegulation();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Regulation"; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

// ---- pressure setting

class CPCSPressureSettingStratConstant : public CBasePressureSetting {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureSettingStratConstant";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSPressureSettingStratConstant_CStrategyConfig"; }
        void describe(SERI::ISerContext&) override {}
        CBaseConfig& mBase;
    };
    class CStrategyImpl : public CBaseStrategy {
    public:
        using CBaseStrategy::CBaseStrategy;
        // Overwrites the average that the last cycle left in mPressure, so smoothing does not feed
        // back into the next value.
        void applySetPressure() override { mPressure = mSetPressure; }
        // Caps at PressureMax and sets no lower bound, so a negative thickness correction may take
        // the pressure below PressureMin.
        void limitPressure() override;
    };
    CPCSPressureSettingStratConstant();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Constant"; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

class CPCSPressureSettingStratFloating : public CBasePressureSetting {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureSettingStratFloating";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSPressureSettingStratFloating_CStrategyConfig"; }
        void describe(SERI::ISerContext& sink) override;
        // Counted in units of the shared mResolutionPosEncoder; the calculation turns it into a
        // spring travel and then into force.
        float mAdditionalPressureOffset = 2.0F;
        CBaseConfig& mBase;
    };
    // The spring alone decides; the operator's setting is not used.
    class CStrategyImpl : public CBaseStrategy {
    public:
        // Reads config.mBase at once to set up its base class, so the configuration must already
        // be constructed.
        explicit CStrategyImpl(CStrategyConfig& config)
            : CBaseStrategy(config.mBase)
            , mConfig(config)
        {
        }
        // Builds the pressure from the spring data in every cycle; mSetPressure is stored by the
        // stage but has no influence here.
        void applySetPressure() override;
        // Neither PressureMin nor PressureMax bounds this variant. The thickness correction is
        // still added before this call and passes in full.
        void limitPressure() override {}

    private:
        CStrategyConfig& mConfig;
    };
    CPCSPressureSettingStratFloating();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Floating"; }

private:
    // Must stay declared before mImpl: members are constructed in this order, and mImpl's
    // constructor reads the base reference held in here.
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

class CPCSPressureSettingStratRegulation : public CBasePressureSetting {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureSettingStratRegulation";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSPressureSettingStratRegulation_CStrategyConfig"; }
        void describe(SERI::ISerContext& sink) override;
        float mSpeedCorrFactor = 0.006F;
        float mSpeedCorrMinSpeedr = 500.0F;
        CBaseConfig& mBase;
    };
    // Between the spring's minimum and PressureMax.
    class CStrategyImpl : public CBaseStrategy {
    public:
        using CBaseStrategy::CBaseStrategy;
        // As in the Constant variant, the set pressure replaces the last average; the two variants
        // differ in their lower bound.
        void applySetPressure() override { mPressure = mSetPressure; }
        // Raises to the spring's minimum, converted to mN, and then caps at PressureMax. With a
        // minimum of 23.0 and a maximum of 22000 the result is 22000.
        void limitPressure() override;
    };
    CPCSPressureSettingStratRegulation();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Regulation"; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

// ---- pressure controller

class CPCSPressureControllerStratConstant : public CBasePressureController {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureControllerStratConstant";
    class CStrategyConfig : public CBasePCSConfig {
    public:
        explicit CStrategyConfig(CBaseConfig& base)
            : mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSPressureControllerStratConstant_CStrategyConfig"; }
        void describe(SERI::ISerContext& sink) override;
        // Correction per mm of deviation.
        float mControllerPValue = 0.1F;
        // Compared with the finished correction. Together with the factor of 0.1 it suppresses
        // deviations below about 0.99 mm.
        float mDefDeadZoneP = 0.099F;
        CBaseConfig& mBase;
    };
    // Proportional with a dead zone, no limit.
    class CStrategyImpl : public CBaseStrategy {
    public:
        explicit CStrategyImpl(CStrategyConfig& config)
            : mConfig(config)
        {
        }
        // Depends only on the present deviation; elapsedUs is ignored. No state is kept between
        // calls, so the inherited empty resetController() is enough.
        float calculateCorrection(float deviationDistance, std::int32_t elapsedUs) override;

    private:
        CStrategyConfig& mConfig;
    };
    CPCSPressureControllerStratConstant();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Constant"; }
    // Gives the live calculation that the stage itself uses, not a copy.
    CStrategyImpl& getCalculation() { return mImpl; }

private:
    CStrategyConfig mConfig;
    CStrategyImpl mImpl;
};

// The PID parameters of the Floating and Regulation controllers.
struct CPIDConfig {
    // The field order is part of the contract: both PID variants fill this struct with a plain
    // brace list. As all fields are floats, swapping two of them would still compile and silently
    // exchange the parameters.
    float mControllerDValue;
    float mControllerIValue;
    float mControllerPValue;
    // Bound on the deviation, not on the integral: integration runs only while the deviation lies
    // strictly between minus and plus this value.
    float mDefAntiWindUpLevelI;
    // Only Regulation: no integration inside it; below 0 for none.
    float mIntegrationDeadBand;
    // Despite the P in its name it acts on the whole limited output, with integral and derivative
    // included.
    float mDefDeadZoneP;
};

// PID with anti-windup, limit and dead zone.
class CPIDCalculation : public CBasePressureController::CBaseStrategy {
public:
    // Keeps references to both configurations, so they must outlive the calculation. In the
    // variants they belong to the same object.
    CPIDCalculation(const CPIDConfig& config, const CBasePressureController::CBaseConfig& base, bool deadBand)
        : mConfig(config)
        , mBase(base)
        , mUseDeadBand(deadBand)
    {
    }
    float calculateCorrection(float x, std::int32_t elapsedUs) override;
    void resetController() override;

    float mIntegral = 0.0F;
    // Any value from 10000 up means that there is no earlier deviation and switches the derivative
    // off for one call.
    float mPreviousDeviation = 10000.0F;

private:
    const CPIDConfig& mConfig;
    // Needed only for the actuator limit, which belongs to the stage and not to the variant.
    const CBasePressureController::CBaseConfig& mBase;
    // When false, mIntegrationDeadBand is ignored whatever its value.
    bool mUseDeadBand;
};

class CPCSPressureControllerStratFloating : public CBasePressureController {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureControllerStratFloating";
    // Two bases for two users: the serializer works with CBasePCSConfig, the calculation sees only
    // the plain CPIDConfig part.
    class CStrategyConfig : public CBasePCSConfig, public CPIDConfig {
    public:
        // In field order: D 0.022, I 0.011, P 0.77, anti-windup 0.99, integration dead band -1 and
        // output dead zone 0.099. The variant creates its calculation without the dead band, so
        // the -1 has no effect.
        explicit CStrategyConfig(CBaseConfig& base)
            : CPIDConfig { 0.022F, 0.011F, 0.77F, 0.99F, -1.0F, 0.099F }
            , mBase(base)
        {
        }
        const char* getClassName() const override { return "PCS_CPCSPressureControllerStratFloating_CStrategyConfig"; }
        void describe(SERI::ISerContext& sink) override;
        CBaseConfig& mBase;
    };
    using CStrategyImpl = CPIDCalculation;
    CPCSPressureControllerStratFloating();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Floating"; }
    CStrategyImpl& getCalculation() { return mImpl; }

private:
    CStrategyConfig mConfig;
    // Bound to mConfig and to the base configuration of this object.
    CStrategyImpl mImpl;
};

class CPCSPressureControllerStratRegulation : public CBasePressureController {
public:
    static constexpr const char* kClassName = "PCS_CPCSPressureControllerStratRegulation";
    class CStrategyConfig : public CBasePCSConfig, public CPIDConfig {
    public:
        // D 0.033, I 0.044, P 0.66, anti-windup 0.99, integration dead band 0.099 and output dead
        // zone 0.03. It thus integrates only for deviations whose size lies between 0.099 and
        // 0.99. At 0.05 the integral is cleared, yet the proportional part of 0.033 alone still
        // exceeds the output dead zone.
        explicit CStrategyConfig(CBaseConfig& base)
            : CPIDConfig { 0.033F, 0.044F, 0.66F, 0.99F, 0.099F, 0.03F }
            , mBase(base)
        {
        }
        const char* getClassName() const override
        {
            return "PCS_CPCSPressureControllerStratRegulation_CStrategyConfig";
        }
        void describe(SERI::ISerContext& sink) override;
        CBaseConfig& mBase;
    };
    using CStrategyImpl = CPIDCalculation;
    CPCSPressureControllerStratRegulation();
    const char* getClassName() const override { return kClassName; }
    const char* getStrategyName() const override { return "Regulation"; }
    // The same object that the stage calls, so resetting it here also clears the running control's
    // integral.
    CStrategyImpl& getCalculation() { return mImpl; }

private:
    CStrategyConfig mConfig;
    // Created with the integration dead band switched on, unlike the Floating variant.
    CStrategyImpl mImpl;
};

} // namespace PCS
