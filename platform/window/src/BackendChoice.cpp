/*
 * Turns the ZEL_WINDOW setting into a window backend, and holds the backend that decides between
 * SDL and headless at run time. Parsing, checking and constructing are separate steps, and
 * constructing opens no window; that happens in create. The automatic backend tries SDL there,
 * falls back to headless, and then forwards its calls to the one it picked. Wakes and injected
 * messages share a mutex with that hand-over, so one that comes early is kept and replayed.
 */
#include "platform/window/BackendChoice.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#include "platform/os/Diagnostics.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/SdlBackend.h"

namespace platform::window {

namespace {

    // A variable set to the empty string counts as unset.
    bool isSet(const char* name)
    {
        const char* v = std::getenv(name);
        return v && *v;
    }

    // Auto: SDL when a display is there and the window opens, else headless.
    // Until create has chosen, wakes and injected messages wait here.
    class AutoBackend : public IWindowBackend {
    public:
        // Succeeds even when SDL fails, as long as the headless backend accepts the same
        // arguments. If both refuse, mInner stays empty, the pending messages are kept, and
        // lastError gives the headless backend's reason; the SDL reason has gone to the
        // diagnostic.
        bool create(int clientWidth, int clientHeight, const std::string& title, const Placement& place,
            IWindowHost* host) override
        {
            std::unique_ptr<IWindowBackend> chosen;
            std::string why;
            if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
                why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
            } else {
                auto sdl = std::make_unique<SdlBackend>();
                if (sdl->create(clientWidth, clientHeight, title, place, host)) {
                    chosen = std::move(sdl);
                } else {
                    why = "SDL cannot open a window (" + sdl->lastError() + ")";
                }
            }
            if (!chosen) {
                platform::os::reportDiagnostic("ZEL_WINDOW auto: " + why + "; the screen window is headless");
                chosen = std::make_unique<HeadlessBackend>();
                if (!chosen->create(clientWidth, clientHeight, title, place, host)) {
                    mError = chosen->lastError();
                    return false;
                }
            }
            // The choice is published and the backlog replayed under one lock, so a message
            // injected meanwhile waits and lands behind the older ones. The window is opened
            // before the lock is taken, so wakes from other threads do not block on it.
            std::lock_guard lk(mMu);
            mInner = std::move(chosen);
            if (mWoken)
                mInner->wake();
            for (const WindowMessage& m : mPending)
                mInner->inject(m);
            mPending.clear();
            return true;
        }
        std::string lastError() const override { return mInner ? mInner->lastError() : mError; }
        void present(const std::uint32_t* frame, int stride, const PegRect& dirty) override
        {
            if (mInner)
                mInner->present(frame, stride, dirty);
        }
        void pump() override
        {
            if (mInner)
                mInner->pump();
        }
        void wake() override
        {
            std::lock_guard lk(mMu);
            if (mInner) {
                mInner->wake();
            } else {
                mWoken = true;
            }
        }
        // Before create has chosen, a start is refused rather than kept for later, unlike a wake.
        bool startTimer(std::uint32_t id, std::uint32_t periodMs) override
        {
            return mInner && mInner->startTimer(id, periodMs);
        }
        void setCursor(bool hand) override
        {
            if (mInner)
                mInner->setCursor(hand);
        }
        void captureMouse(bool on) override
        {
            if (mInner)
                mInner->captureMouse(on);
        }
        PegPoint windowPosition() const override { return mInner ? mInner->windowPosition() : PegPoint {}; }
        std::uint8_t keyStateFlags() const override { return mInner ? mInner->keyStateFlags() : 0; }
        std::string copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride) override
        {
            return mInner ? mInner->copyImageToClipboard(pixels, width, height, stride) : std::string();
        }
        void destroy() override
        {
            if (mInner)
                mInner->destroy();
        }
        void inject(const WindowMessage& msg) override
        {
            std::lock_guard lk(mMu);
            if (mInner) {
                mInner->inject(msg);
            } else {
                mPending.push_back(msg);
            }
        }

    private:
        // mInner is set once, on the window thread, under mMu; the window
        // thread's own calls read it without the lock.
        std::mutex mMu;
        std::unique_ptr<IWindowBackend> mInner;
        bool mWoken = false;
        std::deque<WindowMessage> mPending;
        std::string mError;
    };

} // namespace

// The match is exact and case-sensitive: "sdl" is known, "SDL" gives nullopt.
std::optional<BackendChoice> parseBackendChoice(std::string_view text)
{
    if (text == "auto")
        return BackendChoice::automatic;
    if (text == "sdl")
        return BackendChoice::sdl;
    if (text == "headless")
        return BackendChoice::headless;
    return std::nullopt;
}

// Unset and empty both mean automatic. An unknown word gives nullopt instead, so the caller can
// tell it apart and word the refusal with backendChoiceError.
std::optional<BackendChoice> backendChoiceFromEnvironment()
{
    const char* v = std::getenv("ZEL_WINDOW");
    if (!v || !*v)
        return BackendChoice::automatic;
    return parseBackendChoice(v);
}

std::string backendChoiceError(std::string_view value)
{
    return "ZEL_WINDOW \"" + std::string(value) + "\" names no screen window: use auto, sdl or headless";
}

// An empty result means the choice can go ahead. Only sdl is probed: automatic falls back by
// itself, and headless needs no display.
std::string checkBackendChoice(BackendChoice choice)
{
    if (choice != BackendChoice::sdl)
        return {};
    const std::string why = SdlBackend::probe();
    return why.empty() ? why : "ZEL_WINDOW sdl: SDL cannot open a window (" + why + ")";
}

std::unique_ptr<IWindowBackend> createBackend(BackendChoice choice)
{
    switch (choice) {
    case BackendChoice::sdl:
        return std::make_unique<SdlBackend>();
    case BackendChoice::headless:
        return std::make_unique<HeadlessBackend>();
    case BackendChoice::automatic:
    default:
        return std::make_unique<AutoBackend>();
    }
}

} // namespace platform::window
