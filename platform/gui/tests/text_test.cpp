/*
 * Checks the way from text to character codes, from codes to glyphs, and from glyphs to widths and
 * pixels. Small hand-made pages, with bits that can be followed by eye, test the lookup along a
 * chain of pages and then measuring and drawing on a screen. The built-in fonts and the generated
 * font files go through the same lookup, the files by way of a reader that turns each into such a
 * chain. A font points into the vectors of its Page and into the next page, so the pages must stay
 * alive and in place while it is used.
 */
#include <fstream>
#include <iterator>
#include <memory>

#include "drawsupport.h"
#include "peg/PegFont.h"
#include "peg/PegThing.h"

namespace drawtest {
namespace {

    std::vector<std::uint32_t> decode(const char* text, int count = -1)
    {
        std::vector<std::uint32_t> out;
        std::uint32_t code;
        // nextCharacter moves pos past what it has read, a single byte or a whole reference, and
        // returns false at the end, so the loop needs no step of its own.
        for (int pos = 0; peg::nextCharacter(text, count, pos, code);)
            out.push_back(code);
        return out;
    }

    TEST(PegText, CharacterReferencesEuroAndLatin1)
    {
        // A reference is &# with decimal digits or &#x with hex digits, and it may lack its
        // semicolon. Without digits it is not a reference, and its characters come out one by one.
        // Among the raw bytes, 0xE9 and 0xFF are their own codes, while 0x80 reads as the euro
        // sign, 0x20AC.
        const struct {
            const char* text;
            // Number of bytes to read, or -1 to read up to the terminating zero.
            int count;
            std::vector<std::uint32_t> codes;
        } cases[] = {
            { "A&#66;C", -1, { 'A', 'B', 'C' } },
            { "&#1041", -1, { 0x411 } },
            { "&#x41;&#X20ac;", -1, { 0x41, 0x20AC } },
            { "&#;&#x;", -1, { '&', '#', ';', '&', '#', 'x', ';' } },
            { "&#", -1, { '&', '#' } },
            { "&#65;;", -1, { 'A', ';' } },
            { "\x80\xE9\xFF", -1, { 0x20AC, 0xE9, 0xFF } },
            { "&#99999999999999;", -1, { 0x110000 } }, // past every code: no glyph
            { "&#65;B", 3, { 6 } }, // the count cuts the reference short
            { "&#65;B", 4, { 'A' } },
        };
        // In the last two cases, 3 bytes leave &#6, which is code 6, and 4 bytes leave &#65, which
        // is 'A' without its semicolon.
        for (const auto& c : cases)
            EXPECT_EQ(decode(c.text, c.count), c.codes) << c.text << " / " << c.count;
    }

    // A hand-made page: glyphs of widths 2, 0 and 3 for the codes first..first+2,
    // 2 rows, one byte a line.
    struct Page {
        // Bit positions within a line, counted from the highest bit of the first byte. Glyph i
        // runs from offsets[i] up to but not including offsets[i + 1], so there is one offset more
        // than there are glyphs: 0, 2, 2, 5 gives the widths 2, 0 and 3.
        std::vector<std::uint16_t> offsets;
        std::vector<std::uint8_t> data;
        // Points into the two vectors above. A copied Page would have a font that still points
        // into the vectors of the first one.
        PegFont font;

        Page(std::uint16_t first, std::uint8_t ascent, std::vector<std::uint16_t> offs, std::vector<std::uint8_t> bytes)
            : offsets(std::move(offs))
            , data(std::move(bytes))
        {
            font.ascent = ascent;
            font.descent = 0;
            font.height = 2;
            font.bytesPerLine = 1;
            font.first = first;
            font.last = static_cast<std::uint16_t>(first + 2);
            // Taken from the member, since the parameter's contents have been moved away by now.
            font.offsets = offsets.data();
            font.offsetCount = static_cast<std::uint16_t>(offsets.size());
            font.data = data.data();
            font.dataLength = static_cast<std::uint32_t>(data.size());
        }
    };

