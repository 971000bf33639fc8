// The SDL window on SDL's dummy video driver: no display needed, events
// pushed as SDL would send them, the window surface read back.

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "peg/PngFile.h"
#include "platform/os/Files.h"
#include "platform/os/Keyboard.h"
#include "platform/testing/TempFolder.h"
#include "platform/window/SdlBackend.h"
#include "support.h"

using namespace std::chrono_literals;
using platform::testing::ScopedEnv;
using platform::window::SdlBackend;
using platform::window::WindowMessage;
namespace vk = platform::window::vk;

namespace {

// Stands in for the window's host and keeps the messages in the order of their arrival, until a
// test takes them.
struct Recorder : platform::window::IWindowHost {
    void onWindowMessage(const WindowMessage& m) override { got.push_back(m); }
    std::vector<WindowMessage> take()
    {
        std::vector<WindowMessage> out;
        // The swap leaves got empty, so each take returns only what came since the one before.
        out.swap(got);
        return out;
    }
    std::vector<WindowMessage> got;
};

std::string text(const WindowMessage& m)
{
    // Indexed by the enumerator's value, so the order must be that of WindowMessage::Type. An
    // enumerator added in the middle shifts each name behind it, and one added at the end needs a
    // name here, or the index runs past the array.
    static const char* names[] = { "Destroy", "Move", "Paint", "Close", "SetCursor", "KeyDown", "KeyUp", "Char",
        "Timer", "Gesture", "MouseMove", "LButtonDown", "LButtonUp", "MouseWheel", "Quit" };
    std::string s = names[static_cast<int>(m.type)];
    switch (m.type) {
    case WindowMessage::Type::KeyDown:
    case WindowMessage::Type::KeyUp:
    case WindowMessage::Type::Char:
    case WindowMessage::Type::Timer:
        return s + " " + std::to_string(m.code);
    case WindowMessage::Type::MouseWheel:
        return s + " " + std::to_string(m.delta) + " (" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    case WindowMessage::Type::Paint:
    case WindowMessage::Type::Close:
        return s;
    // Everything else is shown with its position, which for a Move is the window's new place.
    default:
        return s + " (" + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    }
}

std::vector<std::string> texts(const std::vector<WindowMessage>& ms)
{
    std::vector<std::string> out;
    for (const auto& m : ms)
        out.push_back(text(m));
    return out;
}

// Opens a window of 800 x 480 at (30, 40) for each test. Tests push SDL events, pump the backend
// once and compare the messages as text.
class SdlWindow : public windowtest::VirtualClock {
protected:
    void SetUp() override
    {
        windowtest::VirtualClock::SetUp();
        ASSERT_TRUE(backend.create(800, 480, "UUIWin", windowtest::at(PegPoint { 30, 40 }), &host)) << backend.lastError();
    }
    void TearDown() override
    {
        backend.destroy();
        windowtest::VirtualClock::TearDown();
    }
    // Takes the event by value, so the caller's copy keeps its fields and can be changed a little
    // and pushed again.
    void push(SDL_Event e)
    {
        // Mouse, wheel, key, text and window events keep windowID at the same place in SDL's
        // union, so one assignment serves them. A quit event belongs to no window.
        if (e.type != SDL_QUIT)
            e.window.windowID = SDL_GetWindowID(backend.window());
        // SDL answers 1 for a queued event, 0 for one that a filter dropped and a negative number
        // for an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Pumps once and gives what that pump delivered. With nothing queued and no wake pending, pump
    // waits, so a test must have something for it.
    std::vector<std::string> pumped()
    {
        backend.pump();
        return texts(host.take());
    }
    // Zeroes the whole event first, so repeat and the scancode are 0 unless a test sets them.
    SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e {};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }

