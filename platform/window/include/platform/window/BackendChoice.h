#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/IWindowBackend.h"

namespace platform::window {

// Which backend shows the screen: ZEL_WINDOW "auto" (also when unset),
// "sdl" or "headless".
enum class BackendChoice { automatic, sdl, headless };

std::optional<BackendChoice> parseBackendChoice(std::string_view text);
// ZEL_WINDOW's choice; none when it names no backend.
std::optional<BackendChoice> backendChoiceFromEnvironment();
// The line that refuses a value of ZEL_WINDOW.
std::string backendChoiceError(std::string_view value);

// Whether the choice can be had before anything starts: empty, or the line
// that says why not (sdl without a window SDL can open). Auto and headless
// can always be had.
std::string checkBackendChoice(BackendChoice choice);

// Auto opens the SDL window only when DISPLAY or WAYLAND_DISPLAY is set and
// SDL can open it (decided in create, on the window thread); else it is
// headless and says so in one line through the OS layer's diagnostics.
std::unique_ptr<IWindowBackend> createBackend(BackendChoice choice);

} // namespace platform::window
