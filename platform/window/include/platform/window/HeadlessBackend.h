#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/os/Activity.h"
#include "platform/os/Sync.h"
#include "platform/window/IWindowBackend.h"

namespace platform::window {

namespace detail {
    class WindowTimers;
}

// The window without a window system: the backend of every UI test and of
// CI. Nothing is shown (the screen's shown frame is the picture); input is
// what inject queues; the timers are the real ones of the OS layer, so the
// virtual clock drives them in tests.
class HeadlessBackend : public IWindowBackend {
public:
    // The desktop a window is centred on.
    static constexpr PegRect desktop { 0, 0, 1919, 1079 };

    HeadlessBackend();
    ~HeadlessBackend() override;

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

    // What a test looks at (any thread).
    bool isCreated() const;
    PegPoint clientSize() const;
    std::string title() const;
    bool handCursor() const;
    bool mouseCaptured() const;

private:
    mutable std::mutex mMu;
    platform::os::WakeWord mBell; // the window thread sleeps on it in pump
    bool mWoken = false;
    std::vector<WindowMessage> mInbox;
    platform::os::Activity::Record* mWindowThread = nullptr;
    std::unique_ptr<detail::WindowTimers> mTimers;
    IWindowHost* mHost = nullptr;
    bool mCreated = false;
    PegPoint mSize;
    PegPoint mPosition;
    std::string mTitle;
    std::string mError;
    bool mHand = false;
    bool mCaptured = false;
    std::uint8_t mKeyFlags = 0;
};

} // namespace platform::window
