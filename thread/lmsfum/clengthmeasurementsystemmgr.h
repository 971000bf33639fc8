#pragma once

#include "thread/lmsi/ilengthmeasurementsystemmgr.h"

#include <memory>
#include <string>

namespace LMSFum {

class CButtonHoleCalibration;
class CLMSFumConfiguration;
class CLengthMeasurementSystem;
class CSensitivityAdjust;

// The length measurement's manager ("LMS"): the measuring state machine,
// its configuration and the sensitivity adjust, all on its thread.
class CLengthMeasurementSystemMGR : public LMSI::ILengthMeasurementSystemMGR {
public:
    static constexpr const char* kName = "LMS";

    CLengthMeasurementSystemMGR();
    ~CLengthMeasurementSystemMGR() override;

    static constexpr int kOwnerId = 13;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;
    // The sensor calibration lives from entering CalibrationButtonhole to
    // the next mode change.
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doPrepareModeChange(SYMI::CConfirmationTokenPtr token) override;

    CLengthMeasurementSystem* getMeasurement() const { return mMeasurement.get(); }
    CLMSFumConfiguration* getConfiguration() const { return mConfiguration.get(); }
    CSensitivityAdjust* getAdjust() const { return mAdjust.get(); }
    CButtonHoleCalibration* getCalibration() const { return mCalibration; }

private:
    std::unique_ptr<CLMSFumConfiguration> mConfiguration;
    std::unique_ptr<CSensitivityAdjust> mAdjust;
    std::unique_ptr<CLengthMeasurementSystem> mMeasurement;
    // Deleted by the framework once it has ended.
    CButtonHoleCalibration* mCalibration = nullptr;
};

} // namespace LMSFum
