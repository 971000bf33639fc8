#pragma once

#include <cstdint>

#include "peg/PegTypes.h"
#include "ui/uif/iuifreferencecounted.h"

class PegThing;
struct PegBitmap;

namespace UIF {

class CUIFAlignment;
class IUIFBitmapCB;

// The source of a picture a widget shows: one decoded bitmap of the GUI kit,
// or drawing calls of its own. Its pairs in the bitmap-callback registry go
// with it.
class IUIFBitmapProvider : public IUIFReferenceCounted {
public:
    ~IUIFBitmapProvider() override;

    virtual bool isAnimated();
    // Places the picture inside clip by the alignment (placed receives where)
    // and draws it there: draw mode 0 plainly, 1 with the kit's effect 1, 2
    // with effect 3; mode 3 tiles it from clip's top left over the thing.
    // Without a picture, drawDirect.
    virtual void draw(
        PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip, PegRect& placed);
    // For providers that paint with drawing calls instead of a picture.
    virtual void drawDirect(PegThing* thing);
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
