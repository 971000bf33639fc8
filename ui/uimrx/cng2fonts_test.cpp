/*
 * Checks the font provider against font files that are built in memory and written to the
 * fixture's data folder. fontFile() gives the files different ascents, so a test can tell from a
 * font which file it came from, and pages() counts a chain to show how the Japanese pages were
 * attached. Loaded fonts outlive the providers, so the fixture drops them before and after a test,
 * and the table of cases drops them again between its rows.
 */
#include "ui/uimrx/cng2fonts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frame/osswin32/cosservicemgr.h"
#include "frame/testing/cassertprobe.h"
#include "peg/PegFont.h"
#include "persistence/testing/cdatafoldertest.h"

namespace UIMRX {
namespace {

    using Bytes = std::string;

    // Low byte first: 0x1234 is written as 0x34, 0x12.
    void put16(Bytes& out, std::uint16_t v)
    {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }

    // A font file of one page over first..last, every glyph 4 pixels wide,
    // ascent as given (it tells the files apart).
    Bytes fontFile(std::uint8_t ascent, std::uint16_t first, std::uint16_t last)
    {
        Bytes out(146, '\0');
        out[0] = 0x34;
        out[1] = 0x12;
        const std::uint16_t glyphs = static_cast<std::uint16_t>(last - first + 1);
        // Rounds the row up to whole bytes: 0x20 to 0x7E are 95 glyphs of 4 pixels, 380 bits, so
        // 48 bytes.
        const std::uint16_t bytesPerLine = static_cast<std::uint16_t>((glyphs * 4 + 7) / 8);
        out.append({ 1, static_cast<char>(ascent), 2, static_cast<char>(ascent + 2) });
        put16(out, bytesPerLine);
        put16(out, first);
        put16(out, last);
        out.append(14, '\0');
        // One offset more than there are glyphs, since a width is the distance to the next offset.
        // For 95 glyphs the table holds 96 entries, 0 to 380, and the last one closes the last
        // glyph.
        put16(out, static_cast<std::uint16_t>(glyphs + 1));
        for (std::uint16_t i = 0; i <= glyphs; ++i)
            put16(out, static_cast<std::uint16_t>(i * 4));
        // The bitmap has ascent + 2 lines: with ascent 11 that is 48 * 13 = 624 bytes. The length
        // goes out as a 32-bit value, low half first.
        const std::uint32_t length = static_cast<std::uint32_t>(bytesPerLine) * (ascent + 2u);
        put16(out, static_cast<std::uint16_t>(length));
        put16(out, static_cast<std::uint16_t>(length >> 16));
        out.append(length, '\x55');
        return out;
    }

    // Ascents of the fixture files.
    constexpr int kSmall = 11, kMedium = 15, kDefault = 13, kBold = 14, kJapanese = 20;

    // Counts the pages of a chain. The walk stops at the end or at a page it has met before, so a
    // looping chain ends the test with 0 instead of hanging it; a null font gives 0 as well.
    std::size_t pages(const PegFont* font)
    {
        std::set<const PegFont*> seen;
        for (; font != nullptr && seen.insert(font).second; font = font->next) {}
        return font == nullptr ? seen.size() : 0; // 0: the chain loops
    }

    class UIMRXFonts : public PLA::test::CDataFolderTest {
    protected:
        void SetUp() override
        {
            CDataFolderTest::SetUp();
            // Installed when no test before has done so, and left in place for the tests after.
            if (!OSSI::hasInstance())
                OSSI::setInstance(new OSSWin32::COSServiceMGR());
            // An earlier test in this process may have filled the table, and then the files
            // written here would never be read.
            CNG2Fonts::forgetLoadedFonts();
        }
        void TearDown() override
        {
            CNG2Fonts::forgetLoadedFonts();
            CDataFolderTest::TearDown();
        }
        void writeFonts(const std::vector<std::string>& names)
        {
            for (const std::string& name : names) {
                if (name == "small")
                    write("ui_font_small.bin", fontFile(kSmall, 0x20, 0x7E));
                else if (name == "medium")
                    write("ui_font_medium.bin", fontFile(kMedium, 0x20, 0x7E));
                else if (name == "default")
                    write("ui_font_default.bin", fontFile(kDefault, 0x20, 0x7E));
                else if (name == "bold")
                    write("ui_font_bold.bin", fontFile(kBold, 0x20, 0x7E));
                else if (name == "japanese")
                    write("ui_font_default_japanese.bin", fontFile(kJapanese, 0x3040, 0x309F));
                else
                    write(name, "not a font");
            }
        }
    };

