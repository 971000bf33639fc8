#pragma once

#include "axes/pcs/cbasepcsstrategy.h"
#include "axes/pcsi/ipcs.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "trace/tcsi/cobservablefloat.h"

#include <cstdint>
#include <memory>

namespace PCS {

// The pressure-controller stage: the spring's force on the fabric against
// the required pressure, as a distance, corrected by the variant's
// controller while the feed dog lifts ("FFY_Enable") or the drive stands.
class CBasePressureController : public PCSI::IPCSPressureController, public CBasePCSStrategy {
public:
    static constexpr const char* kWindowName = "FFY_Enable";

    class CBaseConfig : public CBasePCSConfig {
    public:
        static constexpr const char* kClassName = "PCS_CBasePressureController_CBaseConfig";
        explicit CBaseConfig(CSharedGeneralConfig& shared)
            : mShared(shared)
        {
        }
        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

        float mControlFactor = 1.0F;
        float mDefActuatorLimit = 2.99F;
        float mMinPressureFactor = 0.6F;
        float mMinPressureOffset = 5.0F;
        CSharedGeneralConfig& mShared;
    };

    // Follows the feed dog's lifting window.
    class CWindowObserver : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
    public:
        void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
        bool mInWindow = false;
    };

    class CBaseStrategy {
    public:
        virtual ~CBaseStrategy() = default;
        // mm of correction for the deviation in mm.
        virtual float calculateCorrection(float deviationDistance, std::int32_t elapsedUs) = 0;
        virtual void resetController() {}
    };

    CBasePressureController();
    ~CBasePressureController() override;

    // On the component's thread: the window observer receives there.
    void initialize(SYMI::CConfirmationTokenPtr token) override;
    bool readConfiguration() override { return loadConfiguration(); }
    void start() override;
    bool calculate(const PCSI::CPressureControllerInput& input, float& position) override;
    void traceValues() override;
    void onStop() override;

    CBaseConfig& getBaseConfig() { return mBaseConfig; }
    CWindowObserver* getWindowObserver() const { return mWindowObserver.get(); }
    // The trace observables in their order, null until the first trace.
    const TCSI::CObservableFloat* getObservable(int index) const { return mObservables[index].get(); }

    float mDeviationDistance = 0.0F;
    float mDeviationPressure = 0.0F;
    float mDistanceCorrection = 0.0F;
    float mPressureOnFabric = 0.0F;
    float mPressureRequired = 0.0F;

protected:
    void setCalculation(CBaseStrategy* calculation, SERI::IComplexType* config)
    {
        mCalculation = calculation;
        mStrategyConfig = config;
    }
    void describeStage(SERI::ISerContext& sink) override;

private:
    CBaseConfig mBaseConfig;
    std::unique_ptr<CWindowObserver> mWindowObserver;
    CBaseStrategy* mCalculation = nullptr;
    SERI::IComplexType* mStrategyConfig = nullptr;
    std::unique_ptr<TCSI::CObservableFloat> mObservables[5];
};

} // namespace PCS
