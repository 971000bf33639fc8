/*
 * Draws pictures into memory and packs them as thumbnail parameters. COffscreenPanel prepares a
 * filled bitmap and opens a drawing pass on it; finish closes the pass, and thumbnailOf encodes
 * the bitmap into a parameter. That last step must come while the panel object exists, because its
 * destructor destroys the bitmap.
 */
#include "ui/uici/uicioffscreen.h"

#include "frame/bti/cbytearray.h"
#include "io/iopi/iiopointmgr.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <cstring>

namespace UICI {

IOPI::IOffscreenScreen* createOffscreenScreen(const IOPI::SScreenRect& rect)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    if (registry == nullptr || !registry->hasIOPoint("ioGraphicScreen"))
        return nullptr;
    IOPI::IGraphicScreen* screen = IOPI::asGraphicScreen(registry->getIOPoint("ioGraphicScreen"));
    return screen != nullptr ? screen->createOffscreenScreen(rect) : nullptr;
}

COffscreenPanel::COffscreenPanel(std::int32_t width, std::int32_t height, std::uint16_t style, std::uint32_t fill)
    : panel(0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), std::uint16_t(0), style)
{
    // The corners are inclusive: a width of 100 ends at x = 99.
    const PegRect r(0, 0, width - 1, height - 1);
    panel.setOuterRect(r);
    panel.setClientRect(r);
    panel.setClipRect(r);
    mScreen = PegThing::screen();
    if (mScreen == nullptr || width <= 0 || height <= 0)
        return;
    bitmap = mScreen->createBitmap(width, height, false);
    // The fill below writes 32-bit rows, so a bitmap of another depth is given back. A null bitmap
    // then also tells finish that no pass was begun.
    if (bitmap == nullptr || bitmap->bitsPerPixel != 32) {
        destroyBitmap();
        return;
    }
    for (int y = 0; y < height; ++y)
        std::fill_n(bitmap->row32(y), width, fill);
    mScreen->beginDraw(&panel, bitmap);
}

COffscreenPanel::~COffscreenPanel()
{
    // The pass must end before the bitmap it draws into is destroyed.
    finish();
    destroyBitmap();
}

void COffscreenPanel::finish()
{
    if (mFinished)
        return;
    // Makes a second call do nothing, so an explicit finish followed by the destructor ends the
    // pass once.
    mFinished = true;
    if (bitmap != nullptr)
        mScreen->endDraw();
}

void COffscreenPanel::destroyBitmap()
{
    if (bitmap != nullptr && mScreen != nullptr)
        mScreen->destroyBitmap(bitmap);
    bitmap = nullptr;
}

PARI::CParameterPtr thumbnailOf(const PegBitmap* bitmap, bool asBmp)
{
    if (bitmap == nullptr)
        return PARI::CParameterPtr();
    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> stream(asBmp ? UIF::CUIFStreamedBitmapProvider::toBmpStream(bitmap, length)
                                                 : UIF::CUIFStreamedBitmapProvider::toPegStream(bitmap, length));
    if (!stream || length == 0)
        return PARI::CParameterPtr();
    auto* bytes = new BTI::CByteArray(length);
    // The encoded stream is freed on return, so the parameter gets its own copy.
    std::memcpy(bytes->getData(), stream.get(), length);
    return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THUMBNAIL, new PARI::CVariant(bytes)));
}

} // namespace UICI
