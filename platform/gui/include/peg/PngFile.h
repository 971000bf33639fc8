#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::gui {

// Text chunks of a PNG file: keyword and text, both Latin-1.
using PngText = std::vector<std::pair<std::string, std::string>>;

// Writes 32-bit pixels (0xTTRRGGBB, the top byte dropped) as an 8-bit RGB
// PNG: height rows of width pixels, stride pixels apart, with the text
// chunks before the pixels. The file is written beside its place and renamed
// over it; false when it could not be written.
bool writePng(
    const std::string& path, const std::uint32_t* pixels, int width, int height, int stride, const PngText& text = {});

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // rows of width words 0xTTRRGGBB, T = 255 - alpha
    PngText text; // the text chunks before the pixels
};

// Reads a PNG file of any colour type; none when it cannot be read or is
// larger than the kit takes.
std::optional<PngPicture> readPng(const std::string& path);

} // namespace platform::gui
