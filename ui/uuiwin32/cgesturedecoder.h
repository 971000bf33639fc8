#pragma once

#include "peg/PegMessage.h"
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <vector>

namespace UUIWin32 {

// Turns the touch gestures of the screen window into kit messages (zoom
// 42-44, rotate 45-47, two-finger pan 48-50, two-finger tap 51). A
// one-finger pan gives pointing states instead (action 1 pressed, 2 moved,
// 0 released), for the message adapter to send.
class CGestureDecoder {
public:
    struct CResult {
        enum EKind {
            eKitMessage,
            ePointingStates,
            // Press and tap: traced only.
            eNothing,
            // Not a gesture of the table: the default handling applies.
            eDefault,
        };
        EKind kind = eDefault;
        PegMessage message;
        std::vector<std::int32_t> actions;
    };

    CResult decode(const platform::window::WindowMessage& gesture);

private:
    float zoomRatio(std::uint64_t argument) const;
    float rotation(std::uint64_t argument);

    PegPoint mLastLocation { 0, 0 };
    std::uint64_t mLastArgument = 0;
    bool mRotationStart = false;
};

} // namespace UUIWin32