    TEST(PegText, GlyphsComeFromTheFirstPageHoldingTheCode)
    {
        Page low(0x41, 2, { 0, 2, 2, 5 }, { 0b11011100, 0b10010100 });
        Page euro(0x7F, 2, { 0, 1, 2, 3 }, { 0xFF, 0xFF }); // 0x7F..0x81
        // The page claims 0x400 to 0x402 but has two offsets, and a glyph needs two: 0x400 gets 3
        // - 0 = 3, while 0x401 would need a third.
        Page shortOffsets(0x400, 2, { 0, 3 }, { 0xFF, 0xFF }); // holds only its first glyph
        // The offsets alone would give 0x500 a width of 1. Two lines of one byte need two bytes of
        // data, though, so the glyph counts as absent.
        Page shortData(0x500, 2, { 0, 1, 2, 3 }, { 0xFF }); // one line of two
        low.font.next = &euro.font;
        euro.font.next = &shortOffsets.font;
        shortOffsets.font.next = &shortData.font;
        const PegFont* f = &low.font;
        EXPECT_EQ(peg::findGlyph(f, 'A').width, 2);
        EXPECT_EQ(peg::findGlyph(f, 'B').width, 0);
        EXPECT_EQ(peg::findGlyph(f, 'C').width, 3);
        EXPECT_EQ(peg::findGlyph(f, 'D').width, 0); // no page holds it
        EXPECT_EQ(peg::findGlyph(f, 0x80).page, &euro.font);
        EXPECT_EQ(peg::findGlyph(f, 0x20AC).page, &euro.font); // the euro sign falls back to 0x80
        EXPECT_EQ(peg::findGlyph(f, 0x400).width, 3);
        EXPECT_EQ(peg::findGlyph(f, 0x401).width, 0); // beyond the page's offsets
        EXPECT_EQ(peg::findGlyph(f, 0x500).width, 0); // beyond the page's data
        const PegGlyph c = peg::findGlyph(f, 'C');
        // C is bits 2 to 4 of each line: 011 over 010.
        EXPECT_FALSE(c.pixel(0, 0));
        EXPECT_TRUE(c.pixel(2, 0));
        EXPECT_TRUE(c.pixel(1, 1));
        EXPECT_FALSE(c.pixel(2, 1));
        // Bit 5, the one after C, is set in this line, so the answer is false only because x is
        // checked against the width.
        EXPECT_FALSE(c.pixel(3, 0)); // outside the glyph
        Page overLine(0x41, 2, { 0, 4, 9, 12 }, { 0xFF, 0xFF }); // 'B' runs past the 8 bits of a line
        EXPECT_EQ(peg::findGlyph(&overLine.font, 'B').width, 0);
    }

    TEST_F(DrawTest, TextIsMeasuredAndDrawnFromItsGlyphs)
    {
        Page low(0x41, 2, { 0, 2, 2, 5 }, { 0b11011100, 0b10010100 });
        Page tall(0x61, 4, { 0, 1, 2, 3 }, { 0x80, 0x80 }); // a page whose baseline lies lower
        tall.font.height = 2;
        low.font.next = &tall.font;
        const PegFont* f = &low.font;
        // A is 2 wide and C is 3, so "ACA" is 2 + 3 + 2 = 7 and its first two characters are 5.
        // Codes without a glyph, such as Z and 0x01 below, add nothing.
        EXPECT_EQ(screen->textWidth("ACA", f), 7);
        EXPECT_EQ(screen->textWidth("ACA", f, 2), 5);
        EXPECT_EQ(screen->textWidth("A&#67;", f), 5);
        EXPECT_EQ(screen->textWidth("AZ\x01", f), 2);
        EXPECT_EQ(screen->textHeight("A", f), 2);
        EXPECT_EQ(screen->textWidth(nullptr, f), 0);

        clear();
        draw([&](L32Screen& s) {
            // Without PegColor::fill, the pixels that a glyph leaves unset keep the white beneath
            // them, as at (4, 5).
            s.drawText(PegPoint { 3, 4 }, "AC", PegColor(red, blue, 0), f);
            s.drawText(PegPoint { 3, 10 }, "a", PegColor(red, blue, PegColor::fill), f);
            // Starts outside the top left corner, so it has to be clipped. It reaches only rows -1
            // and 0 and leaves the pixels checked below alone.
            s.drawText(PegPoint { -1, -1 }, "CCCC", PegColor(red, blue, 0), f);
        });
        // A at (3, 4): 11 over 10; C right after it: 011 over 010.
        EXPECT_EQ(at(3, 4), red);
        EXPECT_EQ(at(4, 4), red);
        EXPECT_EQ(at(3, 5), red);
        EXPECT_EQ(at(4, 5), white);
        EXPECT_EQ(at(5, 4), white);
        EXPECT_EQ(at(6, 4), red);
        EXPECT_EQ(at(7, 4), red);
        EXPECT_EQ(at(6, 5), red);
        EXPECT_EQ(at(7, 5), white);
        // 'a' comes from a page of ascent 4: two rows higher to share the
        // baseline; the filled box is the first page's.
        EXPECT_EQ(at(3, 8), red);
        // The glyph's top row is 10 + 2 - 4 = 8: the text's y plus the first page's ascent, less
        // the ascent of its own page. Its two rows are 8 and 9, while the box fills 10 and 11.
        EXPECT_EQ(at(3, 9), red);
        EXPECT_EQ(at(3, 10), blue);
        EXPECT_EQ(at(3, 11), blue);
    }

