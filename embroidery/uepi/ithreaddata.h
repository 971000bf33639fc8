#pragma once

#include <cstdint>

namespace UEPI {

// The thread of a colour layer; texts stay owned by the layer.
class IThreadData {
public:
    virtual ~IThreadData() = default;
    virtual std::uint8_t getBlue() const = 0;
    virtual std::uint8_t getGreen() const = 0;
    virtual std::uint8_t getRed() const = 0;
    virtual const char* getBrand() const = 0;
    virtual const char* getCode() const = 0;
    virtual const char* getColorName() const = 0;
    virtual void setBlue(std::uint8_t value) = 0;
    virtual void setGreen(std::uint8_t value) = 0;
    virtual void setRed(std::uint8_t value) = 0;
    virtual void setBrand(const char* text) = 0;
    virtual void setCode(const char* text) = 0;
    virtual void setColorName(const char* text) = 0;
};

} // namespace UEPI
