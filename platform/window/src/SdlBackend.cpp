/*
 * Shows the screen window through SDL: it copies changed parts of the kit's frame to the window
 * surface and translates SDL events into window messages. The window thread creates, pumps and
 * destroys; other threads may wake, inject or fire timers, and reach the pump through a flag, an
 * inbox and one registered SDL event, which share a mutex. pump gathers SDL events first and the
 * inbox second, then delivers due timers and the gathered messages to the host. If the X
 * connection breaks, SDL calls are avoided, and the pump waits on a condition variable while the
 * process shuts down.
 */
#include "platform/window/SdlBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "TouchGestures.h"
#include "WindowTimers.h"
#include "oxf/OMExternalWait.h"
#include "platform/os/Clock.h"
#include "platform/os/Keyboard.h"
#include "platform/os/Signals.h"

// Last: the X headers it brings define short macro names.
#include <SDL_syswm.h>

extern char** environ;

namespace platform::window {

namespace {

    bool isSet(const char* name)
    {
        const char* v = std::getenv(name);
        return v && *v;
    }

    // Starts the clipboard tool of the session's display, if it is installed,
    // with the file on its standard input; no shell comes between.
    bool offerImage(const std::string& file)
    {
        // An argument list for posix_spawnp, which looks the tool up on the PATH and needs the
        // null at the end. Wayland goes first when both displays are set.
        std::vector<const char*> argv;
        if (isSet("WAYLAND_DISPLAY")) {
            argv = { "wl-copy", "--type", "image/png", nullptr };
        } else if (isSet("DISPLAY")) {
            argv = { "xclip", "-selection", "clipboard", "-t", "image/png", "-i", nullptr };
        } else {
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened in the child as descriptor 0, so this process holds no handle to the picture.
        posix_spawn_file_actions_addopen(&actions, 0, file.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return false;
        // Both tools fork a server for the selection and return once they have
        // read the picture.
        int status = 0;
        // A signal can interrupt the wait without the child having ended, so EINTR tries again.
        // Just a normal exit with status 0 counts as success; otherwise the caller falls back to
        // text.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::uint8_t modifiersOf(const SDL_Event& ev) { return SdlBackend::stateFlags(ev.key.keysym.mod); }

} // namespace

SdlBackend::SdlBackend()
    : mTimers(std::make_unique<detail::WindowTimers>([this] { wake(); }))
    , mGestures(std::make_unique<detail::TouchGestures>())
{
}

SdlBackend::~SdlBackend() { destroy(); }

// Maps an SDL key code to the kit's virtual key, or to 0 when the table has none. Left and right
// modifiers share one key, as do the two Enter keys.
std::uint32_t SdlBackend::virtualKey(std::int32_t key)
{
    // SDL names letter keys by their lower-case character, virtual keys by the upper-case one: 'c'
    // is 99, less 97, plus 65, gives 67, which is 'C'. Digits are the same in both.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint32_t>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint32_t>(key);
    // The twelve codes follow each other on both sides, so the distance carries over: F5 is 4 past
    // F1 and gives 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::f1 + static_cast<std::uint32_t>(key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE:
        return vk::backspace;
    case SDLK_TAB:
        return vk::tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::enter;
    case SDLK_ESCAPE:
        return vk::escape;
    case SDLK_SPACE:
        return vk::space;
    case SDLK_DELETE:
        return vk::del;
    case SDLK_INSERT:
        return vk::insert;
    case SDLK_HOME:
        return vk::home;
    case SDLK_END:
        return vk::end;
    case SDLK_PAGEUP:
        return vk::pageUp;
    case SDLK_PAGEDOWN:
        return vk::pageDown;
    case SDLK_UP:
        return vk::up;
    case SDLK_DOWN:
        return vk::down;
    case SDLK_LEFT:
        return vk::left;
    case SDLK_RIGHT:
        return vk::right;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::alt;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::shift;
    case SDLK_CAPSLOCK:
        return vk::capsLock;
    case SDLK_NUMLOCKCLEAR:
        return vk::numLock;
    case SDLK_SCROLLLOCK:
        return vk::scrollLock;
    default:
        return 0;
    }
}

// Each KMOD mask tested here for shift, control and alt covers the left and the right key. Left
// shift with caps lock on gives 0x10 | 0x80 = 0x90.
std::uint8_t SdlBackend::stateFlags(std::uint16_t mod)
{
    std::uint8_t f = 0;
    if (mod & KMOD_SHIFT)
        f |= WindowMessage::shift;
    if (mod & KMOD_CTRL)
        f |= WindowMessage::control;
    if (mod & KMOD_ALT)
        f |= WindowMessage::alt;
    if (mod & KMOD_CAPS)
        f |= WindowMessage::capsLock;
    if (mod & KMOD_NUM)
        f |= WindowMessage::numLock;
    if (mod & KMOD_SCROLL)
        f |= WindowMessage::scrollLock;
    return f;
}

// Opens SDL's video part. On success the caller owes the SDL_Quit; on failure it is already done.
// The error text counts only when the result is false, as a successful start can leave the words
// of an earlier attempt in it.
bool SdlBackend::initVideo(std::string& error)
{
    // Set before the start, because SDL would otherwise install its own handlers for SIGINT and
    // SIGTERM and turn those signals into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool ok = false;
    // A driver named in the environment is left to SDL, and no other is tried if it fails.
    if (isSet("SDL_VIDEODRIVER")) {
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!ok)
            error = SDL_GetError();
    } else {
        // Only the desktop drivers, and each only with its display.
        std::vector<const char*> drivers;
        if (isSet("WAYLAND_DISPLAY"))
            drivers.push_back("wayland");
        if (isSet("DISPLAY"))
            drivers.push_back("x11");
        // Stands if the list is empty; otherwise each driver that fails replaces it, so the last
        // failure is the one reported.
        error = "no display: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset";
        for (const char* d : drivers) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, d);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                ok = true;
                break;
            }
            error = SDL_GetError();
        }
        // The hint belongs to this search alone and is cleared, whatever came of it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    if (!ok)
        SDL_Quit();
    return ok;
}

