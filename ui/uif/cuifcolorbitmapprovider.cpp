/*
 * Fills a rectangle straight on the screen, with no bitmap involved. drawDirect settles the size
 * if none is set, lets the alignment place the box in the client area and paints it; a size worked
 * out this way is stored and serves later draws too.
 */
#include "ui/uif/cuifcolorbitmapprovider.h"

#include "peg/PegScreen.h"
#include "peg/PegThing.h"

namespace UIF {

CUIFColorBitmapProvider::CUIFColorBitmapProvider(
    const CUIFColor& first, const CUIFColor& second, const CUIFAlignment& alignment)
    : mAlignment(alignment)
    , mFirst(first)
    , mSecond(second)
{
}

void CUIFColorBitmapProvider::setSize(std::int16_t width, std::int16_t height)
{
    mWidth = width;
    mHeight = height;
}

void CUIFColorBitmapProvider::drawDirect(PegThing* thing)
{
    PegScreen* screen = PegThing::screen();
    if (thing == nullptr || screen == nullptr)
        return;
    const PegRect& client = thing->clientRect();
    // One side below 1 replaces both. The edges are inclusive, so 10 to 109 is 100 pixels wide and
    // 109 - 10 - 5 gives 94.
    if (mWidth < 1 || mHeight < 1) {
        mWidth = static_cast<std::int16_t>(client.right - client.left - 5);
        mHeight = static_cast<std::int16_t>(client.bottom - client.top - 5);
    }
    const PegRect box = mAlignment.place(client, mWidth, mHeight);
    // The first colour goes in as PegColor's second argument, the one a fill paints with.
    screen->rectangle(box, PegColor(mSecond.getWord(), mFirst.getWord(), PegColor::fill), 0);
}

} // namespace UIF
