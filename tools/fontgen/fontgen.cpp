// Renders the kit's bitmap fonts from an outline face with FreeType: 1-bit
// hinted glyphs laid side by side in scan lines, one page a code range.
//
//   fontgen builtin <face> <out.cpp>
//       the kit's two built-in fonts (13 and 16 pixels, codes 0 to 255) as
//       C++ arrays;
//   fontgen file <face> <height> <out.bin>
//       a UI font file: magic 0x34 0x12, a 144-byte header naming the
//       generator, face, size and FreeType version, the pages 0x00-0xFF,
//       0x0400-0x045F, 0x2000-0x206F and 0x20AC, and the end record.
//
// The byte page maps 0x20-0x7E and 0xA0-0xFF as ISO 8859-1 and 0x80-0x9F as
// Windows-1252; every other code of it has no glyph (width 0).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Page {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint8_t ascent = 0; // as recorded
    std::uint8_t descent = 0;
    std::uint8_t height = 0;
    std::uint16_t bytesPerLine = 0;
    std::vector<std::uint16_t> offsets; // last - first + 2
    std::vector<std::uint8_t> data; // height * bytesPerLine
};

struct Size {
    int em = 0; // the pixel size asked of FreeType
    int baseline = 0; // rows above the baseline
};

// Windows-1252 at 0x80-0x9F; 0 where it assigns nothing.
constexpr std::uint32_t cp1252[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
    0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

std::uint32_t unicodeOf(std::uint32_t code, bool bytePage)
{
    if (!bytePage)
        return code;
    if (code >= 0x20 && code <= 0x7E)
        return code;
    if (code >= 0xA0 && code <= 0xFF)
        return code;
    if (code >= 0x80 && code <= 0x9F)
        return cp1252[code - 0x80];
    return 0;
}

[[noreturn]] void die(const std::string& what)
{
    std::cerr << "fontgen: " << what << "\n";
    std::exit(1);
}

int rowsAbove(const FT_Size_Metrics& m) { return static_cast<int>((m.ascender + 63) >> 6); }
int rowsBelow(const FT_Size_Metrics& m) { return static_cast<int>((-m.descender + 63) >> 6); }

// The largest pixel size whose ascender and descender fit in height rows.
Size fit(FT_Face face, int height)
{
    for (int em = height; em >= 1; --em) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)))
            die("the face takes no pixel size " + std::to_string(em));
        const int above = rowsAbove(face->size->metrics);
        if (above + rowsBelow(face->size->metrics) <= height)
            return Size { em, above };
    }
    die("no size fits " + std::to_string(height) + " rows");
}

Page render(FT_Face face, const Size& size, int height, std::uint32_t first, std::uint32_t last, bool bytePage)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size.em)))
        die("cannot set the size");
    struct Cell {
        int width = 0;
        std::vector<std::uint8_t> ink; // height x width
    };
    std::vector<Cell> cells;
    for (std::uint32_t code = first; code <= last; ++code) {
        Cell cell;
        const std::uint32_t u = unicodeOf(code, bytePage);
        const FT_UInt index = u ? FT_Get_Char_Index(face, u) : 0;
        if (index && !FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) {
            const FT_GlyphSlot g = face->glyph;
            const int advance = static_cast<int>((g->advance.x + 32) >> 6);
            const FT_Bitmap& bm = g->bitmap;
            const int left = g->bitmap_left;
            const bool inked = bm.width > 0 && bm.rows > 0;
            // The cell holds the advance and all of the ink.
            const int from = inked ? std::min(0, left) : 0;
            const int to = inked ? std::max(advance, left + static_cast<int>(bm.width)) : advance;
            cell.width = std::max(0, to - from);
            cell.ink.assign(static_cast<std::size_t>(cell.width) * height, 0);
            for (unsigned r = 0; inked && r < bm.rows; ++r) {
                const int y = size.baseline - g->bitmap_top + static_cast<int>(r);
                if (y < 0 || y >= height)
                    continue;
                const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                for (unsigned c = 0; c < bm.width; ++c) {
                    if (row[c / 8] & (0x80 >> (c % 8)))
                        cell.ink[static_cast<std::size_t>(y) * cell.width + (left - from + static_cast<int>(c))] = 1;
                }
            }
        }
        cells.push_back(std::move(cell));
    }
    Page p;
    p.first = static_cast<std::uint16_t>(first);
    p.last = static_cast<std::uint16_t>(last);
    p.height = static_cast<std::uint8_t>(height);
    p.ascent = static_cast<std::uint8_t>(size.baseline);
    p.descent = static_cast<std::uint8_t>(height - size.baseline);
    int bits = 0;
    for (const Cell& c : cells) {
        p.offsets.push_back(static_cast<std::uint16_t>(bits));
        bits += c.width;
        if (bits > 0xFFFF)
            die("a page is wider than 16-bit offsets reach");
    }
    p.offsets.push_back(static_cast<std::uint16_t>(bits));
    p.bytesPerLine = static_cast<std::uint16_t>(std::max(1, (bits + 7) / 8));
    p.data.assign(static_cast<std::size_t>(p.bytesPerLine) * height, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (!c.ink[static_cast<std::size_t>(y) * c.width + x])
                    continue;
                const int bit = p.offsets[i] + x;
                p.data[static_cast<std::size_t>(y) * p.bytesPerLine + bit / 8]
                    |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            }
        }
    }
    return p;
}

