/*
 * Builds PNG, GIF and BMP files in memory and pushes them through the image converters, checking
 * pixels, frame data, events and errors. Feed plays the data source: whenever a converter asks for
 * data it offers the next small piece, and it records the other events. PNG and GIF fixtures come
 * from libpng and giflib, BMP files and broken headers are put together byte by byte. The
 * Oversized fixture watches the bitmap pool to prove that a refused picture took no pixel memory.
 * The last test writes and reads a file on disk with writePng and readPng.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "peg/PegBitmap.h"
#include "peg/PegBitmapPool.h"
#include "peg/PegImageConvert.h"
#include "peg/PngFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Event = PegImageConvert::Event;

// Feeds bytes as the bitmap providers do: pieces of at most piece bytes,
// advancing by what the converter took, then the end of input.
struct Feed {
    Bytes bytes;
    std::size_t piece = 32000;
    std::size_t pos = 0;
    std::vector<Event> events = {};

    // The callback captures this, so the Feed must outlive the converter's reads and must not be
    // moved after attaching.
    void attach(PegImageConvert& c, int inputSize = 1600)
    {
        c.configure(0, inputSize, 0);
        c.setCallback([this](PegImageConvert& conv, Event e) {
            if (e != Event::dataRequest) {
                events.push_back(e);
                return true;
            }
            // With the bytes used up the converter is told that no more will come, and false says
            // that this request brought none.
            if (pos >= bytes.size()) {
                conv.endInput();
                return false;
            }
            // offer() may take less than it is given: with pieces of 7 and an input size of 5 at
            // most 5 go in, and the rest is offered again next time.
            pos += conv.offer(bytes.data() + pos, std::min(piece, bytes.size() - pos));
            return true;
        });
    }
};

// ---- PNG files made with libpng

void toVector(png_structp png, png_bytep data, png_size_t n)
{
    // libpng hands back the pointer given to png_set_write_fn, here the output vector.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// The row length is not stored; it is derived from the bytes in rows divided by height, so rows
// must hold whole rows of equal length.
struct PngShape {
    int width, height, colorType, depth;
    Bytes rows; // packed rows, top first
    std::vector<png_color> palette = {};
    Bytes trns = {};
    bool interlace = false;
};

Bytes png(const PngShape& s)
{
    Bytes out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    // libpng jumps back here on an error; the test is then marked as failed and gets an empty
    // file.
    if (setjmp(png_jmpbuf(p))) {
        ADD_FAILURE() << "libpng could not write the fixture";
        return {};
    }
    png_set_write_fn(p, &out, toVector, nullptr);
    png_set_IHDR(p, info, s.width, s.height, s.depth, s.colorType,
        s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before its transparency entries, and both before png_write_info
    // writes them out.
    if (!s.palette.empty())
        png_set_PLTE(p, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (!s.trns.empty())
        png_set_tRNS(p, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    png_write_info(p, info);
    // Rows of less than 8 bits a pixel are already packed: two pixels of 1 bit take one byte.
    const std::size_t stride = s.rows.size() / s.height;
    std::vector<png_bytep> rows;
    for (int y = 0; y < s.height; ++y)
        rows.push_back(const_cast<png_bytep>(s.rows.data() + y * stride));
    png_write_image(p, rows.data());
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return out;
}

// A PNG signature and IHDR claiming w x h, and the start of its data.
Bytes pngHead(std::uint32_t w, std::uint32_t h)
{
    // The 8-byte signature is followed by the length 13, the size of IHDR's data, and the chunk's
    // type.
    Bytes b = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    // PNG stores numbers with the highest byte first, hence the shifts from 24 down to 0.
    for (std::uint32_t v : { w, h })
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<std::uint8_t>(v >> s));
    // 8 bits a channel and colour type 6, RGB with alpha, so a pixel would take 4 bytes.
    b.insert(b.end(), { 8, 6, 0, 0, 0 });
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It has to be right, or the file would be refused for the checksum and not for its
    // size.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17));
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<std::uint8_t>(crc >> s));
    // The data chunk claims 10 bytes but only the two zlib header bytes follow; the size must be
    // refused without needing more.
    b.insert(b.end(), { 0, 0, 0, 10, 'I', 'D', 'A', 'T', 0x78, 0x9C });
    return b;
}

std::uint32_t px(const PegBitmap* b, int x, int y) { return b->row32(y)[x]; }

TEST(PegPngConvert, EveryColourTypeDecodesTo32Bits)
{
    // The top byte of an expected word is inverted alpha: 64 in the file becomes 255 - 64 = 191,
    // 0xBF. Samples of 16 bits keep their high byte, so 0x1234 gives 0x12 and 0xABCD gives 0xAB.
    const struct {
        const char* name;
        PngShape shape;
        // In the palette case 0x10 holds the 2-bit indices 0 and 1. The single tRNS byte makes
        // entry 0 fully transparent, 0xFF on top, while entry 1 has none and stays opaque.
        std::vector<std::uint32_t> expect; // row by row
    } cases[] = {
        { "rgb", { 2, 1, PNG_COLOR_TYPE_RGB, 8, { 10, 20, 30, 255, 0, 1 } }, { 0x000A141E, 0x00FF0001 } },
        { "rgba", { 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, { 10, 20, 30, 64 } }, { 0xBF0A141E } },
        { "grey", { 1, 1, PNG_COLOR_TYPE_GRAY, 8, { 0x80 } }, { 0x00808080 } },
        { "grey 1 bit", { 2, 1, PNG_COLOR_TYPE_GRAY, 1, { 0x80 } }, { 0x00FFFFFF, 0x00000000 } },
        { "grey alpha", { 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, { 200, 255 } }, { 0x00C8C8C8 } },
        { "palette tRNS", { 2, 1, PNG_COLOR_TYPE_PALETTE, 2, { 0x10 }, { { 255, 0, 0 }, { 0, 255, 0 } }, { 0 } },
            { 0xFFFF0000, 0x0000FF00 } },
        { "16 bits", { 1, 1, PNG_COLOR_TYPE_RGB, 16, { 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF } }, { 0x0012ABFF } },
    };
    for (const auto& c : cases) {
        // Pieces of 7 bytes against an input size of 5 cut across signature, chunk headers and
        // data, so the decoder must resume at arbitrary places.
        Feed feed { png(c.shape), 7 };
        PegPngConvert conv;
        feed.attach(conv, 5);
        // Up to 100 frames are asked for, but the result counts those delivered, and a PNG has
        // one.
        ASSERT_EQ(conv.readImage(100), 1) << c.name << ": " << conv.errorText();
        conv.complete();
        const PegBitmap* b = conv.bitmap(0);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->bitsPerPixel, 32);
        for (std::size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(px(b, static_cast<int>(i % b->width), static_cast<int>(i / b->width)), c.expect[i])
                << c.name << " pixel " << i;
        EXPECT_EQ(feed.events, (std::vector<Event> { Event::frameDone, Event::imageDone })) << c.name;
    }
}

TEST(PegPngConvert, InterlacedPicturesAreWhole)
{
    // 9 x 7 is wider than Adam7's 8 x 8 pattern and shorter than it, so the passes also meet
    // incomplete tiles.
    PngShape s { 9, 7, PNG_COLOR_TYPE_RGB, 8, {} };
    // Red grows with the column and green with the row, up to 160 and 180. No two pixels are
    // alike, so one put in the wrong place shows up.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            s.rows.insert(s.rows.end(), { std::uint8_t(x * 20), std::uint8_t(y * 30), 7 });
    s.interlace = true;
    Feed feed { png(s), 3 };
    PegPngConvert conv;
    feed.attach(conv);
    ASSERT_EQ(conv.readImage(1), 1) << conv.errorText();
    // Taking the bitmap hands it to the test: the converter no longer lists it, and the test has
    // to destroy it.
    PegBitmap* b = conv.takeBitmap(0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(conv.bitmap(0), nullptr);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(px(b, x, y), std::uint32_t((x * 20) << 16 | (y * 30) << 8 | 7)) << x << "," << y;
    PegBitmap::destroy(b);
}

TEST(PegImageConvert, AnOfferTakesNoMoreThanTheInputSize)
{
    // Any concrete converter would do here; offer() is checked alone, before a read has started.
    PegBmpConvert conv;
    conv.configure(0, 5, 0);
    const Bytes data(100, 0);
    EXPECT_EQ(conv.offer(data.data(), data.size()), 5u);
    // An input size of 0 means no limit, so the 100 bytes go in at once.
    conv.configure(0, 0, 0);
    EXPECT_EQ(conv.offer(data.data(), data.size()), 100u);
    // After the end of input further bytes are turned away, which offer() shows by taking 0.
    conv.endInput();
    EXPECT_EQ(conv.offer(data.data(), data.size()), 0u);
}

// Sizes from outside are checked before anything is allocated.
class Oversized : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pool's hook reports blocks from the pool and from its heap fallback alike, so
        // neither can go unnoticed.
        PegBitmapPool::instance().setEventHook([this](int kind, std::size_t) { pool.push_back(kind); });
    }
    // The instance outlives the fixture, so a hook that captures this must not stay installed.
    void TearDown() override { PegBitmapPool::instance().setEventHook(nullptr); }

    void expectRefused(PegImageConvert& conv, const Bytes& bytes, const char* name)
    {
        Feed feed { bytes };
        feed.attach(conv);
        // A refusal means no frame, exactly one error event, a message, and no allocation recorded
        // by the hook.
        EXPECT_EQ(conv.readImage(100), 0) << name;
        EXPECT_EQ(conv.frameCount(), 0) << name;
        EXPECT_EQ(feed.events, std::vector<Event> { Event::error }) << name;
        EXPECT_FALSE(conv.errorText().empty()) << name;
        EXPECT_TRUE(pool.empty()) << name;
    }
    std::vector<int> pool;
};

TEST_F(Oversized, PngHeaders)
{
    {
        PegPngConvert conv;
        expectRefused(conv, pngHead(65535, 65535), "65535 x 65535");
    }
    {
        PegPngConvert conv;
        expectRefused(conv, pngHead(3000, 3000), "3000 x 3000"); // sides in, bytes over 16 MiB
        // Each side is under 4096, so the message has to come from the total: 3000 x 3000 x 4 is
        // 36000000 bytes.
        EXPECT_NE(conv.errorText().find("too large"), std::string::npos) << conv.errorText();
    }
}

TEST(PegPngConvert, DataCutShortIsAnError)
{
    PngShape s { 4, 4, PNG_COLOR_TYPE_RGB, 8, Bytes(48, 9) };
    Bytes b = png(s);
    // The header is still whole, but the end of the picture is missing, so the converter runs out
    // of input in the middle.
    b.resize(b.size() / 2);
    Feed feed { b };
    PegPngConvert conv;
    feed.attach(conv);
    EXPECT_EQ(conv.readImage(100), 0);
    EXPECT_EQ(feed.events, std::vector<Event> { Event::error });
    EXPECT_EQ(conv.bitmap(0), nullptr);
    // An error is final: the next call fails at once and does not start afresh.
    EXPECT_EQ(conv.readImage(1), 0); // stays failed
}

// ---- GIF files made with giflib

int toVectorGif(GifFileType* gif, const GifByteType* data, int n)
{
    // giflib compares the returned count with the one it passed and takes a difference as a write
    // failure.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// The pixels are colour table indices, top row first. The delay is in hundredths of a second, and
// an empty local table means the global one applies.
struct GifFrame {
    int left, top, width, height;
    Bytes pixels;
    int delay = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<GifColorType> local = {};
    bool interlace = false;
};

Bytes gif(int w, int h, const std::vector<GifColorType>& global, const std::vector<GifFrame>& frames, bool loop)
{
    Bytes out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, toVectorGif, &err);
    // Selects GIF89a, the variant that has the extension blocks written below.
    EGifSetGifVersion(g, true);
    // giflib makes a table only for a power of two entries, so the fixtures use 2 or 4 colours.
    ColorMapObject* map = global.empty() ? nullptr : GifMakeMapObject(static_cast<int>(global.size()), global.data());
    EGifPutScreenDesc(g, w, h, 8, 0, map);
    if (loop) {
        // The looping extension: an 11-byte name, then a block with the id 1 and a 16-bit repeat
        // count, where 0 repeats without end.
        const GifByteType app[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
        const GifByteType count[] = { 1, 0, 0 };
        EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(g, 11, app);
        EGifPutExtensionBlock(g, 3, count);
        EGifPutExtensionTrailer(g);
    }
    for (const GifFrame& f : frames) {
        // A graphics control block applies to the image that follows it, so it is written before
        // the descriptor.
        GraphicsControlBlock gcb { DISPOSAL_UNSPECIFIED, false, f.delay, f.transparent };
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        ColorMapObject* local
            = f.local.empty() ? nullptr : GifMakeMapObject(static_cast<int>(f.local.size()), f.local.data());
        EGifPutImageDesc(g, f.left, f.top, f.width, f.height, f.interlace, local);
        // An interlaced GIF stores its rows in four passes. With 9 rows the order is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7.
        static constexpr int start[] = { 0, 4, 2, 1 }, step[] = { 8, 8, 4, 2 };
        for (int p = 0; p < (f.interlace ? 4 : 1); ++p)
            for (int y = f.interlace ? start[p] : 0; y < f.height; y += f.interlace ? step[p] : 1)
                EGifPutLine(g, const_cast<GifPixelType*>(f.pixels.data() + y * f.width), f.width);
        // giflib works with its own copy of the table, so this one can go once the frame is
        // written.
        GifFreeMapObject(local);
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

const std::vector<GifColorType> rgbw = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };

TEST(PegGifConvert, FramesComeOneReadAtATime)
{
    // The first frame fills 4 x 2 of the 4 x 3 screen and makes index 3 transparent; the second is
    // 2 x 1 at (1,1), with a colour table of its own and no transparency.
    GifFrame first { 0, 0, 4, 2, { 0, 1, 2, 3, 3, 2, 1, 0 }, 10, 3 };
    GifFrame second { 1, 1, 2, 1, { 1, 0 }, 25 };
    second.local = { { 9, 9, 9 }, { 8, 8, 8 } };
    Feed feed { gif(4, 3, rgbw, { first, second }, true), 5 };
    PegGifConvert conv;
    feed.attach(conv);

    // Asking for one frame stops after the first, yet the screen size, the global table and the
    // animation mark are already known.
    ASSERT_EQ(conv.readImage(1), 1) << conv.errorText();
    EXPECT_EQ(conv.frameCount(), 1);
    EXPECT_TRUE(conv.hasGlobalColorTable());
    EXPECT_EQ(conv.globalColorTable(), (Bytes { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 }));
    EXPECT_EQ(conv.screenWidth(), 4);
    EXPECT_EQ(conv.screenHeight(), 3);
    EXPECT_TRUE(conv.isAnimated());
    const PegBitmap* f0 = conv.bitmap(0);
    EXPECT_EQ(f0->bitsPerPixel, 8);
    // Row 1 starts with the fifth index of the frame, 3. The bitmap keeps indices and is not
    // turned into colours.
    EXPECT_EQ(f0->row(1)[0], 3);
    EXPECT_EQ(f0->flags & PegBitmap::flagTransparent, PegBitmap::flagTransparent);
    EXPECT_EQ(f0->transparentColor, 3u);
    const auto* i0 = conv.frameInfo(0);
    EXPECT_EQ(i0->delay, 10);
    EXPECT_TRUE(i0->hasTransparency);
    EXPECT_EQ(i0->transparentIndex, 3);

    ASSERT_EQ(conv.readImage(1), 1);
    EXPECT_EQ(conv.frameCount(), 2);
    const auto* i1 = conv.frameInfo(1);
    EXPECT_EQ(i1->left, 1);
    EXPECT_EQ(i1->top, 1);
    EXPECT_EQ(i1->delay, 25);
    EXPECT_FALSE(i1->hasTransparency);

    // Reading 0 frames is not an error here: the converter meets the trailer, sends imageDone and
    // marks the image as ended.
    EXPECT_EQ(conv.readImage(1), 0); // only the end is left
    EXPECT_TRUE(conv.imageEnded());
    EXPECT_EQ(feed.events, (std::vector<Event> { Event::frameDone, Event::frameDone, Event::imageDone }));

    // The palettes are examined only after complete(). Index 2 of the first frame is the global
    // table's blue.
    conv.complete();
    ASSERT_NE(conv.bitmap(0)->palette, nullptr);
    EXPECT_EQ(conv.bitmap(0)->palette[2], 0x0000FFu);
    EXPECT_EQ(conv.bitmap(1)->palette[1], 0x080808u); // its own table
    EXPECT_EQ(conv.bitmap(1)->flags & PegBitmap::flagPalette, PegBitmap::flagPalette);
}

TEST(PegGifConvert, AStillInterlacedPictureReadWhole)
{
    GifFrame f { 0, 0, 3, 9, {}, 0 };
    f.interlace = true;
    // The first column holds the row number modulo 4, so rows left in their stored order would not
    // match.
    for (int y = 0; y < 9; ++y)
        f.pixels.insert(f.pixels.end(), { std::uint8_t(y % 4), 0, 1 });
    Feed feed { gif(3, 9, rgbw, { f }, false) };
    PegGifConvert conv;
    feed.attach(conv);
    // More frames are allowed than exist, so a single call delivers the frame and also reaches the
    // end.
    ASSERT_EQ(conv.readImage(100), 1) << conv.errorText();
    EXPECT_FALSE(conv.isAnimated());
    EXPECT_TRUE(conv.imageEnded());
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(conv.bitmap(0)->row(y)[0], y % 4) << y;
}

TEST_F(Oversized, GifDescriptors)
{
    {
        PegGifConvert conv;
        // The four 0xFF bytes claim a screen of 65535 x 65535; the flags byte 0 says that no
        // colour table follows, and 0x3B ends the file.
        expectRefused(conv, Bytes { 'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x3B }, "screen");
    }
    {
        Bytes b = gif(10, 10, rgbw, { GifFrame { 0, 0, 2, 1, { 0, 1 } } }, false);
        // The frame's width (after the 13-byte head, the 12-byte table, the
        // 8-byte graphics control and the separator and offsets) says 5000.
        const std::size_t at = 13 + 12 + 8 + 5;
        // Guards the arithmetic: if giflib laid the file out differently, the patch would hit
        // other bytes and the test would prove nothing.
        ASSERT_EQ(b[at - 5], 0x2C);
        // Low byte first: 5000 is 0x1388, stored as 0x88, 0x13. That is over the largest side of
        // 4096.
        b[at] = 5000 & 0xFF;
        b[at + 1] = 5000 >> 8;
        PegGifConvert conv;
        expectRefused(conv, b, "frame");
    }
}

TEST(PegGifConvert, DataCutShortIsAnError)
{
    GifFrame f { 0, 0, 8, 8, Bytes(64, 1) };
    Bytes b = gif(8, 8, rgbw, { f }, false);
    // The last 8 bytes include the trailer and the block terminator, so the frame's data has no
    // proper end.
    b.resize(b.size() - 8);
    Feed feed { b };
    PegGifConvert conv;
    feed.attach(conv);
    EXPECT_EQ(conv.readImage(100), 0);
    EXPECT_EQ(feed.events.back(), Event::error);
    // A frame that was begun but not finished must not be counted.
    EXPECT_EQ(conv.frameCount(), 0);
}

// ---- BMP files made by hand

void le(Bytes& b, std::uint32_t v, int n)
{
    // Lowest byte first: 0x1234 with n = 2 gives 0x34, 0x12. A negative height cast to unsigned
    // keeps its two's complement bits, as the header stores it.
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct BmpShape {
    int bpp, width, height; // height < 0: top-down
    std::vector<Bytes> rows; // as stored, first stored row first, unpadded
    std::vector<std::uint32_t> palette = {};
    std::vector<std::uint32_t> masks = {}; // bit fields
    std::uint32_t compression = 0;
};

Bytes bmp(const BmpShape& s)
{
    // BMP rows are padded to 4 bytes: three pixels of 4 bits are 12 bits and take 4 bytes, two
    // pixels of 24 bits are 48 bits and take 8.
    const std::size_t stride = (static_cast<std::size_t>(s.width) * s.bpp + 31) / 32 * 4;
    // The pixels start after the 14-byte file header, the 40-byte info header, the masks and the
    // palette. Four colours at 8 bits put them at 70.
    const std::size_t offset = 14 + 40 + s.masks.size() * 4 + s.palette.size() * 4;
    Bytes b = { 'B', 'M' };
    le(b, static_cast<std::uint32_t>(offset + stride * s.rows.size()), 4);
    le(b, 0, 4);
    le(b, static_cast<std::uint32_t>(offset), 4);
    le(b, 40, 4);
    le(b, static_cast<std::uint32_t>(s.width), 4);
    le(b, static_cast<std::uint32_t>(s.height), 4);
    le(b, 1, 2);
    le(b, static_cast<std::uint32_t>(s.bpp), 2);
    le(b, s.compression, 4);
    le(b, 0, 4);
    le(b, 0, 4);
    le(b, 0, 4);
    // The number of colours is written out, so a palette may be shorter than the depth allows.
    le(b, static_cast<std::uint32_t>(s.palette.size()), 4);
    le(b, 0, 4);
    for (std::uint32_t m : s.masks)
        le(b, m, 4);
    for (std::uint32_t c : s.palette)
        le(b, c, 4); // blue, green, red, 0
    for (const Bytes& r : s.rows) {
        Bytes row = r;
        // Fills the row up to the padded length with zeros; a row given too short is filled in the
        // same way.
        row.resize(stride, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

TEST(PegBmpConvert, EveryDepthAndRowOrder)
{
    const std::vector<std::uint32_t> pal = { 0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF };
    // The first case stores 0xA0, bits 101, before 0x40, bits 010; bottom-up order makes the
    // second the top row. A negative height keeps the stored order. At 4 bits the high half comes
    // first, so 0x12, 0x30 are the indices 1, 2, 3.
    const struct {
        const char* name;
        BmpShape shape;
        // Five-bit channels are stretched to the full range: 0x7C00 has red 31 and gives 0xFF0000.
        // Without fields the fourth byte of a 32-bit pixel, 0x99, is ignored; with fields the
        // masks decide, so 0x44332211 with red in the low byte reads 0x112233.
        std::vector<std::uint32_t> expect; // top row first
    } cases[] = {
        { "1 bit bottom-up", { 1, 3, 2, { { 0xA0 }, { 0x40 } }, { 0x000000, 0xFFFFFF } },
            { 0, 0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF } },
        { "4 bits", { 4, 3, 1, { { 0x12, 0x30 } }, pal }, { 0x00FF00, 0xFF0000, 0xFFFFFF } },
        { "8 bits top-down", { 8, 2, -2, { { 0, 1 }, { 2, 3 } }, pal }, { 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF } },
        { "16 bits 5-5-5", { 16, 2, 1, { { 0x00, 0x7C, 0x1F, 0x00 } } }, { 0xFF0000, 0x0000FF } },
        { "16 bits 5-6-5 fields", { 16, 1, 1, { { 0xE0, 0x07 } }, {}, { 0xF800, 0x07E0, 0x001F }, 3 }, { 0x00FF00 } },
        { "24 bits", { 24, 2, 1, { { 0x30, 0x20, 0x10, 0xFF, 0x00, 0x00 } } }, { 0x102030, 0x0000FF } },
        { "32 bits", { 32, 1, 1, { { 0x56, 0x34, 0x12, 0x99 } } }, { 0x123456 } },
        { "32 bits fields", { 32, 1, 1, { { 0x11, 0x22, 0x33, 0x44 } }, {}, { 0x000000FF, 0x0000FF00, 0x00FF0000 }, 3 },
            { 0x112233 } },
    };
    for (const auto& c : cases) {
        Feed feed { bmp(c.shape), 9 };
        PegBmpConvert conv;
        // With an input size of 4 even the 40-byte header arrives in many parts.
        feed.attach(conv, 4);
        ASSERT_EQ(conv.readImage(1), 1) << c.name << ": " << conv.errorText();
        const PegBitmap* b = conv.bitmap(0);
        ASSERT_NE(b, nullptr) << c.name;
        for (std::size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_EQ(px(b, static_cast<int>(i % b->width), static_cast<int>(i / b->width)), c.expect[i])
                << c.name << " pixel " << i;
    }
}

TEST(PegBmpConvert, CompressedShortAndOddFilesAreErrors)
{
    // Only the header's compression field changes; the row stays plain, because the converter is
    // expected to refuse on the header.
    BmpShape rle { 8, 2, 1, { { 0, 1 } }, { 0, 0 } };
    rle.compression = 1;
    // The header promises four rows of 12 bytes, but one is stored, so the input ends after 12 of
    // 48.
    BmpShape shortFile { 24, 4, 4, { { 1, 2, 3 } } };
    Bytes badSignature = bmp(BmpShape { 24, 1, 1, { { 1, 2, 3 } } });
    badSignature[0] = 'X';
    const struct {
        const char* name;
        Bytes bytes;
        // A part of the expected message, which shows that the file failed for the intended reason
        // and not for another.
        const char* says;
    } cases[] = {
        { "run-length", bmp(rle), "run-length" },
        { "short", bmp(shortFile), "ends" },
        { "signature", badSignature, "signature" },
        { "empty", {}, "ends" },
    };
    for (const auto& c : cases) {
        Feed feed { c.bytes };
        PegBmpConvert conv;
        feed.attach(conv);
        EXPECT_EQ(conv.readImage(1), 0) << c.name;
        EXPECT_EQ(feed.events, std::vector<Event> { Event::error }) << c.name;
        EXPECT_NE(conv.errorText().find(c.says), std::string::npos) << c.name << ": " << conv.errorText();
    }
}

TEST_F(Oversized, BmpHeader)
{
    PegBmpConvert conv;
    // The negative height means top-down, so the limit has to apply to its magnitude. No rows are
    // stored, as the header alone must decide.
    expectRefused(conv, bmp(BmpShape { 24, 65535, -65535, {} }), "65535 x 65535");
}

// ---- PNG files

TEST(PngFile, WritesRgbAndReadsItBack)
{
    // The process id keeps test runs that happen at the same time from using one file.
    const auto path = std::filesystem::temp_directory_path() / ("zel_png_" + std::to_string(::getpid()) + ".png");
    // Two rows of three pixels, four words apart.
    const std::uint32_t pixels[]
        = { 0xFF102030, 0x00FFFFFF, 0x80000000, 0xDEAD, 0x00010203, 0x00C0FFEE, 0x7F7F7F7F, 0xBEEF };
    // The bytes 0xE9 are Latin-1 and not valid UTF-8, so the comment returns equal only if the
    // text passes through unconverted.
    const platform::gui::PngText text = { { "Font digest", "9cc0fb" }, { "Comment", "\xE9t\xE9" } };
    ASSERT_TRUE(platform::gui::writePng(path.string(), pixels, 3, 2, 4, text));
    const auto back = platform::gui::readPng(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, text);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // The file holds no alpha, so the top bytes are gone: 0x80000000 comes back as 0, opaque
    // black.
    EXPECT_EQ(
        back->pixels, (std::vector<std::uint32_t> { 0x102030, 0xFFFFFF, 0x000000, 0x010203, 0xC0FFEE, 0x7F7F7F }));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    // What the converter makes of the same file.
    Feed feed;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // fgetc returns an int, so that a data byte 0xFF stays distinct from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;)
            feed.bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    PegPngConvert conv;
    feed.attach(conv);
    ASSERT_EQ(conv.readImage(1), 1);
    // Column 1 of row 1 is 0xC0FFEE; a writer that ignored the stride would have put another word
    // there.
    EXPECT_EQ(px(conv.bitmap(0), 1, 1), 0xC0FFEEu);
    std::filesystem::remove(path);
    EXPECT_FALSE(platform::gui::readPng(path.string()));
    // The temporary file cannot be opened in a directory that does not exist, so the write fails
    // before libpng is involved.
    EXPECT_FALSE(platform::gui::writePng((path.parent_path() / "no_such_dir" / "x.png").string(), pixels, 3, 2, 4));
}

} // namespace
