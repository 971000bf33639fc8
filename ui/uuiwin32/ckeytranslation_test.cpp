/*
 * Checks how TranslateKeyMessage turns virtual keys, characters and input flags into kit messages,
 * and how GetKeyStateFlags maps the flags. The key state is process-wide, so the fixture clears it
 * before and after each test; a code remembered by one test cannot reach the next. The key helper
 * starts each call from a default message and passes an adapter that counts, so a copy message can
 * be told apart from a real copy of the screen.
 */
#include "ui/uuiwin32/ckeytranslation.h"

#include "platform/window/WindowMessage.h"
#include "ui/uuii/iuuiwinmsgadapter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::window::WindowMessage;

class CCopyAdapter : public UUII::IUUIWinMsgAdapter {
public:
    void copyScreenToClipboard() override { ++copies; }
    void runWindowLoop(SYMI::CConfirmationTokenPtr) override {}
    int copies = 0;
};

class UuiWin32KeyTest : public ::testing::Test {
protected:
    void SetUp() override { UUIWin32::keyState() = {}; }
    void TearDown() override { UUIWin32::keyState() = {}; }
    // A key down (or up) of a virtual key or a character.
    bool key(bool down, std::uint32_t virtualKey, std::int32_t character = 0, std::uint8_t flags = 0)
    {
        message = PegMessage();
        return UUIWin32::TranslateKeyMessage(message, character, down, virtualKey, flags, &adapter);
    }
    PegMessage message;
    CCopyAdapter adapter;
};

TEST_F(UuiWin32KeyTest, KeyTable)
{
    // The order matters: the expected code starts at 600 and rises by one per key, so 0x2E gives
    // 600, 0x2D gives 601 and the last one, 0x91, gives 615.
    const std::uint32_t keys[]
        = { 0x2E, 0x2D, 0x24, 0x23, 0x21, 0x22, 0x26, 0x28, 0x25, 0x27, 0x12, 0x11, 0x10, 0x14, 0x90, 0x91 };
    std::int32_t expected = 600;
    for (const std::uint32_t vk : keys) {
        ASSERT_TRUE(key(true, vk)) << std::hex << vk;
        EXPECT_EQ(message.type, PegMessage::keyDown);
        EXPECT_EQ(message.data, expected++) << std::hex << vk;
    }
    // The function keys are one run: 0x7B gives 650 + 0x7B - 0x70 = 661.
    for (std::uint32_t vk = 0x70; vk <= 0x7B; ++vk) {
        ASSERT_TRUE(key(false, vk));
        EXPECT_EQ(message.type, PegMessage::keyUp);
        EXPECT_EQ(message.data, static_cast<std::int32_t>(650 + vk - 0x70));
    }
    EXPECT_FALSE(key(true, 0x41)) << "a character key waits for its character message";
}

TEST_F(UuiWin32KeyTest, EditingKeysAndAlt)
{
    struct CCase {
        const char* what;
        std::uint32_t virtualKey;
        std::int32_t character;
        std::uint8_t flags;
        bool handled;
        std::uint16_t type;
        std::int32_t code;
    };
    const std::uint8_t shift = WindowMessage::shift;
    const std::uint8_t control = WindowMessage::control;
    const std::uint8_t alt = WindowMessage::alt;
    // Control wins over shift when both are held with Insert. Alt + F4 is declined, yet the
    // message is already filled with 653 = 650 + 3, so a false result does not mean an untouched
    // message.
    const CCase cases[] = {
        { "shift insert", 0x2D, 0, shift, true, PegMessage::paste, 601 },
        { "control insert", 0x2D, 0, control, true, PegMessage::copy, 601 },
        { "control shift insert", 0x2D, 0, static_cast<std::uint8_t>(control | shift), true, PegMessage::copy, 601 },
        { "control v", 0, 22, control, true, PegMessage::paste, 22 },
        { "control x", 0, 24, control, true, PegMessage::cut, 24 },
        { "control tab", 0x09, 0, control, true, PegMessage::keyDown, 9 },
        { "alt f4", 0x73, 0, alt, false, PegMessage::keyDown, 653 },
        { "alt with a character", 0, 'a', alt, true, PegMessage::keyDown, 'a' },
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(key(true, c.virtualKey, c.character, c.flags), c.handled) << c.what;
        EXPECT_EQ(message.type, c.type) << c.what;
        EXPECT_EQ(message.data, c.code) << c.what;
    }
    // The control + Insert cases gave copy messages without calling the adapter; character 3 is
    // what calls it.
    EXPECT_EQ(adapter.copies, 0) << "only control c copies the screen";
    EXPECT_TRUE(key(true, 0, 3, control));
    EXPECT_EQ(message.type, PegMessage::copy);
    EXPECT_EQ(adapter.copies, 1);
}

TEST_F(UuiWin32KeyTest, KeyUpOfACharacterCarriesTheRememberedCode)
{
    // The character's key down remembers 'q'. The key up brings just the virtual key 0x51, so its
    // code comes from that memory, which is then cleared.
    EXPECT_TRUE(key(true, 0, 'q'));
    EXPECT_TRUE(key(false, 0x51));
    EXPECT_EQ(message.type, PegMessage::keyUp);
    EXPECT_EQ(message.data, 'q');
    EXPECT_FALSE(key(false, 0x51)) << "the code is forgotten once used";
}

TEST_F(UuiWin32KeyTest, KitKeyFlags)
{
    struct CCase {
        std::uint8_t input;
        std::uint8_t kit;
    };
    const CCase cases[]
        = { { WindowMessage::capsLock, 0x40 }, { WindowMessage::alt, 0x08 }, { WindowMessage::control, 0x04 },
              { WindowMessage::numLock, 0x20 }, { WindowMessage::scrollLock, 0x10 }, { WindowMessage::shift, 0x03 } };
    for (const CCase& c : cases) {
        key(true, 0x2E, 0, UUIWin32::GetKeyStateFlags(c.input));
        EXPECT_EQ(message.keyFlags, c.kit) << int(c.input);
        // The flags are also kept in the key state, where the window procedure reads them for
        // pointer moves.
        EXPECT_EQ(UUIWin32::keyState().lastKeyFlags, c.kit);
    }
}

} // namespace
