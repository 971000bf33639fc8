/*
 * Draws a swatch without a size on a screen whose pixels can be read back, checks its corners
 * against the background, then enlarges the thing and draws again to see that the first computed
 * size is kept.
 */
#include "ui/uif/cuifcolorbitmapprovider.h"

#include <gtest/gtest.h>

#include "peg/L32Screen.h"
#include "ui/testing/cuifkitfixture.h"

namespace UIF {
namespace {

    class UIFColorBitmapProvider : public test::CUIFKitFixtureOn<L32Screen> {};

    TEST_F(UIFColorBitmapProvider, ASizeOfNothingTakesTheClientAreaLessSixPixels)
    {
        // With inclusive edges the thing is 100 by 40 pixels, which leaves 94 by 34 for the
        // swatch.
        auto* thing = new PegThing(PegRect(10, 10, 109, 49));
        root->addChild(thing, false);
        CUIFColorBitmapProvider provider(CUIFColor(0x00FF00u), CUIFColor(0x0000FFu), CUIFAlignment(1, 0, 1, 0, false));
        screen->invalidate(root->clipRect());
        screen->beginDraw(root);
        // A white ground makes the pixels just outside the swatch tell a box that is too large.
        screen->rectangle(root->clipRect(), PegColor(0xFFFFFF, 0xFFFFFF, PegColor::fill), 0);
        provider.drawDirect(thing);
        screen->endDraw();
        EXPECT_EQ(provider.getWidth(), 94);
        EXPECT_EQ(provider.getHeight(), 34);
        // Centred: 94 x 34 from (13, 13).
        EXPECT_EQ(screen->getPixel(13, 13) & 0xFFFFFFu, 0x00FF00u);
        // The last pixel inside: 13 + 94 - 1 = 106 and 13 + 34 - 1 = 46.
        EXPECT_EQ(screen->getPixel(106, 46) & 0xFFFFFFu, 0x00FF00u);
        EXPECT_EQ(screen->getPixel(12, 13) & 0xFFFFFFu, 0xFFFFFFu) << "just outside stays background";
        EXPECT_EQ(screen->getPixel(107, 46) & 0xFFFFFFu, 0xFFFFFFu);
        // The thing is now 200 by 90, so a size computed afresh would be 194 by 84.
        thing->resize(PegRect(10, 10, 209, 99));
        screen->invalidate(root->clipRect());
        screen->beginDraw(root);
        provider.drawDirect(thing);
        screen->endDraw();
        EXPECT_EQ(provider.getWidth(), 94) << "the size stays set";
    }

} // namespace
} // namespace UIF
