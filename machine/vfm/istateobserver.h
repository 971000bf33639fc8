#pragma once

#include <cstdint>

namespace VFM {

// Told when a function enters its state and when another leaves it.
class IStateObserver {
public:
    virtual ~IStateObserver() = default;
    virtual void onStateEntered(std::uint16_t functionCode) = 0;
    virtual void onStateExited(std::uint16_t functionCode) = 0;
};

} // namespace VFM
