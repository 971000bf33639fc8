#pragma once

#include <cstdint>

// The kit's font record: one glyph page of a bitmap font, chained to the
// pages that continue it. The encoding (type flag bit 0): one bit a pixel,
// the most significant bit first; height scan lines of bytesPerLine bytes,
// glyph c covering bits offsets[c - first] to offsets[c - first + 1] - 1 of
// every line, so a page has last - first + 2 offsets and a glyph's width is
// the difference of two neighbouring ones. The baseline lies ascent lines
// below the top.
struct PegFont {
    static constexpr std::uint8_t typeOneBit = 0x01;

    std::uint8_t type = typeOneBit;
    std::uint8_t ascent = 0;
    std::uint8_t descent = 0;
    std::uint8_t height = 0;
    std::uint16_t bytesPerLine = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    const std::uint16_t* offsets = nullptr;
    std::uint16_t offsetCount = 0; // entries of offsets
    const PegFont* next = nullptr;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataLength = 0; // bytes of data
};

// One glyph found for a character code: its page and its bits in the lines.
struct PegGlyph {
    const PegFont* page = nullptr;
    int bitOffset = 0;
    int width = 0;

    // The pixel (x, y) of the glyph, x < width, y < page->height.
    bool pixel(int x, int y) const;
};

namespace peg {

// The first page of the chain whose range holds code, with the glyph's
// bits; a code no page holds, or a glyph the page's offsets or data do not
// hold whole, has width 0 and no page. U+20AC falls back to glyph 0x80.
PegGlyph findGlyph(const PegFont* font, std::uint32_t code);

// Text decoding of the kit's 8-bit strings: "&#" and decimal digits, or
// "&#x" and hexadecimal digits, is one character of that code (a ";" after
// the digits is passed over); the byte 0x80 is the euro sign (U+20AC);
// every other byte is its ISO 8859-1 character. Reads at most count bytes
// (-1: up to the terminating zero) from text at pos, answers the code and
// moves pos past it; false at the end.
bool nextCharacter(const char* text, int count, int& pos, std::uint32_t& code);

// The kit's built-in fonts, generated from DejaVu Sans when the kit is
// built: 13 pixels high (ascent 13, descent 0) and the 16-pixel default
// font, each over the codes 0 to 255.
const PegFont* builtinFont13();
const PegFont* builtinFont16();

} // namespace peg
