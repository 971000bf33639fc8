#pragma once

#include "frame/symi/cconfirmationtoken.h"

#include <cstdint>
#include <optional>

namespace PFPNG1 {

// What the presser-foot pressure component asks of its stepper.
class IPresserFootStepper {
public:
    virtual ~IPresserFootStepper() = default;
    virtual void calibrate(bool immediate) = 0;
    virtual void calibrateAtBoot(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void initialize(SYMI::CConfirmationTokenPtr token) = 0;
    virtual void moveToMm(double mm) = 0;
    virtual void moveToSteps(std::int32_t target) = 0;
    // A further boot step; released at once.
    virtual void postCalibrate(SYMI::CConfirmationTokenPtr) {}
    virtual bool readConfiguration() = 0;
    virtual bool isAvailable() const { return true; }
    virtual std::int32_t getDeviceUnitRangeMax() const = 0;
    virtual std::int32_t getDeviceUnitRangeMin() const = 0;
    virtual const char* getConfigurationName() const = 0;
    virtual std::uint16_t getConfigurationId() const = 0;
    // True while the stepper stands.
    virtual bool getPositionSteps(std::int32_t& steps) const = 0;
    virtual bool getPositionMm(double& mm) const = 0;
    virtual double stepsToMm(std::int32_t steps) const = 0;
    virtual std::int32_t mmToSteps(double mm) const = 0;
    virtual void reserved() {}
};

// The stepper handler's owner: told when a move starts (position none, next
// the target), when it ends (position, next none) and when the
// configuration was read (both none).
class IPresserFootStepperOwner {
public:
    virtual ~IPresserFootStepperOwner() = default;
    virtual void onStepperStateChanged(std::optional<std::int32_t> position, std::optional<std::int32_t> next) = 0;
};

} // namespace PFPNG1
