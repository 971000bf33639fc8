#pragma once

#include "platform/window/IWindowBackend.h"
#include "platform/window/WindowMessage.h"
#include "ui/uuiwin32/cgesturedecoder.h"

#include <optional>

class PegThing;

namespace UUII {
class IUUIWinMsgAdapter;
}

namespace UUIWin32 {

// The screen window's procedure: each window message becomes what the kit
// takes (through the kit's process-wide queue and root), on the UI thread.
// The mouse goes to the kit directly: the pointing-state road through the
// message adapter needs the pointing messages, which are not built yet.
class CSimulatorWindowProc {
public:
    // The adapter is told to copy the screen for Control + C; it may be none.
    CSimulatorWindowProc(platform::window::IWindowBackend& backend, UUII::IUUIWinMsgAdapter* adapter);

    void handle(const platform::window::WindowMessage& message);

    // The thing under the point, or one of its parents, is clickable.
    static bool isClickableAt(PegThing* root, const PegPoint& point);

private:
    void key(
        const platform::window::WindowMessage& message, std::int32_t character, bool down, std::uint32_t virtualKey);

    platform::window::IWindowBackend& mBackend;
    UUII::IUUIWinMsgAdapter* mAdapter;
    std::optional<PegPoint> mLastMouse;
    CGestureDecoder mGestures;
};

} // namespace UUIWin32
