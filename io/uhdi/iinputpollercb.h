#pragma once

#include <cstdint>

namespace UHDI {

// Told the value of a polled input when polling starts and on each change.
class IInputPollerCB {
public:
    virtual ~IInputPollerCB() = default;
    virtual void onInputValue(std::int32_t value) = 0;
};

} // namespace UHDI
