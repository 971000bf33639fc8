#pragma once

#include <cstdint>

namespace UMS {

class CManager2Encoder;

// What the position controller asks of the parts that gate, limit and watch
// its moves. Each is optional: without it the controller skips that step.
class IDisableStartManager {
public:
    virtual ~IDisableStartManager() = default;
    // True when starting is disabled; otherwise the start counts as under way.
    virtual bool checkStart() = 0;
    virtual void clearStartUnderWay() = 0;
};

class IImmediatelyBeforeStartControl {
public:
    virtual ~IImmediatelyBeforeStartControl() = default;
    // The answer comes as confirmStart or denyStart of the controller.
    virtual void requestStart() = 0;
};

class ISpeedDistanceManager {
public:
    virtual ~ISpeedDistanceManager() = default;
    // The speed from which the motor still stops in the window.
    virtual std::int32_t getAllowedSpeed(CManager2Encoder& window) = 0;
    // The speed from which the motor still stops within the steps.
    virtual std::uint32_t getAllowedSpeedForDistance(std::uint32_t steps) = 0;
};

class IBlockingController {
public:
    virtual ~IBlockingController() = default;
    virtual void setSpeed(std::int32_t rpm) = 0;
    virtual void startWatch() = 0;
    virtual void stopWatch() = 0;
    // "No Position Change" once more.
    virtual void raiseBlocking() = 0;
};

class IExceptionConsumer {
public:
    virtual ~IExceptionConsumer() = default;
    virtual bool hasException() = 0;
    virtual bool allowsStart() = 0;
    virtual void setActive(bool on) = 0;
};

class IUssControl {
public:
    virtual ~IUssControl() = default;
    // The upper-shaft safety for a move; false when refused.
    virtual bool request(bool hold) = 0;
    virtual void withdrawUnlessHeld() = 0;
    virtual void withdraw() = 0;
};

// The parts, each may be none.
struct CPositionHelpers {
    IDisableStartManager* disableStart = nullptr;
    IImmediatelyBeforeStartControl* beforeStart = nullptr;
    ISpeedDistanceManager* speedDistance = nullptr;
    IBlockingController* blocking = nullptr;
    IExceptionConsumer* exceptions = nullptr;
    IUssControl* uss = nullptr;
};

} // namespace UMS
