#pragma once

#include <cstddef>
#include <cstdint>

// The kit's bitmap record. Pixels are rows of bitsPerPixel bits from the
// top, each row rowBytes long (whole bytes; 1, 2 and 4 bits pack from the
// most significant bit). 32-bit pixels are words 0xTTRRGGBB with T a
// transparency, 24-bit pixels the bytes red, green, blue, 16-bit pixels
// 5-6-5 words, 8-bit pixels palette indexes.
struct PegBitmap {
    static constexpr std::uint8_t flagPlain = 0x02;
    static constexpr std::uint8_t flagTransparent = 0x10; // transparentColor is valid
    static constexpr std::uint8_t flagPalette = 0x80; // palette holds the bitmap's colours

    // The largest picture the kit takes from outside: each side at most
    // maxSide pixels, its 32-bit pixels at most maxBytes.
    static constexpr int maxSide = 4096;
    static constexpr std::size_t maxBytes = 16u * 1024u * 1024u;

    // Where the pixels come from: the bitmap pool, or the heap for bitmaps
    // made off the kit's thread (captures), which must not run the pool's hooks.
    enum class Storage : std::uint8_t { pool, heap };

    std::uint8_t flags = flagPlain;
    std::uint8_t bitsPerPixel = 32;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t transparentColor = 0;
    std::uint8_t* pixels = nullptr;
    const std::uint32_t* palette = nullptr; // 256 words 0x00RRGGBB; not owned unless set by ownPalette

    // Whether a picture of w x h may be made from outside data.
    static bool fits(long long w, long long h);
    static std::size_t rowBytes(int bitsPerPixel, int width);

    // A record with zeroed pixels (flags plain), or none when the size is 0,
    // over the limits of the record or no memory is left.
    static PegBitmap* create(int bitsPerPixel, int width, int height, Storage storage = Storage::pool);
    // Frees pixels, an owned palette and the record.
    static void destroy(PegBitmap* bitmap);

    std::size_t rowBytes() const { return rowBytes(bitsPerPixel, width); }
    std::size_t byteCount() const { return rowBytes() * height; }
    std::uint8_t* row(int y) const { return pixels + rowBytes() * static_cast<std::size_t>(y); }
    std::uint32_t* row32(int y) const { return reinterpret_cast<std::uint32_t*>(row(y)); }

    // Gives the bitmap its own copy of 256 palette words and sets flagPalette.
    void ownPalette(const std::uint32_t* colors, int count = 256);
    bool hasOwnPalette() const { return mOwnedPalette != nullptr; }

    PegBitmap() = default;
    PegBitmap(const PegBitmap&) = delete;
    PegBitmap& operator=(const PegBitmap&) = delete;

private:
    ~PegBitmap();
    std::uint32_t* mOwnedPalette = nullptr;
    Storage mStorage = Storage::pool;
};
