#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peg/PegTypes.h"

#include "platform/os/TimerService.h"
#include "platform/window/WindowMessage.h"

namespace platform::window::detail {

// The window timers of a backend on the OS layer's timer service. A tick
// only marks its timer due and wakes the window thread; the window thread
// delivers one Timer message for all the ticks that fell since the last one,
// as a window system's timer message does.
class WindowTimers {
public:
    explicit WindowTimers(std::function<void()> wake)
        : mWake(std::move(wake))
    {
    }
    ~WindowTimers() { stopAll(); }
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    bool start(std::uint32_t id, std::uint32_t periodMs);
    void stopAll();
    // Timer messages of the due timers, in the order they were started.
    void deliver(IWindowHost* host);

private:
    struct Timer {
        WindowTimers* owner;
        std::uint32_t id;
        platform::os::TimerService::Id service = 0;
        std::atomic<bool> due { false };
    };
    static void tick(void* arg);

    std::function<void()> mWake;
    std::vector<std::unique_ptr<Timer>> mTimers;
};

// "screenshots/screen-<timestamp>.png" under the working directory; the
// path, or empty when it could not be written.
std::string writeScreenshot(const std::uint32_t* pixels, int width, int height, int stride);

// Why a window cannot be created, empty when it can.
std::string refusedWindow(bool exists, int width, int height);

// Where a backend without a position of its own puts a window: in the
// middle of the desktop; negative coordinates become 0.
PegPoint placeWindow(std::optional<PegPoint> position, const PegRect& desktop, int width, int height);

} // namespace platform::window::detail
