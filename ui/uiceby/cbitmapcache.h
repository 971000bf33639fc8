#pragma once

struct PegBitmap;
class PegThing;

namespace UICEby {

// One off-screen bitmap kept from one paint to the next. A request of the
// cached size while it is free hands it back cleared; any other request gets
// a new bitmap, which becomes the cached one when the slot is free. UI
// thread.
class CBitmapCache {
public:
    // The fill of a handed-back bitmap.
    static constexpr unsigned kClearColour = 0xFFFFFE;

    CBitmapCache() = default;
    ~CBitmapCache();
    CBitmapCache(const CBitmapCache&) = delete;
    CBitmapCache& operator=(const CBitmapCache&) = delete;

    // The one cache of the document's cached drawings.
    static CBitmapCache& getShared();

    // A bitmap of the widget's size, made by the screen; null without one.
    PegBitmap* acquireBitmap(const PegThing& widget);
    // The cached bitmap becomes free again; any other is deleted.
    void releaseBitmap(PegBitmap* bitmap);

    PegBitmap* getCachedBitmap() const { return mBitmap; }
    bool isFree() const { return mFree; }

private:
    PegBitmap* mBitmap = nullptr;
    bool mFree = true;
};

} // namespace UICEby
