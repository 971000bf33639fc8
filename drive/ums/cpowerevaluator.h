#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablefloat.h"

#include <cstdint>

namespace UMS {

// The motor's mechanical power from the averaged current and the measured
// speed, published as SRC_MAIN_MOTOR_POWER every 2000 ms when it changed by
// more than 0.1.
class CPowerEvaluator : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                        public SERI::IComplexType,
                        public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kClassName = "UMS_CPowerEvaluator";
    static constexpr std::uint32_t kPeriodMs = 2000;

    CPowerEvaluator();

    // Sum 0, count 1, and the cyclic evaluation started.
    void start();
    void addSample(std::int32_t milliAmperes);
    void onMessage(const MSGI::CMsgTimer&) override { evaluate(); }
    void evaluate();

    double getPower() const { return mPower; }

    const char* getClassName() const override { return kClassName; }
    // "IdleCurrent", "ConstantTorque", "GearRatio".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    double mIdleCurrent = 0.53;
    double mConstantTorque = 39.2;
    double mGearRatio = 8.33;

private:
    std::int64_t mSum = 0;
    std::int32_t mCount = 0;
    double mPower = 0.0;
    TCSI::CObservableFloat mPowerObservable;
    std::uint16_t mObjectId = 1;
};

} // namespace UMS
