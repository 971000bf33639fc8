/*
 * Looks up glyphs in a chain of font pages and splits text into character codes. nextCharacter
 * turns bytes and numeric references such as &#65; into codes, findGlyph picks the page that
 * covers a code, and PegGlyph::pixel reads single bits of the page's shared bitmap. A code without
 * a usable glyph gives an empty glyph, for which pixel returns false.
 */
#include "peg/PegFont.h"

namespace {

constexpr std::uint32_t euro = 0x20AC;
constexpr std::uint32_t maxCode = 0x10FFFF;

PegGlyph glyphOf(const PegFont* page, std::uint32_t code)
{
    PegGlyph g;
    // The caller must have matched the code to this page, otherwise the subtraction would wrap. A
    // glyph spans two neighbouring offsets: with offsets 0, 5, 11 the second one starts at bit 5
    // and is 6 wide, so i + 1 must exist as well.
    const std::uint32_t i = code - page->first;
    if (!page->offsets || i + 1 >= page->offsetCount || page->height == 0)
        return g;
    const int from = page->offsets[i];
    const int to = page->offsets[i + 1];
    const long long lineBits = static_cast<long long>(page->bytesPerLine) * 8;
    const long long need = static_cast<long long>(page->bytesPerLine) * page->height;
    if (to <= from || to > lineBits || !page->data || need > page->dataLength)
        return g;
    g.page = page;
    g.bitOffset = from;
    g.width = to - from;
    return g;
}

const PegFont* pageFor(const PegFont* font, std::uint32_t code)
{
    for (const PegFont* p = font; p; p = p->next) {
        if (code >= p->first && code <= p->last)
            return p;
    }
    return nullptr;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool PegGlyph::pixel(int x, int y) const
{
    if (!page || x < 0 || x >= width || y < 0 || y >= page->height)
        return false;
    const int bit = bitOffset + x;
    // The glyphs lie side by side in each line, highest bit first. With bitOffset 5, x 4 is bit 9:
    // byte 1, mask 0x40.
    const std::uint8_t byte = page->data[static_cast<std::size_t>(y) * page->bytesPerLine + bit / 8];
    return (byte & (0x80 >> (bit % 8))) != 0;
}

namespace peg {

PegGlyph findGlyph(const PegFont* font, std::uint32_t code)
{
    if (const PegFont* p = pageFor(font, code))
        return glyphOf(p, code);
    // The euro sign may sit at 0x80 in a font that has no page for its Unicode value.
    if (code == euro) {
        if (const PegFont* p = pageFor(font, 0x80))
            return glyphOf(p, 0x80);
    }
    return PegGlyph {};
}

bool nextCharacter(const char* text, int count, int& pos, std::uint32_t& code)
{
    if (!text)
        return false;
    // A negative count means the text ends at its terminator. Reading at or past the count also
    // gives a terminator, so the look-ahead below needs no bounds checks of its own.
    const auto at = [&](int i) -> char { return (count >= 0 && i >= count) ? '\0' : text[i]; };
    const char c = at(pos);
    if (c == '\0')
        return false;
    if (c == '&' && at(pos + 1) == '#') {
        const bool hex = at(pos + 2) == 'x' || at(pos + 2) == 'X';
        const int base = hex ? 16 : 10;
        int i = pos + (hex ? 3 : 2);
        std::uint32_t value = 0;
        int digits = 0;
        for (int d; (d = hex ? hexValue(at(i)) : (at(i) >= '0' && at(i) <= '9' ? at(i) - '0' : -1)) >= 0;
             ++i, ++digits) {
            // Past the last code every further digit keeps it out of range.
            value = value > maxCode ? maxCode + 1
                                    : value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        }
        // The semicolon is optional. If no digit follows, pos has not moved and the ampersand is
        // returned as an ordinary character.
        if (digits > 0) {
            if (at(i) == ';')
                ++i;
            pos = i;
            code = value;
            return true;
        }
    }
    const auto byte = static_cast<unsigned char>(c);
    code = byte == 0x80 ? euro : byte;
    ++pos;
    return true;
}

} // namespace peg
