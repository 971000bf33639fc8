/*
 * Checks how text descriptors find fonts, count references to their text provider and break text
 * into lines. The installed font provider is state shared by the whole program, so the provider
 * test keeps its objects in nested blocks and checks what is installed as each one ends. Fonts are
 * compared by address, which tells the built-in ones from a provider's. The wrapping tests run on
 * a fixture with a screen and a font of fixed glyph width, so expected widths can be written as
 * character counts.
 */
#include "ui/uif/cuiftextdescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "peg/L32Screen.h"
#include "peg/PegFont.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/iuiffontprovider.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    // Constructing one installs it, as the test below relies on. It gives the same font for any
    // index and records the indices asked for.
    class CFonts : public IUIFFontProvider {
    public:
        const PegFont* getFont(std::int32_t index) override
        {
            asked.push_back(index);
            return &font;
        }
        PegFont font;
        std::vector<std::int32_t> asked;
    };

    class CText : public IUIFTextProvider {
    public:
        const char* getText() override { return "x"; }
    };

    TEST(UIFTextDescriptor, FontsFromTheProviderElseBuiltIn)
    {
        OSSWin32::CAssertProbe probe;
        for (std::int32_t index : { 0, 1, 2 })
            EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont13()) << index;
        // Indices 8 and -1 have no built-in font of their own and fall back to that of index 5,
        // the 16 pixel one.
        for (std::int32_t index : { 3, 4, 5, 8, -1 })
            EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont16()) << index;
        EXPECT_EQ(CUIFTextDescriptor().getFontRecord(), peg::builtinFont16());
        {
            CFonts fonts;
            EXPECT_EQ(IUIFFontProvider::getInstalled(), &fonts);
            EXPECT_EQ(CUIFTextDescriptor().getFontRecord(), &fonts.font);
            // The single entry shows that the default constructor looks up one font, and does so
            // by index 5.
            EXPECT_EQ(fonts.asked, std::vector<std::int32_t> { 5 }) << "the default text font";
            {
                // A second provider while the first still lives raises one assert, yet takes over
                // as the installed one.
                CFonts second;
                EXPECT_EQ(probe.count(), 1) << "one provider at a time";
                EXPECT_EQ(IUIFFontProvider::getInstalled(), &second);
            }
            // The end of the second provider leaves none installed; the first is still alive but
            // does not come back.
            EXPECT_EQ(IUIFFontProvider::getInstalled(), nullptr);
        }
        EXPECT_EQ(CUIFTextDescriptor::getFont(0), peg::builtinFont13());
    }

    TEST(UIFTextDescriptor, HoldsItsProviderWithOneReference)
    {
        OSSWin32::CAssertProbe probe;
        auto* text = new CText;
        // The test's own reference keeps the text alive beyond the descriptors, so its count can
        // still be read after the block.
        text->addRef();
        {
            CUIFTextDescriptor descriptor;
            descriptor.setText(text, CUIFAlignment(0, 2, 2, 3, false), CUIFColor(1, 2, 3, 0), peg::builtinFont13());
            // Setting the provider that is already held must not add a reference: the count stays
            // at 2, one for the test and one for the descriptor.
            descriptor.setTextProvider(text);
            EXPECT_EQ(text->getRefCount(), 2);
            CUIFTextDescriptor copy(descriptor);
            EXPECT_EQ(text->getRefCount(), 3);
            EXPECT_EQ(copy.getAlignment(), CUIFAlignment(0, 2, 2, 3, false));
            EXPECT_EQ(copy.getColor(), CUIFColor(1, 2, 3, 0));
            EXPECT_EQ(copy.getFontRecord(), peg::builtinFont13());
            // Clearing the copy gives up the copy's reference alone, so the count goes from 3 to
            // 2.
            copy.setTextProvider(nullptr);
            EXPECT_EQ(text->getRefCount(), 2);
        }
        EXPECT_EQ(text->getRefCount(), 1);
        text->release();
        EXPECT_EQ(probe.count(), 0);
    }

} // namespace
} // namespace UIF

namespace UIF {
namespace {

    TEST(UIFTextDescriptor, BuiltInFontsAndTheSmallerFont)
    {
        // The built-in fonts answer only while no provider is installed, so a leftover one stops
        // the test here.
        ASSERT_EQ(IUIFFontProvider::getInstalled(), nullptr);
        for (std::int32_t index : { 0, 1, 2 })
            EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont13()) << index;
        for (std::int32_t index : { 3, 4, 5, 6, 7, 8 })
            EXPECT_EQ(CUIFTextDescriptor::getFont(index), peg::builtinFont16()) << index;
        // Index 0 already gives this font, so there is no smaller one and it comes back itself.
        EXPECT_EQ(CUIFTextDescriptor::getSmallerFont(peg::builtinFont13()), peg::builtinFont13());
        // Index 3 is the first to give the 16 pixel font, so the answer is the font of index 2.
        EXPECT_EQ(CUIFTextDescriptor::getSmallerFont(peg::builtinFont16()), peg::builtinFont13());
        PegFont unknown;
        // A font that none of the indices 0 to 8 gives is answered with that of index 8.
        EXPECT_EQ(CUIFTextDescriptor::getSmallerFont(&unknown), peg::builtinFont16());
    }

    class UIFTextWrap : public test::CUIFKitFixtureOn<L32Screen> {
    protected:
        test::CSixPixelFont six;
    };

    TEST_F(UIFTextWrap, BreaksWhereTheTextAllows)
    {
        constexpr int kW = test::CSixPixelFont::kGlyphWidth;
        struct Case {
            const char* text;
            int fitting; // characters of room
            bool result;
            std::vector<std::string> lines;
            // Expected widest line in pixels; -1 leaves the width unchecked.
            int width;
        };
        // "well-known" with room for 7 breaks before the hyphen into 4 and 6 characters, so the
        // width becomes 6 glyphs. "abcdefghij" has no place to break and stays whole at 10 glyphs
        // although 5 fit, but it is still appended, unlike "Hello", which fits.
        const Case cases[] = {
            { "Hello", 50, false, {}, 5 * kW },
            { "Hello world", 7, true, { "Hello", "world" }, 5 * kW },
            { "well-known", 7, true, { "well", "-known" }, 6 * kW },
            { "abc\ndef", 50, true, { "abc", "def" }, 3 * kW },
            { "abcdefghij", 5, true, { "abcdefghij" }, 10 * kW },
            { "aaaa&#8203;bbbb", 3, true, { "aaaa", "&#8203;bbbb" }, -1 },
            { "path/to/file", 8, true, { "path/to", "/file" }, 7 * kW },
        };
        for (const Case& c : cases) {
            std::vector<std::string> lines;
            // The width goes in as the room and comes back as the widest line, so it is set anew
            // for each case.
            std::int32_t width = c.fitting * kW;
            std::int32_t height = 0;
            EXPECT_EQ(CUIFTextDescriptor::wrapText(c.text, &six.font, width, height, lines), c.result) << c.text;
            EXPECT_EQ(lines, c.lines) << c.text;
            if (c.width >= 0) {
                EXPECT_EQ(width, c.width) << c.text;
            }
            // A text that fits appends no line but still takes the height of one, hence the
            // minimum of 1.
            const std::size_t count = std::max<std::size_t>(lines.size(), 1);
            EXPECT_EQ(height, static_cast<std::int32_t>(count) * screen->textHeight(c.text, &six.font)) << c.text;
        }
    }

    TEST_F(UIFTextWrap, WideScreenIsOverFiveHundredPixels) { EXPECT_TRUE(CUIFTextDescriptor::isWideScreen()); }

} // namespace
} // namespace UIF
