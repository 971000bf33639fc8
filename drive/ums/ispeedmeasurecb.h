#pragma once

#include <cstdint>

namespace UMS {

// Told each measured shaft speed.
class ISpeedMeasureCB {
public:
    virtual ~ISpeedMeasureCB() = default;
    virtual void onSpeedMeasuringStarted() {}
    virtual void onSpeedMeasured(std::int32_t rpm) = 0;
};

} // namespace UMS