std::string freetypeVersion(FT_Library lib)
{
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(lib, &major, &minor, &patch);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string faceName(FT_Face face)
{
    return std::string(face->family_name ? face->family_name : "?") + " " + (face->style_name ? face->style_name : "");
}

void writeFile(const std::string& path, const std::string& bytes)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            die("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        die("cannot rename " + temp);
}

void put16(std::string& s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

std::string fontFile(FT_Library lib, FT_Face face, int height)
{
    const Size size = fit(face, height);
    std::string out;
    out.push_back(0x34);
    out.push_back(0x12);
    std::string head = "zel fontgen; " + faceName(face) + "; " + std::to_string(height) + " px lines, "
        + std::to_string(size.em) + " px em; FreeType " + freetypeVersion(lib);
    head.resize(144, '\0');
    out += head;
    const struct {
        std::uint32_t first, last;
    } ranges[] = { { 0x00, 0xFF }, { 0x0400, 0x045F }, { 0x2000, 0x206F }, { 0x20AC, 0x20AC } };
    for (const auto& r : ranges) {
        const Page p = render(face, size, height, r.first, r.last, r.first == 0);
        out.push_back(0x01);
        out.push_back(static_cast<char>(p.ascent));
        out.push_back(static_cast<char>(p.descent));
        out.push_back(static_cast<char>(p.height));
        put16(out, p.bytesPerLine);
        put16(out, p.first);
        put16(out, p.last);
        out.append(14, '\0');
        put16(out, static_cast<unsigned>(p.offsets.size()));
        for (std::uint16_t o : p.offsets)
            put16(out, o);
        put32(out, static_cast<std::uint32_t>(p.data.size()));
        out.append(reinterpret_cast<const char*>(p.data.data()), p.data.size());
    }
    out.append(24, '\0'); // the end record: n = 0 and L = 0
    put16(out, 0);
    put32(out, 0);
    return out;
}

void array(std::ostringstream& o, const char* type, const std::string& name, const auto& values)
{
    o << "const " << type << " " << name << "[] = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        o << (i % 16 ? " " : "\n    ") << static_cast<unsigned>(values[i]) << ",";
    o << "\n};\n";
}

std::string builtins(FT_Library lib, FT_Face face)
{
    std::ostringstream o;
    o << "// Generated by tools/fontgen from " << faceName(face) << " with FreeType " << freetypeVersion(lib)
      << ". Do not edit.\n#include \"peg/PegFont.h\"\n\nnamespace {\n\n";
    // The 13-pixel font's record says ascent 13 and descent 0: all of its
    // rows lie above the point where its text is placed.
    const struct {
        int height, ascent, descent;
        const char* name;
    } fonts[] = { { 13, 13, 0, "font13" }, { 16, -1, -1, "font16" } };
    for (const auto& f : fonts) {
        const Page p = render(face, fit(face, f.height), f.height, 0, 255, true);
        array(o, "std::uint16_t", std::string(f.name) + "Offsets", p.offsets);
        array(o, "std::uint8_t", std::string(f.name) + "Data", p.data);
        o << "const PegFont " << f.name << " = {PegFont::typeOneBit, " << (f.ascent >= 0 ? f.ascent : p.ascent) << ", "
          << (f.descent >= 0 ? f.descent : p.descent) << ", " << f.height << ", " << p.bytesPerLine << ", 0, 255, "
          << f.name << "Offsets, " << p.offsets.size() << ", nullptr, " << f.name << "Data, " << p.data.size()
          << "};\n\n";
    }
    o << "}  // namespace\n\nconst PegFont* peg::builtinFont13() { return &font13; }\n"
         "const PegFont* peg::builtinFont16() { return &font16; }\n";
    return o.str();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool builtin = args.size() == 3 && args[0] == "builtin";
    const bool file = args.size() == 4 && args[0] == "file";
    if (!builtin && !file)
        die("usage: fontgen builtin <face> <out.cpp> | fontgen file <face> <height> <out.bin>");
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib))
        die("FreeType does not start");
    FT_Face face = nullptr;
    if (FT_New_Face(lib, args[1].c_str(), 0, &face))
        die("cannot open the face " + args[1]);
    if (builtin) {
        writeFile(args[2], builtins(lib, face));
    } else {
        const int height = std::stoi(args[2]);
        if (height < 4 || height > 64)
            die("a height of 4 to 64 pixels");
        writeFile(args[3], fontFile(lib, face, height));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
