#pragma once

#include <cstdint>
#include <vector>

namespace PDCI {

// A picture of the screen object's area as the screen shows it.
struct CScreenCapture {
    static constexpr std::uint8_t kFlagPalette = 0x80;

    std::uint8_t flags = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t transparentColour = 0;
    // (width * height * bitsPerPixel + 7) / 8 bytes, rows from the top.
    std::vector<std::uint8_t> pixels;
    // 2^bitsPerPixel colour words when flags has kFlagPalette, else none.
    std::vector<std::uint32_t> palette;
};

// Where the display snapshot takes the screen from: the UI's screen object
// (the window manager's second root thing) and the screen it is shown on.
// The UI registers one while its screen exists.
class IScreenSource {
public:
    virtual ~IScreenSource();

    // The screen object's left and top on the screen; false without one.
    virtual bool getScreenOrigin(std::int16_t& left, std::int16_t& top) = 0;
    // The screen object's area as last shown; false without one.
    virtual bool capture(CScreenCapture& capture) = 0;

    // Asserts when one is registered already or the source is none.
    static void setInstance(IScreenSource* source);
    // Only the registered one; returns once no call through it is running,
    // so that the source may go.
    static void clearInstance(IScreenSource* source);
    static bool hasInstance();

    // Any thread, through the registered source while it cannot go; false
    // without one.
    static bool getRegisteredScreenOrigin(std::int16_t& left, std::int16_t& top);
    static bool captureRegistered(CScreenCapture& capture);
};

} // namespace PDCI
