/*
 * Keeps a colour as one 32-bit word and shifts its lightness by converting to hue, lightness and
 * saturation and back in integers. The constructor from bytes and setRGB go through setBytes,
 * which replaces two cyans; the constructor from a word, setWord and adjustLightness store the
 * colour as it is. A word counts as a colour only while mHasRGB is set, and getRGB answers zeros
 * otherwise.
 */
#include "ui/uif/cuifcolor.h"

#include <algorithm>

namespace UIF {

namespace {

    constexpr std::int32_t kRgbMax = 255;
    constexpr std::int32_t kHls = CUIFColor::kHlsMax;

    // Gives one channel's level between n1 (low) and n2 (high). Over the hue it rises during
    // 0..42, stays at n2 up to 126, falls until 168 and then stays at n1; adding kHls / 12 rounds
    // the slopes. With 0 and 252, hue 21 gives (252 * 21 + 21) / 42 = 126. One wrap is enough, as
    // callers shift the hue by a third at most.
    std::int32_t hueToRgb(std::int32_t n1, std::int32_t n2, std::int32_t hue)
    {
        if (hue < 0)
            hue += kHls;
        if (hue > kHls)
            hue -= kHls;
        if (hue < kHls / 6)
            return n1 + ((n2 - n1) * hue + kHls / 12) / (kHls / 6);
        if (hue < kHls / 2)
            return n2;
        if (hue < kHls * 2 / 3)
            return n1 + ((n2 - n1) * (kHls * 2 / 3 - hue) + kHls / 12) / (kHls / 6);
        return n1;
    }

    // Clamped before the cast, which would turn 256 into 0.
    std::uint8_t toByte(std::int32_t value) { return static_cast<std::uint8_t>(std::clamp(value, 0, kRgbMax)); }

} // namespace

// Alpha is placed first because setBytes keeps the top byte of the word.
CUIFColor::CUIFColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : mWord(std::uint32_t { alpha } << 24)
    , mSet(true)
    , mHasRGB(true)
{
    setBytes(red, green, blue);
}

CUIFColor::CUIFColor(std::uint32_t word)
    : mWord(word)
    , mSet(true)
    , mHasRGB(true)
{
}

void CUIFColor::setBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    // Two cyans of the layouts are shown as the machine's light blue.
    if ((red == 0 || red == 128) && green == 255 && blue == 255) {
        red = 160;
        green = 240;
        blue = 245;
    }
    mWord = (mWord & 0xFF000000U) | (std::uint32_t { red } << 16) | (std::uint32_t { green } << 8) | blue;
}

// Resets alpha and the fill mode too, not just the colour.
void CUIFColor::clear() { *this = CUIFColor(); }

void CUIFColor::setPaletteIndex(std::uint8_t flag)
{
    mWord = 0;
    mFillMode = 0;
    mSet = true;
    mHasRGB = flag != 0;
}

void CUIFColor::assign(const CUIFColor& other) { *this = other; }

void CUIFColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    setBytes(red, green, blue);
    mSet = true;
    mHasRGB = true;
}

void CUIFColor::setWord(std::uint32_t word)
{
    // Alpha bits in the argument are dropped, unlike in the constructor that takes a word.
    mWord = (mWord & 0xFF000000U) | (word & 0x00FFFFFFU);
    mSet = true;
    mHasRGB = true;
}

void CUIFColor::setAlpha(std::uint8_t alpha) { mWord = (mWord & 0x00FFFFFFU) | (std::uint32_t { alpha } << 24); }

std::uint8_t CUIFColor::getAlpha() const { return static_cast<std::uint8_t>(mWord >> 24); }

void CUIFColor::getRGB(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const
{
    if (!mHasRGB) {
        red = green = blue = 0;
        return;
    }
    red = static_cast<std::uint8_t>(mWord >> 16);
    green = static_cast<std::uint8_t>(mWord >> 8);
    blue = static_cast<std::uint8_t>(mWord);
}

bool CUIFColor::isLight() const
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    getRGB(r, g, b);
    // The sum must exceed 450: 150,150,150 is not light, 151,150,150 is.
    return mHasRGB && r + g + b > 450;
}

