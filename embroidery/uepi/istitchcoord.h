#pragma once

#include <cstdint>

namespace UEPI {

// One stitch point as the design model shows it.
class IStitchCoord {
public:
    virtual ~IStitchCoord() = default;
    virtual bool isStitch() const = 0;
    virtual std::uint8_t getFlags() const = 0;
    virtual std::uint8_t getType() const = 0;
    // The raw 32-bit patterns of the two float coordinates.
    virtual void getPosition(std::uint32_t& x, std::uint32_t& y) const = 0;
    virtual bool isNotColorChange() const = 0;
    virtual bool isTrim() const = 0;
};

} // namespace UEPI
