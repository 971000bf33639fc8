/*
 * Makes and frees pixel buffers together with the bitmap that owns them. create takes memory from
 * the pool or the heap, zeroes it and records the source, and the destructor relies on that record
 * to give it back the same way. A palette copied in by ownPalette belongs to the bitmap too.
 */
#include "peg/PegBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "peg/PegBitmapPool.h"

bool PegBitmap::fits(long long w, long long h)
{
    // Four bytes a pixel are assumed whatever the real depth. The sides are checked first, so the
    // product is formed from positive, bounded values.
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide
        && static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) * 4u <= maxBytes;
}

std::size_t PegBitmap::rowBytes(int bitsPerPixel, int width)
{
    if (bitsPerPixel <= 0 || width <= 0)
        return 0;
    // Part bytes are rounded up and rows get no further padding: 9 pixels of 1 bit take (9 + 7) /
    // 8 = 2 bytes.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

PegBitmap* PegBitmap::create(int bitsPerPixel, int width, int height, Storage storage)
{
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || bitsPerPixel <= 0 || bitsPerPixel > 32)
        return nullptr;
    const std::size_t bytes = rowBytes(bitsPerPixel, width) * static_cast<std::size_t>(height);
    void* pixels
        = storage == Storage::pool ? PegBitmapPool::instance().allocate(bytes) : ::operator new(bytes, std::nothrow);
    if (!pixels)
        return nullptr;
    std::memset(pixels, 0, bytes);
    auto* b = new PegBitmap;
    b->bitsPerPixel = static_cast<std::uint8_t>(bitsPerPixel);
    b->width = static_cast<std::uint16_t>(width);
    b->height = static_cast<std::uint16_t>(height);
    b->pixels = static_cast<std::uint8_t*>(pixels);
    b->mStorage = storage;
    return b;
}

void PegBitmap::destroy(PegBitmap* bitmap) { delete bitmap; }

PegBitmap::~PegBitmap()
{
    if (pixels) {
        if (mStorage == Storage::pool) {
            PegBitmapPool::instance().release(pixels);
        } else {
            ::operator delete(pixels);
        }
    }
    delete[] mOwnedPalette;
}

void PegBitmap::ownPalette(const std::uint32_t* colors, int count)
{
    if (!mOwnedPalette)
        mOwnedPalette = new std::uint32_t[256];
    // All 256 entries are cleared first, so an index beyond count reads 0 and not a colour from an
    // earlier call.
    std::fill(mOwnedPalette, mOwnedPalette + 256, 0u);
    if (colors)
        std::copy(colors, colors + std::clamp(count, 0, 256), mOwnedPalette);
    palette = mOwnedPalette;
    flags |= flagPalette;
}