// Tests whether a window can be made at all, with a hidden one of a single pixel. It ends with
// SDL_Quit, which shuts down SDL as a whole, so it must not run while a window of this process is
// open. An empty result means success.
std::string SdlBackend::probe()
{
    std::string error;
    if (!initVideo(error))
        return error;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        error = SDL_GetError();
    else
        SDL_DestroyWindow(window);
    SDL_Quit();
    return window == nullptr ? error : std::string();
}

bool SdlBackend::create(
    int clientWidth, int clientHeight, const std::string& title, const Placement& place, IWindowHost* host)
{
    mError = detail::refusedWindow(mWindow != nullptr, clientWidth, clientHeight);
    if (!mError.empty())
        return false;
    if (!initVideo(mError))
        return false;
    // The desktop is known only now that the video is open: the window opens
    // on the first display.
    const std::optional<PegPoint> position = place ? place(usableBounds(0)) : std::nullopt;
    // Negative coordinates are raised to 0, so a wanted position of (-8, 30) opens at (0, 30).
    // Without a position SDL centres the window.
    const int x = position ? std::max(position->x, 0) : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = position ? std::max(position->y, 0) : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    mWindow = SDL_CreateWindow(title.c_str(), x, y, clientWidth, clientHeight, SDL_WINDOW_SHOWN);
    // A window without a surface is refused as well, since present has nothing else to draw on.
    // The error text is read before the clean-up calls, which could replace it.
    if (!mWindow || !SDL_GetWindowSurface(mWindow)) {
        mError = SDL_GetError();
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_Quit();
        return false;
    }
    watchDisplay();
    SDL_StartTextInput();
    mArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    mHandCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (mArrow)
        SDL_SetCursor(static_cast<SDL_Cursor*>(mArrow));
    mHost = host;
    mWidth = clientWidth;
    mHeight = clientHeight;
    mError.clear();
    // From here on other threads may push events. The event type and the thread record are set
    // under the lock together with mUp, so a wake that sees mUp also sees them.
    std::lock_guard lk(mMu);
    mWakeEvent = SDL_RegisterEvents(1);
    mWindowThread = platform::os::Activity::currentRecord();
    mUp = true;
    // A wake that came before the window: its event is pushed now.
    if (mWoken && !mWakePushed && mWakeEvent != static_cast<std::uint32_t>(-1)) {
        SDL_Event e {};
        e.type = mWakeEvent;
        mWakePushed = SDL_PushEvent(&e) == 1;
    }
    return true;
}

