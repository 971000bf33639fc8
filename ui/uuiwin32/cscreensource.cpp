/*
 * Keeps the shown screen and the screen object's area behind one lock, so that the UI thread can
 * change them while other threads ask for the origin or a picture. Both queries answer false,
 * leaving their output alone, while the screen or the area is unknown.
 */
#include "ui/uuiwin32/cscreensource.h"

#include "frame/bti/cscopedlock.h"
#include "peg/L32Screen.h"
#include "peg/PegBitmap.h"

#include <algorithm>
#include <cstring>

namespace UUIWin32 {

void CScreenSource::attach(L32Screen* screen, std::optional<PegRect> area)
{
    BTI::CScopedLock guard(mLock);
    mScreen = screen;
    mArea = area;
}

void CScreenSource::detach()
{
    BTI::CScopedLock guard(mLock);
    mScreen = nullptr;
    mArea.reset();
}

void CScreenSource::setScreenObject(std::optional<PegRect> area)
{
    BTI::CScopedLock guard(mLock);
    mArea = area;
}

bool CScreenSource::getScreenOrigin(std::int16_t& left, std::int16_t& top)
{
    BTI::CScopedLock guard(mLock);
    if (mScreen == nullptr || !mArea)
        return false;
    left = static_cast<std::int16_t>(mArea->left);
    top = static_cast<std::int16_t>(mArea->top);
    return true;
}

bool CScreenSource::capture(PDCI::CScreenCapture& capture)
{
    // Held during the whole copy, so detach has to wait and cannot drop the screen in the middle
    // of a capture.
    BTI::CScopedLock guard(mLock);
    if (mScreen == nullptr || !mArea)
        return false;
    // The kit copies the shown frame under its own lock, so a pass may run.
    PegBitmap* bitmap = mScreen->capture(*mArea);
    if (bitmap == nullptr)
        return false;
    capture.flags = bitmap->flags;
    capture.bitsPerPixel = bitmap->bitsPerPixel;
    capture.width = bitmap->width;
    capture.height = bitmap->height;
    capture.transparentColour = bitmap->transparentColor;
    // Bits rounded up to whole bytes: 200 x 100 at 32 bits is 640000 bits, which gives 80000
    // bytes.
    capture.pixels.resize((static_cast<std::size_t>(bitmap->width) * bitmap->height * bitmap->bitsPerPixel + 7) / 8);
    // 32-bit rows have no padding: the picture is one run of bytes.
    std::memcpy(capture.pixels.data(), bitmap->pixels, std::min(capture.pixels.size(), bitmap->byteCount()));
    capture.palette.clear();
    PegBitmap::destroy(bitmap);
    return true;
}

} // namespace UUIWin32
