/*
 * Checks the colour type through its public calls: how channels and whole words are stored, what
 * the set and RGB flags do to reads, which fill flags each mode gives, and how lightness is
 * measured and shifted. Most checks go through bytes, which packs the three channels and alpha
 * into one tuple, so a mismatch shows the whole colour at once.
 */
#include "ui/uif/cuifcolor.h"

#include <gtest/gtest.h>

#include <tuple>

namespace UIF {
namespace {

    // The channels widen to int so that the tuples compare with plain literals.
    std::tuple<int, int, int, int> bytes(const CUIFColor& color)
    {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        color.getRGB(r, g, b);
        return { r, g, b, color.getAlpha() };
    }

    TEST(UIFColor, TheLayoutsCyansBecomeLightBlue)
    {
        // The match is exact: only red 0 or 128 with full green and blue is replaced here, while
        // blue 254 or red 1 passes unchanged. Alpha is carried over in each row.
        const std::pair<std::tuple<int, int, int, int>, std::tuple<int, int, int, int>> cases[] = {
            { { 0, 255, 255, 0 }, { 160, 240, 245, 0 } },
            { { 128, 255, 255, 7 }, { 160, 240, 245, 7 } },
            { { 0, 255, 254, 0 }, { 0, 255, 254, 0 } },
            { { 1, 255, 255, 0 }, { 1, 255, 255, 0 } },
        };
        for (const auto& [in, out] : cases) {
            const auto [r, g, b, a] = in;
            const CUIFColor made(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
            EXPECT_EQ(bytes(made), out) << r << " " << g << " " << b;
            // Starting from alpha 0x12 shows that setRGB replaces the three channels and leaves
            // the top byte alone.
            CUIFColor set(0x12000000U);
            set.setRGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
            EXPECT_EQ(bytes(set), std::make_tuple(std::get<0>(out), std::get<1>(out), std::get<2>(out), 0x12))
                << "alpha kept";
        }
        // This word holds green 255 and blue 255, the same cyan that the channel constructor
        // replaces in the first row above.
        CUIFColor word(0x0000FFFFU);
        EXPECT_EQ(bytes(word), std::make_tuple(0, 255, 255, 0)) << "a word is taken as it is";
    }

    TEST(UIFColor, FlagsAndFillModes)
    {
        CUIFColor color;
        EXPECT_FALSE(color.isSet());
        EXPECT_FALSE(color.hasRGB());
        color.setPaletteIndex(0);
        EXPECT_TRUE(color.isSet());
        EXPECT_FALSE(color.hasRGB()) << "a given colour that draws nothing";
        // Starts from non-zero channels, so the zeros read below prove that a palette index takes
        // the colour out of use and 10, 20, 30, 40 no longer show.
        color = CUIFColor(10, 20, 30, 40);
        color.setPaletteIndex(0);
        EXPECT_EQ(bytes(color), std::make_tuple(0, 0, 0, 0)) << "no colour: zeros";

        // Modes 1 and 2 each add one bit to 0x01; the unknown 3 and -1 give the flags of mode 0.
        // One colour runs through all rows, so a mode must also remove the bit of the one before:
        // 0x21 is followed by 0x11, not 0x31.
        const std::pair<int, int> modes[] = { { 0, 0x01 }, { 1, 0x21 }, { 2, 0x11 }, { 3, 0x01 }, { -1, 0x01 } };
        for (const auto& [mode, flags] : modes) {
            color.setFillMode(mode);
            EXPECT_EQ(color.getKitFillFlags(), flags) << mode;
        }
        color.clear();
        EXPECT_EQ(color, CUIFColor());
    }

    TEST(UIFColor, Light)
    {
        // Grey 150 is itself not light; one more step of red is enough.
        EXPECT_TRUE(CUIFColor(151, 150, 150, 0).isLight());
        EXPECT_FALSE(CUIFColor(150, 150, 150, 0).isLight());
        CUIFColor noColour(255, 255, 255, 0);
        noColour.setHasRGB(false);
        EXPECT_FALSE(noColour.isLight());
    }

    TEST(UIFColor, LightnessKeepsHueAndAlpha)
    {
        std::int32_t h = 0;
        std::int32_t l = 0;
        std::int32_t s = 0;
        // Lightness runs from 0 to 252: (100 + 100) * 252 / 510 is 98.8, rounded to 99. A grey has
        // no hue of its own, so 168 comes with saturation 0.
        CUIFColor::rgbToHls(100, 100, 100, h, l, s);
        EXPECT_EQ(h, 168) << "greys";
        EXPECT_EQ(s, 0);
        EXPECT_EQ(l, 99);

        CUIFColor grey(100, 100, 100, 9);
        grey.adjustLightness(21); // lightness 120 of 252
        // 99 + 21 = 120, and 120 * 255 / 252 = 121.4 gives 121 in each channel.
        EXPECT_EQ(bytes(grey), std::make_tuple(121, 121, 121, 9));
        grey.adjustLightness(1000);
        EXPECT_EQ(bytes(grey), std::make_tuple(255, 255, 255, 9)) << "clamped at 252";
        grey.adjustLightness(-1000);
        EXPECT_EQ(bytes(grey), std::make_tuple(0, 0, 0, 9)) << "clamped at 0";

        // A colour keeps its hue: red through a darker red and back.
        CUIFColor red(255, 0, 0, 0);
        // A shift of 0 must bring pure red back without rounding loss.
        red.adjustLightness(0);
        EXPECT_EQ(bytes(red), std::make_tuple(255, 0, 0, 0));
        // Pure red has lightness 126, so this halves it to 63, and 63 * 2 * 255 / 252 = 127.5
        // rounds to 128.
        red.adjustLightness(-63);
        CUIFColor::rgbToHls(static_cast<std::uint8_t>(red.getWord() >> 16),
            static_cast<std::uint8_t>(red.getWord() >> 8), static_cast<std::uint8_t>(red.getWord()), h, l, s);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(bytes(red), std::make_tuple(128, 0, 0, 0));

        CUIFColor none;
        // A colour without RGB has no lightness to shift and stays equal to a default one.
        none.adjustLightness(50);
        EXPECT_EQ(none, CUIFColor());
    }

} // namespace
} // namespace UIF
