#pragma once

#include <cstdint>

namespace MIEI {

// One turn knob behind the encoder manager.
class IManualIncrementEncoder {
public:
    virtual ~IManualIncrementEncoder() = default;

    // 1 or 2.
    virtual std::uint16_t getEncoderCode() const = 0;
};

} // namespace MIEI
