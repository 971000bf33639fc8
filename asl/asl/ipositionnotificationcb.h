#pragma once

#include <cstdint>

namespace ASL {

// Told when the main shaft enters a watched position window.
class IPositionNotificationCB {
public:
    virtual ~IPositionNotificationCB() = default;
    virtual void onPositionNotification(std::uint16_t id) = 0;
};

} // namespace ASL
