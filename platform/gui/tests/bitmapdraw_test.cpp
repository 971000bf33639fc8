/*
 * Draws bitmaps of several depths through L32Screen and reads single pixels back to check the
 * result. Each test clears the screen to white, runs one pass through the fixture's draw() and
 * compares pixels with hand-computed values. The bitmaps are held in BitmapPtr, so they return to
 * PegBitmap::destroy when a test ends. A pixel's top byte is the background's share, so 0 covers
 * fully.
 */
#include <cstring>

#include "drawsupport.h"

namespace drawtest {
namespace {

    BitmapPtr make(int bpp, int w, int h) { return BitmapPtr(PegBitmap::create(bpp, w, h)); }

    TEST_F(DrawTest, CreatedBitmapsStartTransparentOrBlack)
    {
        BitmapPtr t(screen->createBitmap(3, 2, true));
        BitmapPtr p(screen->createBitmap(3, 2, false));
        ASSERT_TRUE(t && p);
        // The two flag values differ only in bit 0x10, which the transparent kind carries.
        EXPECT_EQ(t->flags, 0x12);
        EXPECT_EQ(p->flags, 0x02);
        for (const PegBitmap* b : { t.get(), p.get() }) {
            EXPECT_EQ(b->bitsPerPixel, 32);
            EXPECT_EQ(b->transparentColor, 0xFFFFFEu);
        }
        // Column 2 of row 1 is the last pixel of a 3 x 2 bitmap, so the fill is seen to reach the
        // end.
        EXPECT_EQ(t->row32(1)[2], 0xFFFFFEu);
        EXPECT_EQ(p->row32(1)[2], 0u);
        EXPECT_EQ(screen->createBitmap(0, 5, true), nullptr);
        EXPECT_EQ(screen->createBitmap(5, 0, false), nullptr);
        // A transparent created bitmap drawn on the screen leaves it as it was.
        clear();
        draw([&](L32Screen& s) { s.bitmap(PegPoint { 1, 1 }, t.get()); });
        EXPECT_EQ(pixelsOf(white).size(), static_cast<std::size_t>(W * H));
    }

    TEST_F(DrawTest, EachDepthDrawsItsOwnWay)
    {
        clear();
        BitmapPtr b8 = make(8, 3, 1);
        // An 8-bit bitmap without a palette of its own is looked up in the screen's fixed palette.
        b8->pixels[0] = 0xE0; // the screen palette's red
        b8->pixels[1] = 7; // transparent below
        b8->pixels[2] = 3;
        b8->flags |= PegBitmap::flagTransparent;
        b8->transparentColor = 7;
        BitmapPtr own = make(8, 2, 1);
        own->pixels[0] = 1;
        own->pixels[1] = 0;
        // The pixels are 1 then 0, so the colours must come out in reverse order, which also tells
        // this table from the screen's.
        const std::uint32_t colours[] = { 0x112233, 0x445566 };
        own->ownPalette(colours, 2);
        BitmapPtr b16 = make(16, 1, 1);
        // Five red bits, all set: 31 shifted up by 3 is 0xF8, so the screen is expected to show
        // 0xF80000 and not 0xFF0000.
        const std::uint16_t v = 0xF800;
        std::memcpy(b16->pixels, &v, 2);
        BitmapPtr b24 = make(24, 2, 1);
        const std::uint8_t rgb[] = { 0x10, 0x20, 0x30, 0xAA, 0xBB, 0xCC };
        // The bytes run red, green, blue; the second pixel equals the transparent colour and must
        // leave white.
        std::memcpy(b24->pixels, rgb, 6);
        b24->flags |= PegBitmap::flagTransparent;
        b24->transparentColor = 0xAABBCC;
        BitmapPtr b32 = make(32, 3, 1);
        b32->row32(0)[0] = 0x00123456;
        // A top byte of 0x80 keeps 128/255 of the white below, and black adds nothing, which gives
        // 0x80 in each channel.
        b32->row32(0)[1] = 0x80000000; // black at half over white
        b32->row32(0)[2] = 0x00FFFFFE;
        b32->flags |= PegBitmap::flagTransparent;
        b32->transparentColor = 0xFFFFFE;
        BitmapPtr b4 = make(4, 2, 2);
        b4->pixels[0] = 0x12;
        // Each bitmap starts on a row of its own, so one result cannot cover another.
        draw([&](L32Screen& s) {
            s.bitmap(PegPoint { 0, 0 }, b8.get());
            s.bitmap(PegPoint { 0, 1 }, own.get());
            s.bitmap(PegPoint { 0, 2 }, b16.get());
            s.bitmap(PegPoint { 0, 3 }, b24.get());
            s.bitmap(PegPoint { 0, 4 }, b32.get());
            s.bitmap(PegPoint { 0, 5 }, b4.get());
        });
        EXPECT_EQ(at(0, 0), 0xFF0000u);
        EXPECT_EQ(at(1, 0), white);
        EXPECT_EQ(at(2, 0), L32Screen::fixedPalette()[3]);
        EXPECT_EQ(at(0, 1), 0x445566u);
        EXPECT_EQ(at(1, 1), 0x112233u);
        EXPECT_EQ(at(0, 2), 0xF80000u);
        EXPECT_EQ(at(0, 3), 0x102030u);
        EXPECT_EQ(at(1, 3), white);
        EXPECT_EQ(at(0, 4), 0x123456u);
        EXPECT_EQ(at(1, 4), 0x808080u);
        EXPECT_EQ(at(2, 4), white);
        EXPECT_EQ(at(0, 5), white); // 4 bits a pixel: nothing
    }

