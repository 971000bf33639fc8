#pragma once

// How the document paints its designs: its own picture for thumbnails and
// buttons, and the cached off-screen drawings of shrinking views. UI thread.

#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/iuicebydocumentdrawing.h"
#include "ui/uif/iuifbitmapprovider.h"

struct PegBitmap;

namespace UICEby {

// The picture of the selected design (the whole combination when none is
// selected), fitted into the widget it is drawn for.
class CUICEbyCombinedDesign::CDrawer : public UIF::IUIFBitmapProvider, public IUICEbyDocumentDrawing {
public:
    explicit CDrawer(CUICEbyCombinedDesign* document)
        : mDocument(document)
    {
    }
    PegBitmap* getBitmap() override { return nullptr; }
    void drawDirect(PegThing* thing) override;
    // The thumbnails' drawing: every layer in its thread colour.
    void drawStopLayers(UIF::CUIFWidget* widget, const CDesignViewMapping& mapping, UEPI::IDesign* design) override;

private:
    CUICEbyCombinedDesign* mDocument;
};

// One off-screen drawing of a widget's size and the mapping it was drawn
// with (shifted to the bitmap's origin); its bitmap goes back to the shared
// cache with it.
class CUICEbyCombinedDesign::CCachedDrawing {
public:
    CCachedDrawing(const PegThing& widget, const CDesignViewMapping& mapping);
    ~CCachedDrawing();
    CCachedDrawing(const CCachedDrawing&) = delete;
    CCachedDrawing& operator=(const CCachedDrawing&) = delete;

    PegBitmap* getBitmap() const { return mBitmap; }
    // The widget's mapping, unshifted.
    const CDesignViewMapping& getMapping() const { return mMapping; }
    const CDesignViewMapping& getBitmapMapping() const { return mBitmapMapping; }
    bool matches(const PegThing& widget, const CDesignViewMapping& mapping) const;

private:
    PegBitmap* mBitmap = nullptr;
    CDesignViewMapping mMapping;
    CDesignViewMapping mBitmapMapping;
};

namespace DesignDrawing {

    // The colour a thread is drawn in: very light threads are darkened by
    // 50 unless true colours are on, and what stays too light becomes
    // (210, 210, 230).
    std::uint32_t threadColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, bool trueColour);
    constexpr std::uint32_t kGrey = 0xC8C8C8;

} // namespace DesignDrawing

} // namespace UICEby
