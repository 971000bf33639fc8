#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/os/Activity.h"
#include "platform/window/IWindowBackend.h"

struct SDL_Window;
union SDL_Event;

namespace platform::window {

namespace detail {
    class TouchGestures;
    class WindowTimers;
}

// The screen window on SDL2: a window of the caller's client size whose
// pixels go through the window surface (no renderer, so the dummy and
// offscreen drivers and a plain X server behave alike), copied 1 : 1, and
// whose events become window messages in client coordinates.
//
// Every SDL call runs on the window thread, except that wake pushes one
// event, which SDL allows from any thread. Without SDL_VIDEODRIVER only the
// X11 and Wayland drivers are tried, each only while its display variable is
// set: a console driver (that would seize the text console and the input
// devices) opens only when SDL_VIDEODRIVER names it.
//
// A lost display connection ends the window as its close does: the X
// library's exit on a broken connection is replaced, and from then on no
// SDL call reaches the display.
class SdlBackend : public IWindowBackend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool create(int clientWidth, int clientHeight, const std::string& title, const Placement& place,
        IWindowHost* host) override;
    std::string lastError() const override;
    void present(const std::uint32_t* frame, int stride, const PegRect& dirty) override;
    void pump() override;
    void wake() override;
    bool startTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void setCursor(bool hand) override;
    void captureMouse(bool on) override;
    PegPoint windowPosition() const override;
    std::uint8_t keyStateFlags() const override;
    std::string copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride) override;
    void destroy() override;
    void inject(const WindowMessage& msg) override;

    // Whether a window can be had here (SDL's video opened with the drivers
    // create would try, and a hidden window made): empty, or SDL's reason.
    // Leaves SDL shut down; never while a window of this process is up.
    static std::string probe();

    // The virtual key of an SDL key code, 0 for none.
    static std::uint32_t virtualKey(std::int32_t sdlKey);
    // The input state flags of SDL key modifiers.
    static std::uint8_t stateFlags(std::uint16_t sdlMod);

    // For tests, on the window thread.
    SDL_Window* window() const { return mWindow; }
    std::string videoDriver() const;

private:
    // SDL's video with the drivers this environment allows; SDL shut down
    // again and the reason in error when none opens.
    static bool initVideo(std::string& error);
    // The display's rectangle less the window system's bars; empty when
    // SDL cannot tell it.
    static PegRect usableBounds(int display);

    void translate(const SDL_Event& ev, std::deque<WindowMessage>& out);
    void keyMessages(const SDL_Event& ev, std::deque<WindowMessage>& out);
    // The display went away: what a lost connection leaves is a close.
    void onDisplayLost();
    bool displayLost() const { return mDisplayLost.load(std::memory_order_acquire); }
    void watchDisplay();

    mutable std::mutex mMu; // what wake and inject touch from other threads
    bool mUp = false; // SDL is initialised and the window exists
    bool mWakePushed = false;
    bool mWoken = false;
    std::uint32_t mWakeEvent = 0;
    std::deque<WindowMessage> mInbox;
    std::condition_variable mBell; // wakes a pump that no longer waits on SDL
    std::atomic<bool> mDisplayLost { false };
    platform::os::Activity::Record* mWindowThread = nullptr;

    SDL_Window* mWindow = nullptr;
    IWindowHost* mHost = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    std::string mError;
    std::uint8_t mKeyFlags = 0;
    bool mHand = false;
    void* mArrow = nullptr; // SDL_Cursor
    void* mHandCursor = nullptr;
    std::unique_ptr<detail::WindowTimers> mTimers;
    std::unique_ptr<detail::TouchGestures> mGestures;
};

} // namespace platform::window
