#include "ui/uif/iuifbitmapprovider.h"

#include "peg/PegBitmap.h"
#include "peg/PegScreen.h"
#include "peg/PegThing.h"
#include "ui/uif/cuifalignment.h"
#include "ui/uif/cuifbitmapcbregistry.h"

namespace UIF {

namespace {

    // The kit's bitmap effect of a draw mode.
    int effectOf(std::int32_t drawMode)
    {
        switch (drawMode) {
        case 1:
            return 1;
        case 2:
            return 3;
        default:
            return 0;
        }
    }

} // namespace

IUIFBitmapProvider::~IUIFBitmapProvider() { CUIFBitmapCBRegistry::providerGone(this); }

bool IUIFBitmapProvider::isAnimated() { return false; }

void IUIFBitmapProvider::draw(
    PegThing* thing, const CUIFAlignment& alignment, std::int32_t drawMode, const PegRect& clip, PegRect& placed)
{
    PegBitmap* bitmap = getBitmap();
    if (bitmap == nullptr) {
        drawDirect(thing);
        return;
    }
    placed = alignment.place(clip, bitmap->width, bitmap->height);
    PegScreen* screen = PegThing::screen();
    if (screen == nullptr || thing == nullptr)
        return;
    if (drawMode != 3) {
        screen->bitmap(PegPoint { placed.left, placed.top }, bitmap, effectOf(drawMode));
        return;
    }
    if (bitmap->width == 0 || bitmap->height == 0)
        return;
    const PegRect& area = thing->outerRect();
    for (int y = clip.top; y <= area.bottom; y += bitmap->height) {
        for (int x = clip.left; x <= area.right; x += bitmap->width)
            screen->bitmap(PegPoint { x, y }, bitmap, 0);
    }
}

void IUIFBitmapProvider::drawDirect(PegThing*) {}

bool IUIFBitmapProvider::freeMemory() { return false; }

void IUIFBitmapProvider::startAnimation(IUIFBitmapCB*) {}

void IUIFBitmapProvider::togglePlayPause(IUIFBitmapCB*) {}

bool IUIFBitmapProvider::onDrag(IUIFBitmapCB*, std::int32_t, std::int32_t) { return false; }

} // namespace UIF