std::uint8_t CUIFColor::getKitFillFlags() const
{
    switch (mFillMode) {
    case 1:
        return 0x21;
    case 2:
        return 0x11;
    default:
        return 0x01;
    }
}

void CUIFColor::rgbToHls(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int32_t& hue,
    std::int32_t& lightness, std::int32_t& saturation)
{
    const std::int32_t r = red;
    const std::int32_t g = green;
    const std::int32_t b = blue;
    const std::int32_t cMax = std::max({ r, g, b });
    const std::int32_t cMin = std::min({ r, g, b });
    lightness = ((cMax + cMin) * kHls + kRgbMax) / (2 * kRgbMax);
    // Greys leave here, because the range that divides below would be 0. Black and white are among
    // them, so neither saturation divisor can be 0.
    if (cMax == cMin) {
        saturation = 0;
        hue = kGreyHue;
        return;
    }
    const std::int32_t range = cMax - cMin;
    if (lightness <= kHls / 2)
        saturation = (range * kHls + (cMax + cMin) / 2) / (cMax + cMin);
    else
        saturation = (range * kHls + (2 * kRgbMax - cMax - cMin) / 2) / (2 * kRgbMax - cMax - cMin);
    const std::int32_t rDelta = ((cMax - r) * (kHls / 6) + range / 2) / range;
    const std::int32_t gDelta = ((cMax - g) * (kHls / 6) + range / 2) / range;
    const std::int32_t bDelta = ((cMax - b) * (kHls / 6) + range / 2) / range;
    // The largest channel picks the base hue: red 0, green 84, blue 168. Pure green has deltas 42,
    // 0 and 42, so its hue is 84 + 42 - 42 = 84.
    if (r == cMax)
        hue = bDelta - gDelta;
    else if (g == cMax)
        hue = kHls / 3 + rDelta - bDelta;
    else
        hue = 2 * kHls / 3 + gDelta - rDelta;
    // Hues just below red come out negative: 255,0,255 gives 0 - 42 = -42, which becomes 210.
    if (hue < 0)
        hue += kHls;
    if (hue > kHls)
        hue -= kHls;
}

void CUIFColor::hlsToRgb(std::int32_t hue, std::int32_t lightness, std::int32_t saturation, std::uint8_t& red,
    std::uint8_t& green, std::uint8_t& blue)
{
    if (saturation == 0) {
        red = green = blue = toByte(lightness * kRgbMax / kHls);
        return;
    }
    // The high channel level, with the low one mirrored round the lightness. Pure red has
    // lightness 126 and saturation 252, which gives 252 and 0.
    const std::int32_t magic2 = lightness <= kHls / 2
        ? (lightness * (kHls + saturation) + kHls / 2) / kHls
        : lightness + saturation - (lightness * saturation + kHls / 2) / kHls;
    const std::int32_t magic1 = 2 * lightness - magic2;
    red = toByte((hueToRgb(magic1, magic2, hue + kHls / 3) * kRgbMax + kHls / 2) / kHls);
    green = toByte((hueToRgb(magic1, magic2, hue) * kRgbMax + kHls / 2) / kHls);
    blue = toByte((hueToRgb(magic1, magic2, hue - kHls / 3) * kRgbMax + kHls / 2) / kHls);
}

void CUIFColor::adjustLightness(std::int32_t delta)
{
    // Without this a colour that holds none would be read as black and get colour bytes written
    // into its word.
    if (!mHasRGB)
        return;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    getRGB(r, g, b);
    std::int32_t hue = 0;
    std::int32_t lightness = 0;
    std::int32_t saturation = 0;
    rgbToHls(r, g, b, hue, lightness, saturation);
    // At either end the result is plain black or white, so an opposite delta afterwards gives a
    // grey and not the former hue.
    lightness = std::clamp(lightness + delta, 0, kHls);
    hlsToRgb(hue, lightness, saturation, r, g, b);
    // The bytes as converted, without the layouts' cyan replacement.
    mWord = (mWord & 0xFF000000U) | (std::uint32_t { r } << 16) | (std::uint32_t { g } << 8) | b;
}

} // namespace UIF
