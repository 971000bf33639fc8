#pragma once

#include "io/iopi/igraphicscreen.h"
#include "parameters/pari/cparameter.h"
#include "ui/uif/cuifpanel.h"

#include <cstdint>
#include <memory>

class PegBitmap;
class PegScreen;

namespace UICI {

// An off-screen screen of the rectangle from the IO point
// "ioGraphicScreen", owned by the caller; none without the registry or the
// point.
IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect& rect);

// A panel over a new 32-bit bitmap filled with one colour, for pictures
// drawn away from the screen (thumbnails), on the kit's current screen;
// the drawing pass into it lasts until finish or the end of this. Without
// a screen the bitmap is none.
class COffscreenPanel {
public:
    COffscreenPanel(std::int32_t width, std::int32_t height, std::uint16_t style, std::uint32_t fill);
    ~COffscreenPanel();
    COffscreenPanel(const COffscreenPanel&) = delete;
    COffscreenPanel& operator=(const COffscreenPanel&) = delete;

    void finish();

    UIF::CUIFPanel panel;
    PegBitmap* bitmap = nullptr;

private:
    void destroyBitmap();

    PegScreen* mScreen = nullptr;
    bool mFinished = false;
};

// A ZEL_THUMBNAIL of the bitmap, as a BMP file image or in the kit's raw
// form; none without a bitmap.
PARI::CParameterPtr thumbnailOf(const PegBitmap* bitmap, bool asBmp = true);

} // namespace UICI
