#pragma once

#include <cstdint>
#include <string>

namespace USCI {

class IUpperShaftControlCB;

// No limit for setMaxSpeed.
inline constexpr std::uint32_t kNoSpeedLimit = 0x7FFFFFFF;

// The upper-shaft control of the current sewing mode. Called on the thread
// the control was created for; each call returns after the control has
// reacted.
class IUpperShaftControl {
public:
    virtual ~IUpperShaftControl() = default;

    // Back to the limit last given to setMaxSpeed.
    virtual void cancelFading() = 0;
    virtual void disableStart() = 0;
    virtual void enableStart() = 0;
    virtual void setStartedCB(IUpperShaftControlCB* callback) = 0;
    virtual void setStoppedCB(IUpperShaftControlCB* callback) = 0;
    // Clear the callback when it is the given one; answer the one held before.
    virtual IUpperShaftControlCB* resetStartedCB(IUpperShaftControlCB* callback) = 0;
    virtual IUpperShaftControlCB* resetStoppedCB(IUpperShaftControlCB* callback) = 0;
    virtual void resumeSoftStop() = 0;
    // kNoSpeedLimit for none.
    virtual void setMaxSpeed(std::uint32_t speed) = 0;
    virtual void setRunCondition(const std::string& conditionSet) = 0;
    virtual void setStartCondition(const std::string& conditionSet) = 0;
    // Limits to the fading speed and, standing, starts the machine.
    virtual void startFading() = 0;
    // Limits a running machine to the fading speed.
    virtual void applyFadingSpeed() = 0;
    virtual void startKickback() = 0;
    virtual void stopNeedleDown(bool softStop) = 0;
    // Stops where SEW_NEEDLE_STOP_POSITION_IS_UP says.
    virtual void stopAtStopPosition(bool softStop) = 0;
    virtual void stopNeedleUp(bool softStop) = 0;
};

} // namespace USCI