std::string SdlBackend::lastError() const { return mError; }

namespace {
    // The X error handler is a plain function that gets nothing but the display, so the backend it
    // should tell is kept here.
    std::atomic<SdlBackend*> watching { nullptr };
}

void SdlBackend::watchDisplay()
{
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    // Under Wayland, or when the query fails, no handler is installed and mDisplayLost stays
    // false.
    if (SDL_GetWindowWMInfo(mWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return;
    // The X library's answer to a broken connection is exit(), which tears
    // the process down under its running threads; SDL holds a second
    // connection of its own, so the handler covers every one.
    watching.store(this);
    // The empty exit handler takes the place of the library's exit for this connection; the error
    // handler below does the same for whichever connection has just broken.
    XSetIOErrorExitHandler(
        info.info.x11.display, [](Display*, void*) {}, nullptr);
    XSetIOErrorHandler([](Display* display) {
        XSetIOErrorExitHandler(
            display, [](Display*, void*) {}, nullptr);
        if (SdlBackend* backend = watching.load())
            backend->onDisplayLost();
        return 0;
    });
}

void SdlBackend::onDisplayLost()
{
    // One broken connection can be reported many times, and a second one may follow; the exchange
    // lets the first report through and drops the rest.
    if (mDisplayLost.exchange(true, std::memory_order_acq_rel))
        return;
    std::fputs("zelsim: the window's display connection is lost\n", stderr);
    // The X library keeps a lost connection locked; the graphics libraries'
    // finalisers would wait on it at the process's end, so the end skips
    // them once the shutdown is through.
    on_exit(
        [](int status, void*) {
            // _Exit writes out no buffered output, so the streams are flushed by hand. Exit
            // handlers run in reverse order of registration, so those registered earlier are
            // skipped.
            std::fflush(nullptr);
            std::_Exit(status);
        },
        nullptr);
    // What the panel's Close does: the ordinary shutdown.
    platform::os::requestTermination();
    std::lock_guard lk(mMu);
    // Ends the condition wait in pump. The wake event is no help here, since pump no longer reads
    // SDL's queue once the display is lost.
    mWoken = true;
    mBell.notify_all();
}

std::string SdlBackend::videoDriver() const
{
    const char* d = mWindow ? SDL_GetCurrentVideoDriver() : nullptr;
    return d ? d : "";
}

void SdlBackend::present(const std::uint32_t* frame, int stride, const PegRect& dirty)
{
    if (!mWindow || !frame || displayLost())
        return;
    // Clipped to the client area, which also cuts off a dirty part that lies in the screen's extra
    // row.
    const PegRect r = dirty & PegRect(0, 0, mWidth - 1, mHeight - 1);
    if (r.isEmpty())
        return;
    // Asked for at each present rather than kept, as SDL may replace the surface when the window
    // changes.
    SDL_Surface* s = SDL_GetWindowSurface(mWindow);
    if (!s)
        return;
    if (SDL_MUSTLOCK(s))
        SDL_LockSurface(s);
    auto* to = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(r.top) * s->pitch
        + r.left * s->format->BytesPerPixel;
    // The frame's stride counts pixels, SDL's pitch counts bytes. With a stride of 800, a part at
    // left 20, top 10 starts at pixel 10 * 800 + 20 = 8020, and its rows are 3200 bytes apart. SDL
    // converts when the surface has another format.
    SDL_ConvertPixels(r.width(), r.height(), SDL_PIXELFORMAT_RGB888,
        frame + static_cast<std::ptrdiff_t>(r.top) * stride + r.left, stride * 4, s->format->format, to, s->pitch);
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    const SDL_Rect rect { r.left, r.top, r.width(), r.height() };
    SDL_UpdateWindowSurfaceRects(mWindow, &rect, 1);
}

// One pass of the window thread: it blocks if nothing is pending, then delivers what has come.
// Without a window it does not block, and returns at once when there is neither a wake nor an
// injected message.
void SdlBackend::pump()
{
    std::deque<WindowMessage> messages;
    if (mWindow && displayLost()) {
        // The window's events are gone with the display; the shutdown still
        // needs the loop, so it waits for wakes alone.
        std::unique_lock lk(mMu);
        if (!mWoken && mInbox.empty()) {
            OMExternalWait idle;
            mBell.wait(lk, [this] { return mWoken || !mInbox.empty(); });
        }
    } else if (mWindow) {
        bool wait;
        {
            std::lock_guard lk(mMu);
            // Decided under the lock, but the wait itself runs without it, since wake needs the
            // lock to push the event that ends the wait.
            wait = !mWoken && mInbox.empty();
        }
        SDL_Event ev;
        bool have = false;
        if (wait) {
            // A wake after this point pushes its event, so the wait ends; it marks
            // the thread busy first, which the idle scope keeps.
            OMExternalWait idle;
            have = SDL_WaitEvent(&ev) == 1;
        } else {
            have = SDL_PollEvent(&ev) == 1;
        }
        // Empties SDL's queue before delivering, so a burst of events is handled in one pass.
        while (have) {
            translate(ev, messages);
            have = SDL_PollEvent(&ev) == 1;
        }
    } else {
        std::unique_lock lk(mMu);
        if (!mWoken && mInbox.empty())
            return;
    }
    {
        std::lock_guard lk(mMu);
        mWoken = false;
        for (const WindowMessage& m : mInbox)
            messages.push_back(m);
        mInbox.clear();
    }
    mTimers->deliver(mHost);
    for (const WindowMessage& m : messages) {
        // Injected key messages did not pass through keyMessages, so their flags are taken over
        // here, before the host is called.
        if (m.type == WindowMessage::Type::KeyDown || m.type == WindowMessage::Type::KeyUp
            || m.type == WindowMessage::Type::Char)
            mKeyFlags = m.keyFlags;
        // mHost is read again for each message: if a handler calls destroy, the rest of the batch
        // is dropped.
        if (mHost)
            mHost->onWindowMessage(m);
    }
}

void SdlBackend::translate(const SDL_Event& ev, std::deque<WindowMessage>& out)
{
    WindowMessage m;
    // Starts from a fresh message each time, so no field carries over, and stamps it with the key
    // state last seen. It appends a copy; a caller with more to set must change out.back().
    const auto at = [&](WindowMessage::Type t, int x, int y) {
        m = WindowMessage {};
        m.type = t;
        m.x = x;
        m.y = y;
        m.keyFlags = mKeyFlags;
        out.push_back(m);
    };
    if (ev.type == mWakeEvent) {
        std::lock_guard lk(mMu);
        // The event has left the queue, so the next wake may push a new one. It brings no message
        // itself; its work was to end the wait.
        mWakePushed = false;
        return;
    }
    switch (ev.type) {
    case SDL_MOUSEMOTION:
        // The cursor message goes ahead of the move, so the host can choose the cursor for the new
        // position first.
        at(WindowMessage::Type::SetCursor, ev.motion.x, ev.motion.y);
        at(WindowMessage::Type::MouseMove, ev.motion.x, ev.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT)
            at(WindowMessage::Type::LButtonDown, ev.button.x, ev.button.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
            at(WindowMessage::Type::LButtonUp, ev.button.x, ev.button.y);
        break;
    case SDL_MOUSEWHEEL: {
        // With flipped scrolling SDL reports the opposite sign, so it is turned back to positive
        // for away from the user. A purely sideways turn has y = 0 and is dropped.
        const int turn = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        if (turn == 0)
            break;
        at(WindowMessage::Type::MouseWheel, ev.wheel.mouseX, ev.wheel.mouseY);
        // Two notches towards the user give 120 * -2 = -240.
        out.back().delta = 120 * turn;
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        keyMessages(ev, out);
        break;
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            at(WindowMessage::Type::Paint, 0, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            at(WindowMessage::Type::Move, ev.window.data1, ev.window.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            at(WindowMessage::Type::Close, 0, 0);
            break;
        default:
            break;
        }
        break;
    case SDL_QUIT:
        at(WindowMessage::Type::Close, 0, 0);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Without a touch device none come: gestures are simply off.
        const double x = ev.tfinger.x * mWidth;
        const double y = ev.tfinger.y * mHeight;
        const auto sink = [&](const WindowMessage& g) { out.push_back(g); };
        const std::int64_t ms = ev.tfinger.timestamp;
        if (ev.type == SDL_FINGERDOWN)
            mGestures->down(ev.tfinger.fingerId, x, y, ms, sink);
        if (ev.type == SDL_FINGERMOTION)
            mGestures->move(ev.tfinger.fingerId, x, y, ms, sink);
        if (ev.type == SDL_FINGERUP)
            mGestures->up(ev.tfinger.fingerId, x, y, ms, sink);
        break;
    }
    default:
        break;
    }
}

void SdlBackend::keyMessages(const SDL_Event& ev, std::deque<WindowMessage>& out)
{
    WindowMessage m;
    if (ev.type == SDL_TEXTINPUT) {
        // Text as the characters of the kit's 8-bit strings: Latin-1 as itself,
        // the euro sign as 0x80, anything else dropped.
        const auto* s = reinterpret_cast<const unsigned char*>(ev.text.text);
        for (std::size_t i = 0; s[i];) {
            std::uint32_t cp = s[i];
            // The lead byte tells the length of the UTF-8 sequence: 0xC3 has the top bits 110 and
            // starts two bytes. A stray continuation byte gives 0 and is stepped over alone.
            int n = cp < 0x80 ? 1 : (cp >> 5) == 6 ? 2 : (cp >> 4) == 14 ? 3 : (cp >> 3) == 30 ? 4 : 0;
            if (n == 0) {
                ++i;
                continue;
            }
            // Keeps the payload bits of the lead byte. For the euro sign, E2 82 AC, 0xE2 & 0x0F is
            // 2; the next bytes add six bits each, giving 0x82 and then 0x20AC.
            cp &= n == 1 ? 0x7F : (0xFF >> (n + 1));
            int k = 1;
            for (; k < n && (s[i + k] & 0xC0) == 0x80; ++k)
                cp = (cp << 6) | (s[i + k] & 0x3F);
            // A sequence cut short ends at the first byte that does not continue it, the closing
            // zero included, so reading stays inside the text. The piece is dropped and decoding
            // resumes at that byte.
            i += static_cast<std::size_t>(k);
            if (k != n)
                continue;
            if (cp == 0x20AC)
                cp = 0x80;
            if (cp > 0xFF)
                continue;
            m = WindowMessage {};
            m.type = WindowMessage::Type::Char;
            m.code = cp;
            m.keyFlags = mKeyFlags;
            out.push_back(m);
        }
        return;
    }
    const std::uint32_t key = virtualKey(ev.key.keysym.sym);
    m.keyFlags = modifiersOf(ev);
    // Recorded before the unknown-key return below, so a key without a virtual key still updates
    // the modifiers that later mouse messages carry.
    mKeyFlags = m.keyFlags;
    // The machine's start-up keys are the PC's Ctrl key: whoever asks reads
    // it on its own thread, so every key's modifiers tell it.
    platform::os::setControlKeyHeld((m.keyFlags & WindowMessage::control) != 0);
    if (key == 0)
        return;
    m.type = ev.type == SDL_KEYDOWN ? WindowMessage::Type::KeyDown : WindowMessage::Type::KeyUp;
    m.code = key;
    out.push_back(m);
    if (ev.type != SDL_KEYDOWN)
        return;
    // The characters a key-down gives that come as no text: control codes.
    std::uint32_t c = 0;
    // Control together with alt is not taken as control, so a letter typed with both gives no
    // control code.
    const bool control = (m.keyFlags & WindowMessage::control) && !(m.keyFlags & WindowMessage::alt);
    // Ctrl+C gives 'C' - 'A' + 1 = 3. The character follows its KeyDown in the list and carries
    // the same modifiers.
    if (control && key >= 'A' && key <= 'Z')
        c = key - 'A' + 1;
    else if (key == vk::enter)
        c = 13;
    else if (key == vk::backspace)
        c = 8;
    else if (key == vk::tab && !control)
        c = 9;
    else if (key == vk::escape)
        c = 27;
    if (c == 0)
        return;
    m.type = WindowMessage::Type::Char;
    m.code = c;
    out.push_back(m);
}

// Callable from other threads; the timers use it as their callback. The flag covers a pump that
// has not begun to wait, the condition variable one waiting after a lost display, and the SDL
// event one waiting in SDL.
void SdlBackend::wake()
{
    std::lock_guard lk(mMu);
    mWoken = true;
    mBell.notify_all();
    // The thread is marked busy before the event goes out, so it does not pass for idle between
    // the push and its waking.
    if (mWindowThread)
        platform::os::Activity::wake(mWindowThread);
    // At most one wake event is under way at a time, so many wakes do not fill SDL's queue. If the
    // push fails, the flag stays false and the next wake tries again.
    if (!mUp || mWakePushed)
        return;
    SDL_Event e {};
    e.type = mWakeEvent;
    mWakePushed = SDL_PushEvent(&e) == 1;
}

bool SdlBackend::startTimer(std::uint32_t id, std::uint32_t periodMs)
{
    if (!mWindow)
        return false;
    return mTimers->start(id, periodMs);
}

void SdlBackend::setCursor(bool hand)
{
    mHand = hand;
    if (displayLost())
        return;
    // A cursor that could not be made is null, and the current one then stays.
    if (void* c = hand ? mHandCursor : mArrow)
        SDL_SetCursor(static_cast<SDL_Cursor*>(c));
}

void SdlBackend::captureMouse(bool on)
{
    if (mWindow && !displayLost())
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

PegPoint SdlBackend::windowPosition() const
{
    int x = 0, y = 0;
    if (mWindow)
        SDL_GetWindowPosition(mWindow, &x, &y);
    return PegPoint { x, y };
}

PegRect SdlBackend::usableBounds(int display)
{
    SDL_Rect r { 0, 0, 0, 0 };
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0)
        return PegRect();
    // SDL gives a size, PegRect wants inclusive edges: x = 0 with a width of 1920 ends at 1919.
    return PegRect(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
}

std::uint8_t SdlBackend::keyStateFlags() const { return mKeyFlags; }

// The path comes back whether or not the clipboard took the picture; an empty one means there is
// no file to offer.
std::string SdlBackend::copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride)
{
    const std::string file = detail::writeScreenshot(pixels, width, height, stride);
    if (file.empty() || !mWindow || displayLost())
        return file;
    // The image itself through the desktop's clipboard tool, else its path as text.
    if (!offerImage(file))
        SDL_SetClipboardText(file.c_str());
    return file;
}

// May be called more than once, and the destructor calls it too: without a window it ends after
// the shared state is reset.
void SdlBackend::destroy()
{
    // Stopped outside the lock, because their callback is wake, which takes it.
    mTimers->stopAll();
    {
        std::lock_guard lk(mMu);
        // Cleared under the lock before SDL is shut down, so a late wake sets its flag but pushes
        // no event into a closed SDL.
        mUp = false;
        mWakePushed = false;
        mWindowThread = nullptr;
    }
    if (!mWindow)
        return;
    watching.store(nullptr);
    if (displayLost()) {
        // Closing SDL's connections to a display that is gone would meet the
        // X library's exit once more; the process is ending anyway.
        mWindow = nullptr;
        mHost = nullptr;
        return;
    }
    if (mArrow)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(mArrow));
    if (mHandCursor)
        SDL_FreeCursor(static_cast<SDL_Cursor*>(mHandCursor));
    // Both cursors are freed while SDL still runs, and nulled so that a later setCursor leaves
    // them alone.
    mArrow = mHandCursor = nullptr;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    mHost = nullptr;
    SDL_Quit();
}

void SdlBackend::inject(const WindowMessage& msg)
{
    {
        // Released before wake, which takes the same mutex; a std::mutex cannot be locked twice by
        // one thread.
        std::lock_guard lk(mMu);
        mInbox.push_back(msg);
    }
    wake();
}

} // namespace platform::window
