#pragma once

#include "io/uhdi/isteppercmd.h"

#include <cstdint>
#include <string>

namespace UHD {

// Runs a motor script through the script executor; the axis stays where it
// is as far as the handler knows.
class CStepperCmdScript : public UHDI::IStepperCmd {
public:
    CStepperCmdScript(UHDI::IStepperCmdTrigger* trigger, UHDI::IStepperCmdExecutor* executor,
        const std::string& scriptName, const std::int32_t* currentPosition);

    // A newer command of the same script (names compared exactly), trigger
    // and executor is taken over; nothing of it is kept.
    bool mergeFrom(UHDI::IStepperCmd* newer) override;
    std::int32_t getTargetPosition() const override { return UHDI::positionAt(mCurrentPosition); }
    std::int32_t getCalculatedTime() const override { return 0; }
    std::int32_t getStepsToGo() const override { return 0; }
    IOPI::CStepperRampStrategyRef getMotionStrategy() const override { return {}; }

    const std::string& getScriptName() const { return mScriptName; }

private:
    std::string mScriptName;
    const std::int32_t* mCurrentPosition;
};

} // namespace UHD
