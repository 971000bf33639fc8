/*
 * Turns a window key event into a kit key message: it converts the modifier flags, picks a code
 * from the key table or the character, and rewrites some key-downs as copy, cut or paste. One
 * shared key state carries the last flags and the last pressed code from call to call, so that a
 * key-up arriving without a character can be matched to its press.
 */
#include "ui/uuiwin32/ckeytranslation.h"

#include "platform/window/WindowMessage.h"
#include "ui/uuii/iuuiwinmsgadapter.h"

namespace UUIWin32 {

namespace {

    using platform::window::WindowMessage;
    namespace vk = platform::window::vk;

    struct CKeyRow {
        std::uint32_t virtualKey;
        std::int32_t code;
    };

    constexpr CKeyRow kKeyTable[] = {
        { vk::del, 600 },
        { vk::insert, 601 },
        { vk::home, 602 },
        { vk::end, 603 },
        { vk::pageUp, 604 },
        { vk::pageDown, 605 },
        { vk::up, 606 },
        { vk::down, 607 },
        { vk::left, 608 },
        { vk::right, 609 },
        { vk::alt, 610 },
        { vk::control, 611 },
        { vk::shift, 612 },
        { vk::capsLock, 613 },
        { vk::numLock, 614 },
        { vk::scrollLock, 615 },
    };

    constexpr std::uint8_t kKitCaps = 0x40;
    constexpr std::uint8_t kKitAlt = 0x08;
    constexpr std::uint8_t kKitControl = 0x04;
    constexpr std::uint8_t kKitNum = 0x20;
    constexpr std::uint8_t kKitScroll = 0x10;
    // Two bits for the window's single shift flag: both are set or neither.
    constexpr std::uint8_t kKitShift = 0x03;

    // Translates flag by flag into the kit's own bits; control with shift gives 0x04 | 0x03 =
    // 0x07.
    std::uint8_t kitFlags(std::uint8_t input)
    {
        std::uint8_t flags = 0;
        if (input & WindowMessage::capsLock)
            flags |= kKitCaps;
        if (input & WindowMessage::alt)
            flags |= kKitAlt;
        if (input & WindowMessage::control)
            flags |= kKitControl;
        if (input & WindowMessage::numLock)
            flags |= kKitNum;
        if (input & WindowMessage::scrollLock)
            flags |= kKitScroll;
        if (input & WindowMessage::shift)
            flags |= kKitShift;
        return flags;
    }

    std::int32_t tableCode(std::uint32_t virtualKey)
    {
        // Twelve function keys are computed rather than listed: vk::f1 + 4 gives kKeyF1 + 4. A
        // result of 0 means the key has no code here, and the caller falls back to the character.
        if (virtualKey >= vk::f1 && virtualKey <= vk::f1 + 11)
            return kKeyF1 + static_cast<std::int32_t>(virtualKey - vk::f1);
        for (const CKeyRow& row : kKeyTable)
            if (row.virtualKey == virtualKey)
                return row.code;
        return 0;
    }

} // namespace

CKeyState& keyState()
{
    // Made on the first call and shared by all callers.
    static CKeyState state;
    return state;
}

std::uint8_t GetKeyStateFlags(std::uint8_t windowKeyFlags)
{
    // The window backends report the input state flags as they are.
    return windowKeyFlags;
}

bool TranslateKeyMessage(PegMessage& message, std::int32_t character, bool down, std::uint32_t virtualKey,
    std::uint8_t inputFlags, UUII::IUUIWinMsgAdapter* adapter)
{
    CKeyState& state = keyState();
    const std::uint8_t flags = kitFlags(inputFlags);
    // Stored before the returns below, so a key that is refused still updates the flags.
    state.lastKeyFlags = flags;
    message.keyFlags = flags;
    message.type = down ? PegMessage::keyDown : PegMessage::keyUp;
    const bool control = (inputFlags & WindowMessage::control) != 0;
    const bool shift = (inputFlags & WindowMessage::shift) != 0;
    std::int32_t code = virtualKey != 0 ? tableCode(virtualKey) : 0;
    // Tab is not in the table; setting 9 here makes control with Tab work without a character.
    if (control && virtualKey == vk::tab)
        code = 9;
    // The table code comes first, then the character, then for a key-up the remembered press.
    // Pressing a key with character 97 stores 97; its release without a character takes 97 and
    // clears it, so a second such release answers false.
    if (code == 0) {
        if (character != 0) {
            code = character;
        } else if (!down && state.lastKeyDown != 0) {
            code = state.lastKeyDown;
            state.lastKeyDown = 0;
        } else {
            // The type and flags of the message are already written here, but its data is not.
            return false;
        }
    }
    message.data = code;
    if (down) {
        state.lastKeyDown = static_cast<std::uint8_t>(code & 0xFF);
        // 3, 22 and 24 are the ASCII control characters of Ctrl+C, Ctrl+V and Ctrl+X. Key-ups skip
        // this block and stay plain key-ups.
        if (code == 3) {
            message.type = PegMessage::copy;
            if (adapter != nullptr)
                adapter->copyScreenToClipboard();
        } else if (code == 22) {
            message.type = PegMessage::paste;
        } else if (code == 24) {
            message.type = PegMessage::cut;
        } else if (code == kKeyInsert && control) {
            // Tested before shift, so Insert with both held copies.
            message.type = PegMessage::copy;
        } else if (code == kKeyInsert && shift) {
            message.type = PegMessage::paste;
        }
    }
    // Comes last, so the message is filled and the key state updated even when the answer is
    // false. Alt with Delete (600) is refused, while Alt with a character of code 97 passes.
    if ((inputFlags & WindowMessage::alt) != 0 && code >= 256)
        return false;
    return true;
}

} // namespace UUIWin32