    // Declared before backend on purpose: members are built in this order and destroyed in
    // reverse, so the variable is set before SDL starts and restored only after the backend is
    // gone.
    ScopedEnv driver { "SDL_VIDEODRIVER", "dummy" };
    Recorder host;
    SdlBackend backend;
};

TEST_F(SdlWindow, TheWindowHasTheCallersSizeTitleAndPlaceAndIsNotResizable)
{
    EXPECT_EQ(backend.videoDriver(), "dummy");
    int w = 0, h = 0;
    SDL_GetWindowSize(backend.window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "UUIWin");
    EXPECT_EQ(backend.windowPosition(), (PegPoint { 30, 40 }));
    EXPECT_EQ(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_FALSE(backend.create(800, 480, "UUIWin", {}, &host)); // one at a time
    backend.destroy();
    // Negative coordinates become 0; without a position the window is centred
    // on the desktop the placement is shown.
    ASSERT_TRUE(backend.create(320, 240, "T", windowtest::at(PegPoint { -20, 10 }), &host)) << backend.lastError();
    EXPECT_EQ(backend.windowPosition(), (PegPoint { 0, 10 }));
    backend.destroy();
    PegRect d;
    // Answers no position but keeps the desktop it was shown, from which the test works out the
    // expected centre.
    const auto centred = [&d](const PegRect& desktop) -> std::optional<PegPoint> {
        d = desktop;
        return std::nullopt;
    };
    ASSERT_TRUE(backend.create(320, 240, "T", centred, &host)) << backend.lastError();
    ASSERT_FALSE(d.isEmpty());
    // On a desktop 1024 wide that begins at 0, x would be (1024 - 320) / 2 = 352. The desktop's
    // own left and top are added because it needn't begin at (0, 0).
    EXPECT_EQ(backend.windowPosition(), (PegPoint { d.left + (d.width() - 320) / 2, d.top + (d.height() - 240) / 2 }));
}

TEST_F(SdlWindow, PresentCopiesTheDirtyRectangleOneToOneAndNeverReadsBelowTheClientArea)
{
    // Exactly the client area's rows: a read of the screen's extra row would
    // run past the buffer.
    const int stride = 800;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(stride) * 480);
    // A step to the right adds 7 and a step down 1031, so a copy that is off by one column or row
    // shows a different value.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 800; ++x)
            frame[static_cast<std::size_t>(y) * stride + x] = static_cast<std::uint32_t>(x * 7 + y * 1031) & 0xFFFFFF;
    // The bottom is inclusive, so this rectangle names row 480, one more than the buffer holds. It
    // is what the kit's screen of 481 rows would pass; present has to cut it off.
    backend.present(frame.data(), stride, PegRect(0, 0, 799, 480));
    SDL_Surface* s = SDL_GetWindowSurface(backend.window());
    ASSERT_TRUE(s);
    // The reader below takes each pixel as 32 bits with the colour in the lower three bytes, which
    // holds for this format.
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_RGB888);
    const auto shown = [&](int x, int y) {
        // The pitch counts bytes and may be more than width * 4, so the row is found on a byte
        // pointer before the cast to pixels.
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x]
            & 0xFFFFFF;
    };
    for (const PegPoint p : { PegPoint { 0, 0 }, PegPoint { 100, 50 }, PegPoint { 799, 479 }, PegPoint { 412, 233 } })
        EXPECT_EQ(shown(p.x, p.y), frame[static_cast<std::size_t>(p.y) * stride + p.x]) << p.x << "," << p.y;
    // Only the dirty part moves.
    std::fill(frame.begin(), frame.end(), 0x123456u);
    backend.present(frame.data(), stride, PegRect(10, 20, 19, 29));
    EXPECT_EQ(shown(10, 20), 0x123456u);
    EXPECT_EQ(shown(19, 29), 0x123456u);
    // One column and one row past the inclusive corner (19, 29). These pixels keep the first
    // frame's values: at (20, 29) that is 140 + 29899 = 30039.
    EXPECT_NE(shown(20, 29), 0x123456u);
    EXPECT_NE(shown(19, 30), 0x123456u);
}

