#pragma once

#include <cstdint>

namespace EMMCmd {

// The speed/stitch-length table of the module: a value per axis for a
// move length.
class ISpeedStitchLength {
public:
    virtual std::int16_t getValueX(std::uint16_t length) = 0;
    virtual std::int16_t getValueY(std::uint16_t length) = 0;

protected:
    ~ISpeedStitchLength() = default;
};

} // namespace EMMCmd
