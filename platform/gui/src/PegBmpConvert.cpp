/*
 * Decodes an uncompressed or bit-field BMP into one 32-bit bitmap. decode buffers the input in
 * growing steps, first the headers, then masks or palette, then all the pixels, and checks each
 * part before it reads on. Nothing is consumed until the picture is converted, so every offset
 * counts from the start of the file. The finished bitmap goes to the base class as a single frame,
 * and the image is ended at once.
 */
#include <bit>
#include <cstring>
#include <string>

#include "peg/PegBitmap.h"
#include "peg/PegImageConvert.h"

namespace {

constexpr std::size_t fileHeader = 14;
constexpr std::size_t largestInfo = 124;
// The palette and masks lie between the headers and the pixels; a file
// that puts its pixels farther away is not taken.
constexpr std::size_t farthestPixels = fileHeader + largestInfo + 12 + 256 * 4 + 65536;

std::uint32_t u16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One channel of a bit-field pixel scaled to 8 bits.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Field(std::uint32_t m = 0)
        : mask(m)
    {
        // An empty mask leaves max at 0, which makes the channel read as 0 and avoids a division
        // by zero.
        if (!m)
            return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    // A 5-bit channel has a max of 31, so 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    std::uint32_t operator()(std::uint32_t v) const { return max ? ((v & mask) >> shift) * 255 / max : 0; }
};

} // namespace

PegBmpConvert::PegBmpConvert() = default;
PegBmpConvert::~PegBmpConvert() = default;

bool PegBmpConvert::decode()
{
    // Whole headers first, then the pixels; the file stays in the input.
    const auto have = [&](std::size_t n) {
        // needData can move the buffered input, so any pointer from pending() must be fetched
        // again after a call of this helper.
        while (pendingSize() < n) {
            if (!needData())
                return false;
        }
        return true;
    };
    // Four bytes beyond the file header hold the size of the info header, which decides how much
    // to ask for next.
    if (!have(fileHeader + 4))
        return fail("BMP: the file ends inside its header");
    const std::uint8_t* p = pending();
    if (p[0] != 'B' || p[1] != 'M')
        return fail("BMP: no BMP signature");
    const std::uint32_t pixelOffset = u32(p + 10);
    const std::uint32_t infoSize = u32(p + 14);
    if (infoSize != 12 && (infoSize < 40 || infoSize > largestInfo))
        return fail("BMP: unknown header size");
    if (!have(fileHeader + infoSize))
        return fail("BMP: the file ends inside its header");
    p = pending();
    const std::uint8_t* h = p + fileHeader;
    long long width, height;
    int bpp;
    std::uint32_t compression = 0, colorsUsed = 0;
    // The 12-byte header stores its sides in 16 bits and has no compression or colour count, so
    // those two stay 0.
    if (infoSize == 12) {
        width = static_cast<std::int16_t>(u16(h + 4));
        height = static_cast<std::int16_t>(u16(h + 6));
        bpp = static_cast<int>(u16(h + 10));
    } else {
        width = static_cast<std::int32_t>(u32(h + 4));
        height = static_cast<std::int32_t>(u32(h + 8));
        bpp = static_cast<int>(u16(h + 14));
        compression = u32(h + 16);
        colorsUsed = u32(h + 32);
    }
    // A negative height marks rows stored from the top down. The sides are held as long long, so
    // even the lowest 32-bit value can be negated.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (compression == 1 || compression == 2)
        return fail("BMP: run-length compressed files are not supported");
    if (compression != 0 && compression != 3)
        return fail("BMP: unknown compression " + std::to_string(compression));
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail("BMP: " + std::to_string(bpp) + " bits a pixel are not supported");
    if (compression == 3 && bpp != 16 && bpp != 32)
        return fail("BMP: bit fields need 16 or 32 bits a pixel");
    // Sides of zero and negative widths are refused here as well, so the size arithmetic below
    // works on positive numbers.
    if (!PegBitmap::fits(width, height))
        return fail(
            "BMP: a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");

    Field red(bpp == 16 ? 0x7C00 : 0xFF0000), green(bpp == 16 ? 0x03E0 : 0xFF00), blue(bpp == 16 ? 0x1F : 0xFF);
    std::size_t after = fileHeader + infoSize;
    if (compression == 3) {
        // Headers of 52 bytes or more contain the three masks at offset 40; with shorter ones the
        // masks follow the header as 12 extra bytes.
        if (infoSize < 52 && !have(after + 12))
            return fail("BMP: the file ends inside its bit fields");
        p = pending();
        h = p + fileHeader;
        const std::uint8_t* m = infoSize >= 52 ? h + 40 : p + after;
        if (infoSize < 52)
            after += 12;
        red = Field(u32(m));
        green = Field(u32(m + 4));
        blue = Field(u32(m + 8));
    }
    std::uint32_t palette[256] = {};
    if (bpp <= 8) {
        const std::size_t entry = infoSize == 12 ? 3 : 4;
        // A colour count of 0, or one too large for the depth, means a full table: 4 bits a pixel
        // give 16 entries. Entries the file does not supply stay 0, so a pixel with a higher index
        // still reads a defined colour.
        const std::size_t count
            = std::min<std::size_t>(colorsUsed && colorsUsed < (1u << bpp) ? colorsUsed : 1u << bpp, 256);
        if (!have(after + count * entry))
            return fail("BMP: the file ends inside its palette");
        p = pending();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = p + after + i * entry;
            // The file stores blue, green, red in that order. The 12-byte header goes with 3-byte
            // entries, the others have a fourth byte that is skipped.
            palette[i] = (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
        }
    }
    if (pixelOffset < fileHeader + infoSize || pixelOffset > farthestPixels)
        return fail("BMP: bad pixel offset");
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits need 9 bytes and take (72 +
    // 31) / 32 * 4 = 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    if (!have(pixelOffset + stride * static_cast<std::size_t>(height)))
        return fail("BMP: the file ends inside its pixels");
    p = pending();

    PegBitmap* b = PegBitmap::create(32, static_cast<int>(width), static_cast<int>(height));
    if (!b)
        return fail("BMP: no memory for the picture");
    for (long long y = 0; y < height; ++y) {
        // Without a negative height the last stored row is the top of the picture, so for 10 rows
        // y 0 reads stored row 9.
        const std::uint8_t* src = p + pixelOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* dst = b->row32(static_cast<int>(y));
        for (long long x = 0; x < width; ++x) {
            std::uint32_t c;
            switch (bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit: x 0 shifts by 7 and x 7 by 0.
                c = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                c = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                c = palette[src[x]];
                break;
            case 16: {
                const std::uint32_t v = u16(src + 2 * x);
                c = (red(v) << 16) | (green(v) << 8) | blue(v);
                break;
            }
            case 24:
                c = (static_cast<std::uint32_t>(src[3 * x + 2]) << 16)
                    | (static_cast<std::uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
                break;
            default: {
                const std::uint32_t v = u32(src + 4 * x);
                c = (red(v) << 16) | (green(v) << 8) | blue(v);
                break;
            }
            }
            dst[x] = c;
        }
    }
    // Bytes after the pixels are dropped too; p must not be used once more input has been
    // requested.
    consume(pendingSize());
    addFrame(b, FrameInfo {});
    return endImage();
}
