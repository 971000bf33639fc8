#pragma once

#include <cstdint>

namespace UIF {

// A colour of a widget's look: the word (alpha in bits 24-31, then red,
// green and blue), whether it has been given, whether the word holds a
// colour (without, it draws nothing: a transparent fill), and the fill mode
// that chooses the kit's colour flags when it fills.
class CUIFColor {
public:
    // HLS scale of adjustLightness: hue, lightness and saturation 0..252.
    static constexpr std::int32_t kHlsMax = 252;
    static constexpr std::int32_t kGreyHue = kHlsMax * 2 / 3;

    // Cleared: everything 0.
    CUIFColor() = default;
    CUIFColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    explicit CUIFColor(std::uint32_t word);

    void clear();
    // Word 0, fill mode 0, given; holds a colour when flag is not 0 (the
    // layouts pass 0: a given colour that draws nothing).
    void setPaletteIndex(std::uint8_t flag);
    void assign(const CUIFColor& other);
    // Keep alpha.
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void setWord(std::uint32_t word);
    void setAlpha(std::uint8_t alpha);
    std::uint8_t getAlpha() const;
    // Zeros when the colour holds none.
    void getRGB(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    bool isLight() const;
    // Adds delta to the lightness (clamped to 0..252), keeping hue,
    // saturation and alpha; nothing for a colour that holds none.
    void adjustLightness(std::int32_t delta);

    std::uint32_t getWord() const { return mWord; }
    bool isSet() const { return mSet; }
    bool hasRGB() const { return mHasRGB; }
    void setHasRGB(bool hasRGB) { mHasRGB = hasRGB; }
    std::int32_t getFillMode() const { return mFillMode; }
    void setFillMode(std::int32_t mode) { mFillMode = mode; }
    // The kit's colour flags when this colour fills: mode 1 0x21, mode 2
    // 0x11, any other 1.
    std::uint8_t getKitFillFlags() const;

    // The standard conversions on the 0..252 scale; a grey has hue 168.
    static void rgbToHls(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int32_t& hue,
        std::int32_t& lightness, std::int32_t& saturation);
    static void hlsToRgb(std::int32_t hue, std::int32_t lightness, std::int32_t saturation, std::uint8_t& red,
        std::uint8_t& green, std::uint8_t& blue);

    friend bool operator==(const CUIFColor&, const CUIFColor&) = default;

private:
    void setBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    std::uint32_t mWord = 0;
    bool mSet = false;
    bool mHasRGB = false;
    std::int32_t mFillMode = 0;
};

} // namespace UIF
