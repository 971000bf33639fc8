#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "peg/PegTypes.h"
#include "platform/window/WindowMessage.h"

namespace platform::window {

// The screen window as the UI thread drives it. Everything runs on the
// window thread (the one that called create) except wake, which any thread
// may call.
class IWindowBackend {
public:
    // Where the window opens, asked by create once the window system is open
    // with the desktop's rectangle (empty when it cannot be read): a point on
    // the desktop, or none for the middle of the display.
    using Placement = std::function<std::optional<PegPoint>(const PegRect& desktop)>;

    virtual ~IWindowBackend() = default;

    // A window of exactly that client size (the caller's: nothing here fixes
    // one), not resizable, with the title, where place puts it (an empty
    // place: in the middle of the display); negative coordinates become 0.
    // Messages go to host from pump. False with the reason in lastError.
    virtual bool create(
        int clientWidth, int clientHeight, const std::string& title, const Placement& place, IWindowHost* host)
        = 0;
    virtual std::string lastError() const = 0;

    // Shows dirty of frame (client coordinates, stride pixels a row,
    // 0x00RRGGBB) 1 : 1 at the same place of the client area. Rows at or below
    // the client height are never read.
    virtual void present(const std::uint32_t* frame, int stride, const PegRect& dirty) = 0;

    // Waits until wake, a due timer or input, then delivers everything queued.
    virtual void pump() = 0;
    // Makes the current or the next pump return. Sticky: a wake before pump
    // makes it return at once. Any thread.
    virtual void wake() = 0;

    // A periodic Timer message of that id on the OS layer's timer thread (the
    // virtual clock in tests). Ticks that fall while a Timer of the id is
    // still undelivered join it. Starting a running id again restarts it.
    virtual bool startTimer(std::uint32_t id, std::uint32_t periodMs) = 0;

    virtual void setCursor(bool hand) = 0;
    // Mouse messages keep coming while the button is held outside the window.
    virtual void captureMouse(bool on) = 0;
    virtual PegPoint windowPosition() const = 0;
    // The input state flags of the last input (WindowMessage::shift ...).
    virtual std::uint8_t keyStateFlags() const = 0;

    // Writes the picture as "screenshots/screen-<timestamp>.png" under the
    // working directory and offers it on the clipboard where the window system
    // has one. Answers the file's path, empty when it could not be written.
    virtual std::string copyImageToClipboard(const std::uint32_t* pixels, int width, int height, int stride) = 0;

    // Closes the window and stops the timers; the backend can create again.
    virtual void destroy() = 0;

    // Queues msg as if the window system had sent it: delivered by pump, in
    // order, on the window thread. Any thread (tests, scripted input).
    virtual void inject(const WindowMessage& msg) = 0;
};

} // namespace platform::window
