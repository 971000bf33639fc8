#pragma once

// The keys of the screen window as kit key messages: virtual keys and
// characters of the window system with the input state flags.

#include "peg/PegMessage.h"

#include <cstdint>

namespace UUII {
class IUUIWinMsgAdapter;
}

namespace UUIWin32 {

// Kit key codes of the keys without a character.
constexpr std::int32_t kKeyDelete = 600;
constexpr std::int32_t kKeyInsert = 601;
constexpr std::int32_t kKeyF1 = 650;

// The key state the window procedure keeps between messages.
struct CKeyState {
    // Kit key flags of the last key message.
    std::uint8_t lastKeyFlags = 0;
    // Low byte of the last key-down code; 0 for none.
    std::uint8_t lastKeyDown = 0;
};

// The process-wide state of the window procedure.
CKeyState& keyState();

// The input state flags of the window system's key state.
std::uint8_t GetKeyStateFlags(std::uint8_t windowKeyFlags);

// Fills message with a key down (32) or up (33) or an editing message (34
// cut, 35 copy, 36 paste). character 0: none; virtualKey 0: none. Copy
// calls the adapter's copyScreenToClipboard when there is one. False:
// declined, the window system's default handling applies.
bool TranslateKeyMessage(PegMessage& message, std::int32_t character, bool down, std::uint32_t virtualKey,
    std::uint8_t inputFlags, UUII::IUUIWinMsgAdapter* adapter);

} // namespace UUIWin32
