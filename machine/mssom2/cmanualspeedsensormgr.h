#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace MSSOM2 {

class CManualSpeedSensor;

// The manual speed sensor's manager ("MSS", 13).
class CManualSpeedSensorMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "MSS";
    static constexpr int kOwnerId = 13;

    CManualSpeedSensorMGR();
    ~CManualSpeedSensorMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void setInstance(CManualSpeedSensorMGR* manager);
    static CManualSpeedSensorMGR* getInstance();

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CManualSpeedSensor* getSensor() const { return mSensor.get(); }

private:
    std::unique_ptr<CManualSpeedSensor> mSensor;
};

} // namespace MSSOM2