    TEST_F(DrawTest, BitmapsHangingOverAnEdgeAreCut)
    {
        clear();
        BitmapPtr b(screen->createBitmap(10, 10, false));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                b->row32(y)[x] = red;
        draw([&](L32Screen& s) {
            s.bitmap(PegPoint { -5, -5 }, b.get());
            s.bitmap(PegPoint { W - 3, H - 4 }, b.get());
            s.bitmap(PegPoint { -20, 5 }, b.get(), 1);
            s.bitmap(PegPoint { W + 1, 5 }, b.get(), 3);
        });
        // At (-5,-5) a 5 x 5 corner remains, 25 pixels; at (W-3,H-4) 3 x 4 remain, 12. The other
        // two lie wholly outside, one to the left and one to the right, and their effects must not
        // bring them in.
        EXPECT_EQ(pixelsOf(red).size(), 25u + 12u);
        EXPECT_EQ(at(4, 4), red);
        EXPECT_EQ(at(5, 5), white);
    }

    TEST_F(DrawTest, GreyEffectAndSoftShadow)
    {
        clear();
        BitmapPtr b(screen->createBitmap(2, 2, false));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                b->row32(y)[x] = 0x001E3C5A; // 30, 60, 90
        draw([&](L32Screen& s) { s.bitmap(PegPoint { 0, 0 }, b.get(), 3); });
        // The mean is 60; 60 * 100 / 255 is 23 in whole numbers, and 23 + 140 is 163.
        const std::uint32_t g = (30 + 60 + 90) / 3 * 100 / 255 + 140; // 163
        EXPECT_EQ(at(1, 1), (g << 16) | (g << 8) | g);
        EXPECT_EQ(at(2, 2), white);

        clear();
        draw([&](L32Screen& s) { s.bitmap(PegPoint { 5, 5 }, b.get(), 1); });
        EXPECT_EQ(at(5, 5), 0x1E3C5Au);
        EXPECT_EQ(at(6, 6), 0x1E3C5Au);
        // Below and right of the picture the two copies darken the background,
        // the one 2 pixels off alone at the far corner.
        const std::uint32_t far = L32Screen::mix(white, 0xC0000000);
        EXPECT_EQ(at(8, 8), far);
        // The nested mix fixes the order: the farther copy darkens the background first, then the
        // nearer one.
        EXPECT_EQ(at(7, 7), L32Screen::mix(far, 0x90000000));
        EXPECT_EQ(at(4, 4), white);
        // Column 8 belongs to the farther copy, but that copy starts at row 7, so row 5 keeps the
        // background.
        EXPECT_EQ(at(8, 5), white);
    }

} // namespace
} // namespace drawtest