TEST_F(SdlWindow, MouseWindowAndQuitEventsBecomeWindowMessagesInClientCoordinates)
{
    SDL_Event e {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 50;
    push(e);
    e = SDL_Event {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    push(e);
    // Only the type changes; button and position are still those of the press.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    e.button.button = SDL_BUTTON_RIGHT; // only the left button is the touch
    push(e);
    e = SDL_Event {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.mouseX = 300;
    e.wheel.mouseY = 200;
    push(e);
    // A flipped wheel reports the opposite sign: two notches of 120 become -240, where the single
    // notch before gave 120.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    e.wheel.y = 2;
    push(e);
    e = SDL_Event {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(e);
    e.window.event = SDL_WINDOWEVENT_MOVED;
    e.window.data1 = 15;
    e.window.data2 = 25;
    push(e);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    e = SDL_Event {};
    e.type = SDL_QUIT;
    push(e);
    const auto got = pumped();
    // SDL adds events of its own (the window's showing); ours come in order.
    std::vector<std::string> ours;
    // The six messages before the pushed exposure are SetCursor, MouseMove, LButtonDown, LButtonUp
    // and two MouseWheel. A Paint that comes sooner is SDL's own and is dropped; from then on
    // Paint counts. A second Paint after it would fail the test.
    for (const auto& t : got)
        if (t != "Paint" || ours.size() >= 6)
            ours.push_back(t);
    // One motion gives two messages, SetCursor before MouseMove. The right button leaves no trace,
    // and both the window's close event and SDL's quit arrive as Close.
    EXPECT_EQ(ours,
        (std::vector<std::string> { "SetCursor (100,50)", "MouseMove (100,50)", "LButtonDown (100,50)",
            "LButtonUp (100,50)", "MouseWheel 120 (300,200)", "MouseWheel -240 (300,200)", "Paint", "Move (15,25)",
            "Close", "Close" }));
}

TEST_F(SdlWindow, KeysGiveVirtualKeysAndTheCharactersWin32TranslationWould)
{
    // Ctrl with a letter gives the control character, the letter's code less 64: C is 67, so Char
    // 3. The release gives a KeyUp without a Char.
    push(key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL));
    push(key(SDL_KEYUP, SDLK_c, KMOD_LCTRL));
    push(key(SDL_KEYDOWN, SDLK_v, KMOD_RCTRL));
    push(key(SDL_KEYDOWN, SDLK_x, KMOD_LCTRL | KMOD_LSHIFT));
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    push(key(SDL_KEYDOWN, SDLK_TAB));
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // Alt+F4 arrives as a plain KeyDown 115, with neither a Char nor a Close.
    push(key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT));
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_DELETE);
    repeat.key.repeat = 1; // a held key: each repeat is a key-down of its own
    push(repeat);
    push(repeat);
    SDL_Event t {};
    t.type = SDL_TEXTINPUT;
    // SDL delivers UTF-8, while a Char carries a single-byte code: the euro sign becomes 128, its
    // place in Windows-1252, and the kana gives no message at all. The nine bytes and the
    // terminator fit SDL's buffer of 32.
    std::strcpy(t.text.text, "a\xC3\xA9\xE2\x82\xAC\xE3\x81\x82"); // a, e acute, euro, a kana that has no code
    push(t);
    EXPECT_EQ(pumped(),
        (std::vector<std::string> { "KeyDown 67", "Char 3", "KeyUp 67", "KeyDown 86", "Char 22", "KeyDown 88",
            "Char 24", "KeyDown 13", "Char 13", "KeyDown 8", "Char 8", "KeyDown 9", "Char 9", "KeyDown 27", "Char 27",
            "KeyDown 115", "KeyDown 46", "KeyDown 46", "Char 97", "Char 233", "Char 128" }));
}

TEST(SdlKeys, TheKeyTableAndTheStateFlags)
{
    // Left and right modifiers share one code, and the keypad's Enter is the same as Return.
    // Letters map to their capitals, as virtual keys don't know case. A key outside the table
    // answers 0, as F13 and the menu key do.
    const std::pair<SDL_Keycode, std::uint32_t> keys[] = { { SDLK_DELETE, 0x2E }, { SDLK_INSERT, 0x2D },
        { SDLK_HOME, 0x24 }, { SDLK_END, 0x23 }, { SDLK_PAGEUP, 0x21 }, { SDLK_PAGEDOWN, 0x22 }, { SDLK_UP, 0x26 },
        { SDLK_DOWN, 0x28 }, { SDLK_LEFT, 0x25 }, { SDLK_RIGHT, 0x27 }, { SDLK_LALT, 0x12 }, { SDLK_RALT, 0x12 },
        { SDLK_LCTRL, 0x11 }, { SDLK_RCTRL, 0x11 }, { SDLK_LSHIFT, 0x10 }, { SDLK_RSHIFT, 0x10 },
        { SDLK_CAPSLOCK, 0x14 }, { SDLK_NUMLOCKCLEAR, 0x90 }, { SDLK_SCROLLLOCK, 0x91 }, { SDLK_F1, 0x70 },
        { SDLK_F12, 0x7B }, { SDLK_TAB, 0x09 }, { SDLK_RETURN, 0x0D }, { SDLK_KP_ENTER, 0x0D },
        { SDLK_BACKSPACE, 0x08 }, { SDLK_ESCAPE, 0x1B }, { SDLK_a, 'A' }, { SDLK_z, 'Z' }, { SDLK_0, '0' },
        { SDLK_9, '9' }, { SDLK_F13, 0 }, { SDLK_MENU, 0 } };
    for (const auto& [sdl, win] : keys)
        EXPECT_EQ(SdlBackend::virtualKey(sdl), win) << SDL_GetKeyName(sdl);
    // The flags are or-ed together: Shift 0x10, Ctrl 0x08, Alt 0x02 and Caps Lock 0x80 make the
    // 0x9A of the last entry.
    const std::pair<Uint16, std::uint8_t> mods[] = { { KMOD_LSHIFT, 0x10 }, { KMOD_RSHIFT, 0x10 }, { KMOD_LCTRL, 0x08 },
        { KMOD_RALT, 0x02 }, { KMOD_CAPS, 0x80 }, { KMOD_NUM, 0x20 }, { KMOD_SCROLL, 0x40 }, { KMOD_NONE, 0x00 },
        { KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT | KMOD_CAPS, 0x9A } };
    for (const auto& [mod, flags] : mods)
        EXPECT_EQ(SdlBackend::stateFlags(mod), flags) << mod;
}

TEST_F(SdlWindow, TheKeyStateIsThatOfTheLastKey)
{
    push(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
    pumped();
    // Shift 0x10, Num Lock 0x20 and Caps Lock 0x80 together.
    EXPECT_EQ(backend.keyStateFlags(), 0xB0);
    push(key(SDL_KEYUP, SDLK_LSHIFT, KMOD_CAPS));
    pumped();
    // The release carries Caps Lock alone, so Num Lock is gone as well: each key event replaces
    // the state and adds nothing to the old one.
    EXPECT_EQ(backend.keyStateFlags(), 0x80);
}

TEST_F(SdlWindow, WakeIsStickyAndWorksFromAnotherThread)
{
    pumped(); // what SDL queued for the new window
    // Woken before anybody waits. If the wake were lost, the next pump would have nothing to
    // return for.
    backend.wake();
    backend.wake();
    EXPECT_TRUE(pumped().empty()); // returned at once
    // The pause gives this thread time to be waiting inside pump when the wake comes.
    std::thread waker([&] {
        std::this_thread::sleep_for(20ms);
        backend.wake();
    });
    EXPECT_TRUE(pumped().empty()); // returned when woken
    // A std::thread destroyed while still joinable ends the program.
    waker.join();
}

TEST_F(SdlWindow, TheWindowTimerJoinsTicksAndInjectedMessagesArriveOnTheWindowThread)
{
    pumped();
    ASSERT_TRUE(backend.startTimer(1, 50));
    // The ticks at 50 and 100 ms are both due by now, but only one Timer message may come of them.
    // The next 50 ms reach 170 and pass the tick at 150, which gives one more.
    oxf::test::advance(120ms);
    WindowMessage m;
    m.type = WindowMessage::Type::LButtonDown;
    m.x = 3;
    m.y = 4;
    backend.inject(m);
    EXPECT_EQ(pumped(), (std::vector<std::string> { "Timer 1", "LButtonDown (3,4)" }));
    oxf::test::advance(50ms);
    EXPECT_EQ(pumped(), (std::vector<std::string> { "Timer 1" }));
}

TEST_F(SdlWindow, TwoFingersGiveGestures)
{
    pumped();
    // SDL gives finger positions as fractions of the window, so pixels are divided by 800 across,
    // and 0.5 down is row 240.
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms) {
        SDL_Event e {};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.timestamp = ms;
        push(e);
    };
    // Spread apart: 100 pixels, then 180.
    finger(SDL_FINGERDOWN, 1, 0.5f - 50 / 800.f, 0.5f, 0);
    finger(SDL_FINGERDOWN, 2, 0.5f + 50 / 800.f, 0.5f, 0);
    // The second finger goes from x = 450 to 530 while the first stays at 350: the distance grows
    // from 100 to 180 and the middle moves to (350 + 530) / 2 = 440.
    finger(SDL_FINGERMOTION, 2, 0.5f + 130 / 800.f, 0.5f, 40);
    finger(SDL_FINGERUP, 2, 0.5f + 130 / 800.f, 0.5f, 80);
    finger(SDL_FINGERUP, 1, 0.5f - 50 / 800.f, 0.5f, 80);
    backend.pump();
    const auto got = host.take();
    // A begin, one step and an end. The second finger's lift ends the gesture, and lifting the
    // first adds nothing.
    ASSERT_EQ(got.size(), 3u);
    for (const auto& g : got)
        EXPECT_EQ(g.code, WindowMessage::gestureZoom);
    EXPECT_EQ(got[0].flags, WindowMessage::flagBegin);
    EXPECT_EQ(got[0].argument, 100u);
    EXPECT_EQ(got[1].argument, 180u);
    EXPECT_EQ(got[1].x, 440);
    EXPECT_EQ(got[1].y, 240);
    EXPECT_EQ(got[2].flags, WindowMessage::flagEnd);
}

TEST_F(SdlWindow, ACopyOfTheScreenIsAFileAndWithoutAClipboardToolItsPathIsTheClipboardText)
{
    platform::testing::TempFolder folder("zel-window");
    // The picture is saved below the current directory, so the test moves into a temporary folder
    // and has to remember the way back.
    const auto before = platform::os::currentDirectory();
    ASSERT_TRUE(platform::os::setCurrentDirectory(folder.path()));
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    const std::uint32_t pixels[] = { 0x112233, 0x445566, 0x778899, 0xAABBCC };
    const std::string file = backend.copyImageToClipboard(pixels, 2, 2, 2);
    // Restored before the checks: a failed ASSERT returns at once and would leave later tests in a
    // folder about to be removed.
    platform::os::setCurrentDirectory(before);
    // The virtual clock's wall time: 2026-01-01 00:00:00.
    EXPECT_EQ(file, (folder.path() / "screenshots" / "screen-20260101-000000-000.png").string());
    const auto back = platform::gui::readPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, (std::vector<std::uint32_t>(pixels, pixels + 4)));
    char* clip = SDL_GetClipboardText();
    // The text belongs to the caller and is freed with SDL_free. The null check is needed because
    // a std::string can't be built from a null pointer.
    EXPECT_EQ(std::string(clip ? clip : ""), file);
    SDL_free(clip);
}

