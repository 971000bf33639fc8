#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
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
// With a pointing sender the mouse and one-finger pans become pointing
// states, sent once messaging has started (dropped before), and gestures
// are read only then; without one the mouse goes to the kit directly.
class CSimulatorWindowProc {
public:
    using CPointingSender = PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender;

    // The adapter is told to copy the screen for Control + C; it and the
    // sender may be none.
    CSimulatorWindowProc(platform::window::IWindowBackend& backend, UUII::IUUIWinMsgAdapter* adapter,
        CPointingSender* pointing = nullptr);

    void handle(const platform::window::WindowMessage& message);

    // The thing under the point, or one of its parents, is clickable.
    static bool isClickableAt(PegThing* root, const PegPoint& point);

private:
    void key(
        const platform::window::WindowMessage& message, std::int32_t character, bool down, std::uint32_t virtualKey);

    // A pointing state when messaging has started.
    void sendPointing(std::int32_t action, const PegPoint& at);

    platform::window::IWindowBackend& mBackend;
    UUII::IUUIWinMsgAdapter* mAdapter;
    CPointingSender* mPointing;
    std::optional<PegPoint> mLastMouse;
    CGestureDecoder mGestures;
};

} // namespace UUIWin32