    TEST(PegBuiltinFonts, NumbersAndGlyphs)
    {
        const PegFont* f13 = peg::builtinFont13();
        const PegFont* f16 = peg::builtinFont16();
        for (const PegFont* f : { f13, f16 }) {
            EXPECT_EQ(f->type, PegFont::typeOneBit);
            EXPECT_EQ(f->first, 0);
            EXPECT_EQ(f->last, 255);
            // One offset for each of the 256 codes and one more that closes the last glyph.
            EXPECT_EQ(f->offsetCount, 257);
            EXPECT_EQ(f->next, nullptr);
            EXPECT_EQ(f->dataLength, static_cast<std::uint32_t>(f->bytesPerLine) * f->height);
            // Lines are whole bytes, so some bits may be left over after the last glyph, but no
            // glyph may run past the line.
            EXPECT_LE(f->offsets[256], f->bytesPerLine * 8);
            EXPECT_EQ(f->ascent + f->descent, f->height);
            // Every printable ASCII character but the space must have at least one pixel set. The
            // space has a width and no ink, so it is checked on its own below.
            for (int c = 0x21; c <= 0x7E; ++c) {
                const PegGlyph g = peg::findGlyph(f, static_cast<std::uint32_t>(c));
                bool ink = false;
                for (int y = 0; y < f->height; ++y)
                    for (int x = 0; x < g.width; ++x)
                        ink = ink || g.pixel(x, y);
                EXPECT_TRUE(ink) << c;
            }
            // Control codes, and the bytes to which Windows-1252 assigns no character, must take
            // up no room.
            for (int c : { 0x00, 0x0A, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D })
                EXPECT_EQ(peg::findGlyph(f, static_cast<std::uint32_t>(c)).width, 0) << c;
            EXPECT_GT(peg::findGlyph(f, 0x80).width, 0);
            EXPECT_GT(peg::findGlyph(f, ' ').width, 0);
        }
        EXPECT_EQ(f13->height, 13);
        EXPECT_EQ(f13->ascent, 13);
        EXPECT_EQ(f13->descent, 0);
        EXPECT_EQ(f16->height, 16);
        EXPECT_EQ(PegThing::defaultFont(), f16);
    }

    // The generated UI font files, read by a small reader of their format.
    struct FontFile {
        std::string header;
        std::vector<std::unique_ptr<Page>> pages;
        bool ended = false;

