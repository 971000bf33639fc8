#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

namespace EMMCmd {

class CEfSignalUtility;

// The ramp figures of one module ramp: ramp steps and times, the reserve
// time, the highest move frequency and the thread-usage polynomial.
class IDriveSpeedStrategyConfig : public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "CEmmSpeedStrategyConfig";

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return static_cast<std::uint16_t>(mObjectId); }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    double mAccelerationRampSteps = 0.0;
    double mAccelerationRampTime = 0.0;
    double mDecelerationRampSteps = 0.0;
    double mDecelerationRampTime = 0.0;
    double mInterpolValc = 0.0;
    double mInterpolValx = 0.0;
    double mInterpolValx2 = 0.0;
    double mInterpolValx3 = 0.0;
    double mMaxMoveFrequence = 0.0;
    std::int32_t mObjectId = 1;
    double mReserveTime = 0.0;
};

// A module ramp strategy of a generation: the module's time for a move and
// the thread-usage time of a move, from its configuration.
class IDriveSpeedStrategy : public SERI::IComplexType {
public:
    static constexpr std::int32_t kMotorStepsPerUnit = 80;

    IDriveSpeedStrategy();
    ~IDriveSpeedStrategy() override;

    std::uint16_t getObjectId() const override { return mConfig->getObjectId(); }
    void setObjectId(std::uint16_t id) override { mConfig->setObjectId(id); }

    // Milliseconds for a distance in mm; 0 for a configuration without a
    // move frequency.
    virtual std::int32_t getMoveTime(double distance, CEfSignalUtility& utility);
    virtual double getThreadUsageTime(double value, CEfSignalUtility& utility);

    IDriveSpeedStrategyConfig& getConfig() { return *mConfig; }

private:
    std::unique_ptr<IDriveSpeedStrategyConfig> mConfig;
};

} // namespace EMMCmd