// No fixture here: SdlWindow names the dummy driver and opens a window before the body runs.
TEST(SdlWindowOpen, AWindowThatCannotOpenAnswersFalseWithSdlsReason)
{
    Recorder host;
    SdlBackend b;
    {
        // The inner block restores the variable before the second half unsets it.
        ScopedEnv driver("SDL_VIDEODRIVER", "nosuchdriver");
        EXPECT_FALSE(b.create(800, 480, "UUIWin", {}, &host));
        EXPECT_NE(b.lastError().find("nosuchdriver"), std::string::npos) << b.lastError();
    }
    // Without a display and without a named driver no driver is tried: no
    // console driver can seize the terminal.
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_FALSE(b.create(800, 480, "UUIWin", {}, &host));
    EXPECT_EQ(b.lastError(), "no display: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset");
    // This asks about the whole process: the failed attempts must leave SDL's video part shut
    // down, and so must any window opened by an earlier test.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

} // namespace

TEST_F(SdlWindow, EveryKeyTellsWhetherCtrlIsHeld)
{
    push(key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
    pumped();
    EXPECT_TRUE(platform::os::isControlKeyHeld());
    // A key without a virtual key of its own still tells it.
    push(key(SDL_KEYUP, SDLK_MENU, KMOD_NONE));
    pumped();
    EXPECT_FALSE(platform::os::isControlKeyHeld());
    // Both events are handled in one pump, and the later one decides: the A says Ctrl is held, the
    // release says it no longer is.
    push(key(SDL_KEYDOWN, SDLK_a, KMOD_RCTRL));
    push(key(SDL_KEYUP, SDLK_RCTRL, KMOD_NONE));
    pumped();
    EXPECT_FALSE(platform::os::isControlKeyHeld());
}
