#pragma once

#include "parameters/pari/cmsgparchangeparameter.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

namespace PARI {
class CPublicParamSetPacker;
}

namespace LMSFum {

// The stored configuration of the length measurement, with the calibrated
// channel sensitivities kept in the parameter set "SRC_CALIBRATION_LMS".
// Stored as "LMSFum_CLMSFumConfiguration".
class CLMSFumConfiguration : public SERI::IComplexType, public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    static constexpr const char* kClassName = "LMSFum_CLMSFumConfiguration";
    static constexpr const char* kParameterSet = "SRC_CALIBRATION_LMS";

    CLMSFumConfiguration();
    ~CLMSFumConfiguration() override;
    CLMSFumConfiguration(const CLMSFumConfiguration&) = delete;
    CLMSFumConfiguration& operator=(const CLMSFumConfiguration&) = delete;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Loads the object, then its parameter set. Always true: what does not
    // load keeps its defaults (an Error line says so).
    bool readConfiguration();

    // The calibrated sensitivities; a parameter without a value is a
    // program fault (the run folder's set gives both a default).
    std::int32_t getSensitivityA() const;
    std::int32_t getSensitivityB() const;
    // Change requests to the set's owner.
    void storeCalibrationDone(bool value);
    void storeSensitivityA(std::int32_t value);
    void storeSensitivityB(std::int32_t value);

    PARI::CPublicParamSetPacker& getParameters() const { return *mParameters; }

    std::int32_t mSignalAdjustDelay = 100;
    bool mFilterCircuitEnable = false;
    std::int32_t mCalibrateStepperSinglePeriod = 1500000;
    std::int32_t mCalibrateStepperMoveRepeater = 8;
    std::int32_t mCalibratePreDetectMinCount = 1;
    std::int32_t mCalibrateFineDetectMinCount = 10;
    std::int32_t mCalibrationCorrection = 0;
    std::int32_t mOffset9mmCorrection = 0;
    std::int32_t mCalibrationDelayMs = 50;
    std::int32_t mStopDelayMs = 0;

private:
    std::int32_t readInt(std::int32_t id) const;

    std::uint16_t mObjectId = 1;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
};

} // namespace LMSFum
