#pragma once

#include <cstdint>

#include "ui/uif/iuifreferencecounted.h"

struct PegBitmap;

namespace UIF {

class IUIFBitmapCB;

// The source of a picture a widget shows: one decoded bitmap of the GUI kit,
// or drawing calls of its own. Its pairs in the bitmap-callback registry go
// with it.
class IUIFBitmapProvider : public IUIFReferenceCounted {
public:
    ~IUIFBitmapProvider() override;

    virtual bool isAnimated();
    // Frees the decoded picture; whether one was freed.
    virtual bool freeMemory();
    // The decoded picture, or none.
    virtual PegBitmap* getBitmap() = 0;
    virtual void startAnimation(IUIFBitmapCB* callback);
    virtual void togglePlayPause(IUIFBitmapCB* callback);
    // Whether the provider took the drag.
    virtual bool onDrag(IUIFBitmapCB* callback, std::int32_t flag, std::int32_t distance);
};

} // namespace UIF
