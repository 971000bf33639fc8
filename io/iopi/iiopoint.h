#pragma once

#include <cstdint>
#include <string>

namespace IOPI {

// Root of every named IO point. Users look a point up by name, cast it to
// its kind and call startup and enable right after the lookup.
class IIOPoint {
public:
    virtual ~IIOPoint() = default;
    virtual bool disable() = 0;
    virtual bool enable() = 0;
    virtual std::string getText() { return std::string(); }
    virtual bool startup() = 0;
};

// A point with a raw value range.
class INumericIOPoint : public virtual IIOPoint {
public:
    virtual std::int32_t getRangeMax() = 0;
    virtual std::int32_t getRangeMin() = 0;
};

// Kinds that exist as types only: no point of them exists.
class IAsyncSerialInputOutput : public IIOPoint {};
class IHardwareTimer : public IIOPoint {};
class ITouch : public IIOPoint {};
class IWatchDog : public IIOPoint {};
class ISpeedMeasuring : public IIOPoint {};

} // namespace IOPI