        // The file is 2 mark bytes, 144 bytes of header text, and then the pages. A page is a
        // 26-byte head, n two-byte offsets, a four-byte data length and the data. When reading
        // stops early, the pages read so far stay and ended stays false, which is how a test can
        // tell.
        explicit FontFile(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            // The parentheses around the first argument keep this from being parsed as the
            // declaration of a function.
            const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened yields no bytes and stops here, before b[0] is read.
            if (b.size() < 146 || b[0] != 0x34 || b[1] != 0x12)
                return;
            header.assign(reinterpret_cast<const char*>(b.data() + 2), 144);
            // Puts the low byte first whatever the machine's own byte order, and needs no
            // alignment: the bytes 01 01 give 257. The caller makes sure that both bytes exist.
            const auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
            for (std::size_t at = 146; at + 26 <= b.size();) {
                const std::size_t n = u16(at + 24);
                // The offsets and the length field have to lie within the file before they are
                // read. With n = 257 the length is at at + 540 and the data starts at at + 544.
                if (at + 26 + 2 * n + 4 > b.size())
                    return;
                const std::size_t lenAt = at + 26 + 2 * n;
                const std::uint32_t len = u16(lenAt) | (static_cast<std::uint32_t>(u16(lenAt + 2)) << 16);
                // A page without data closes the file. It counts as a proper end only if it has no
                // offsets either and nothing follows it.
                if (len == 0) {
                    ended = n == 0 && lenAt + 4 == b.size();
                    return;
                }
                std::vector<std::uint16_t> offs;
                for (std::size_t i = 0; i < n; ++i)
                    offs.push_back(u16(at + 26 + 2 * i));
                auto p = std::make_unique<Page>(u16(at + 6), b[at + 1], std::move(offs),
                    std::vector<std::uint8_t>(b.begin() + lenAt + 4, b.begin() + lenAt + 4 + len));
                // Page's constructor assumes three glyphs, two rows and one byte a line; the
                // values from the file replace those here.
                p->font.type = b[at];
                p->font.descent = b[at + 2];
                p->font.height = b[at + 3];
                p->font.bytesPerLine = u16(at + 4);
                p->font.last = u16(at + 8);
                // The pages are held by unique_ptr, so the address stored in next stays good when
                // the vector grows or p is moved into it.
                if (!pages.empty())
                    pages.back()->font.next = &p->font;
                pages.push_back(std::move(p));
                at = lenAt + 4 + len;
            }
        }
        const PegFont* font() const { return pages.empty() ? nullptr : &pages.front()->font; }
    };

    TEST_F(DrawTest, GeneratedFontFiles)
    {
        const struct {
            const char* name;
            int height;
            const char* face;
        } files[]
            = { { "ui_font_small.bin", 14, "DejaVu Sans Book" }, { "ui_font_default.bin", 18, "DejaVu Sans Book" },
                  { "ui_font_medium.bin", 22, "DejaVu Sans Book" }, { "ui_font_bold.bin", 18, "DejaVu Sans Bold" } };
        for (const auto& file : files) {
            const FontFile ff(std::string(ZEL_FONT_DIR) + "/" + file.name);
            // An ASSERT, because the loop below indexes four pages and must not run with fewer.
            ASSERT_EQ(ff.pages.size(), 4u) << file.name;
            EXPECT_TRUE(ff.ended) << file.name;
            EXPECT_NE(ff.header.find(file.face), std::string::npos) << ff.header;
            EXPECT_NE(ff.header.find("FreeType"), std::string::npos) << ff.header;
            EXPECT_NE(ff.header.find(std::to_string(file.height) + " px"), std::string::npos) << ff.header;
            const std::pair<int, int> ranges[]
                = { { 0x00, 0xFF }, { 0x0400, 0x045F }, { 0x2000, 0x206F }, { 0x20AC, 0x20AC } };
            for (std::size_t i = 0; i < 4; ++i) {
                const PegFont& p = ff.pages[i]->font;
                EXPECT_EQ(p.first, ranges[i].first);
                EXPECT_EQ(p.last, ranges[i].second);
                EXPECT_EQ(p.height, file.height);
                // The codes first to last, both included, and one closing offset: 257 for the byte
                // page and 2 for the page that holds only the euro sign.
                EXPECT_EQ(p.offsetCount, p.last - p.first + 2);
                EXPECT_EQ(p.dataLength, static_cast<std::uint32_t>(p.bytesPerLine) * p.height);
            }
            const PegFont* f = ff.font();
            const int a = screen->textWidth("A", f), be = screen->textWidth("&#1041;", f),
                      b = screen->textWidth("B", f);
            EXPECT_GT(be, 0);
            // The three characters come from two pages, yet the width is the plain sum of their
            // own widths, with nothing added or taken off between neighbors.
            EXPECT_EQ(screen->textWidth("A&#1041;B", f), a + be + b) << file.name;
            EXPECT_EQ(peg::findGlyph(f, 0x411).page, &ff.pages[1]->font);
            // 8364 is 0x20AC, the code that \x80 is also read as, so both texts have to measure
            // the same.
            EXPECT_EQ(screen->textWidth("&#8364;", f), screen->textWidth("\x80", f));
            EXPECT_GT(screen->textWidth("\x80", f), 0);
            // The byte page's Windows-1252 codes are the glyphs of their Unicode characters.
            EXPECT_EQ(screen->textWidth("\x91\x95", f), screen->textWidth("&#8216;&#8226;", f));
            EXPECT_EQ(screen->textWidth("\x81", f), 0);
        }
    }

} // namespace
} // namespace drawtest