    TEST_F(UIMRXFonts, IndexesSelectTheirFilesAndFallBack)
    {
        struct SCase {
            std::vector<std::string> files;
            std::int32_t index;
            int ascent; // 0: the kit's 16-pixel font, -1: the built-in 13-pixel font
        };
        const std::vector<SCase> cases = {
            { { "small", "medium", "default", "bold" }, 2, kDefault },
            { { "small", "medium", "default", "bold" }, 4, kDefault },
            { { "small", "medium", "default", "bold" }, 5, kDefault },
            { { "small", "medium", "default", "bold" }, 100, kDefault },
            { { "small", "medium", "default", "bold" }, 1, kSmall },
            { { "small", "medium", "default", "bold" }, 3, kMedium },
            { { "small", "medium", "default", "bold" }, 6, kBold },
            { { "small", "medium", "default", "bold" }, 7, kBold },
            { { "small", "medium", "default", "bold" }, 8, kBold }, { { "small", "medium", "default", "bold" }, 0, -1 },
            { { "small", "medium", "default" }, 6, kSmall }, { { "medium", "default" }, 6, 0 },
            { { "small", "medium", "ui_font_default.bin" }, 5, kSmall }, // rejected by the loader
        };
        for (const SCase& c : cases) {
            // Both steps are needed: the table would keep the fonts of the previous case, and the
            // folder would keep its files. Removing a file that is not there is no error.
            CNG2Fonts::forgetLoadedFonts();
            for (const char* name :
                { "ui_font_small.bin", "ui_font_medium.bin", "ui_font_default.bin", "ui_font_bold.bin" })
                std::filesystem::remove(data / name);
            writeFonts(c.files);
            CNG2Fonts fonts;
            const PegFont* font = fonts.getFont(c.index);
            ASSERT_NE(font, nullptr);
            SCOPED_TRACE("index " + std::to_string(c.index) + " over " + std::to_string(c.files.size()) + " files");
            // The built-in 13-pixel font has the same ascent as the default file, 13, so the
            // built-in fonts are compared by address.
            if (c.ascent == -1)
                EXPECT_EQ(font, peg::builtinFont13());
            else if (c.ascent == 0)
                EXPECT_EQ(font, peg::builtinFont16());
            else
                EXPECT_EQ(font->ascent, c.ascent);
        }
        const PegFont* builtin = peg::builtinFont13();
        EXPECT_EQ(builtin->ascent, 13);
        EXPECT_EQ(builtin->descent, 0);
        EXPECT_EQ(builtin->height, 13);
    }

    TEST_F(UIMRXFonts, JapaneseGlyphsContinueEveryFontOnce)
    {
        writeFonts({ "small", "medium", "default", "bold", "japanese" });
        {
            CNG2Fonts fonts;
            const PegFont* bold = fonts.getFont(8);
            // 0x41 lies in the bold file's own range and is found on the first page. 0x3042 lies
            // beyond 0x7E, so the search has to go on to the Japanese page.
            EXPECT_EQ(peg::findGlyph(bold, 0x41).page, bold);
            const PegGlyph hiragana = peg::findGlyph(bold, 0x3042);
            ASSERT_NE(hiragana.page, nullptr);
            EXPECT_EQ(hiragana.page->ascent, kJapanese);
            EXPECT_EQ(hiragana.width, 4);
            // Two pages each: the font's own and the shared one. A Japanese page linked a second
            // time would close a loop and give 0.
            for (std::int32_t index : { 1, 3, 5, 8 })
                EXPECT_EQ(pages(fonts.getFont(index)), 2u) << index;
        }
        // Loaded once for the process: a new provider reads no file again.
        for (const char* name : { "ui_font_small.bin", "ui_font_bold.bin", "ui_font_default_japanese.bin" })
            std::filesystem::remove(data / name);
        CNG2Fonts again;
        EXPECT_EQ(again.getFont(6)->ascent, kBold);
        EXPECT_EQ(pages(again.getFont(6)), 2u);
        EXPECT_EQ(pages(again.getFont(1)), 2u);
    }

    TEST_F(UIMRXFonts, WithoutTheJapaneseFileTheChainsStayAsLoaded)
    {
        writeFonts({ "small", "bold" });
        CNG2Fonts fonts;
        // Index 7 is bold, whose single page keeps its null link, so the lookup of 0x3042 runs off
        // the end and finds no page.
        EXPECT_EQ(pages(fonts.getFont(7)), 1u);
        EXPECT_EQ(peg::findGlyph(fonts.getFont(7), 0x3042).page, nullptr);
    }

    TEST_F(UIMRXFonts, ASecondProviderAtOnceIsAnAssertion)
    {
        // The probe is set up before the providers so that it counts the assertion. CNG2Fonts adds
        // nothing to its construction or destruction, so the check sits in its base class.
        OSSWin32::CAssertProbe probe;
        CNG2Fonts first;
        {
            CNG2Fonts second;
        }
        EXPECT_EQ(probe.count(), 1);
    }

} // namespace
} // namespace UIMRX
