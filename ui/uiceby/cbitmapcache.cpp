/*
 * Lends out off-screen bitmaps the size of a widget and keeps one of them for reuse between
 * paints. mFree tells whether the kept bitmap is lent: acquireBitmap clears the flag, and
 * releaseBitmap sets it when that same pointer comes back. A bitmap that isn't the kept one is
 * destroyed on release.
 */
#include "ui/uiceby/cbitmapcache.h"

#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"

#include <algorithm>

namespace UICEby {

namespace {

    void destroy(PegBitmap* bitmap)
    {
        if (bitmap == nullptr)
            return;
        if (PegScreen* screen = PegThing::screen())
            screen->destroyBitmap(bitmap);
        else
            PegBitmap::destroy(bitmap);
    }

} // namespace

CBitmapCache::~CBitmapCache() { destroy(mBitmap); }

CBitmapCache& CBitmapCache::getShared()
{
    static CBitmapCache cache;
    return cache;
}

PegBitmap* CBitmapCache::acquireBitmap(const PegThing& widget)
{
    const PegRect& rect = widget.outerRect();
    // The rectangle's edges are inclusive, hence the + 1: left 10 and right 29 give 20 columns.
    const int width = rect.right - rect.left + 1;
    const int height = rect.bottom - rect.top + 1;
    if (mBitmap != nullptr && mFree && mBitmap->width == width && mBitmap->height == height) {
        mFree = false;
        for (int y = 0; y < height; ++y)
            std::fill_n(mBitmap->row32(y), width, kClearColour);
        return mBitmap;
    }
    PegScreen* screen = PegThing::screen();
    PegBitmap* bitmap = screen != nullptr ? screen->createBitmap(width, height, false) : nullptr;
    // The old bitmap is destroyed after the new one exists, so a failed creation leaves the cache
    // as it was.
    if (bitmap != nullptr && mFree) {
        destroy(mBitmap);
        mBitmap = bitmap;
        mFree = false;
    }
    return bitmap;
}

void CBitmapCache::releaseBitmap(PegBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    if (bitmap == mBitmap)
        mFree = true;
    else
        destroy(bitmap);
}

} // namespace UICEby
