/*
 * Draws lines, shapes and whole passes on L32Screen objects and compares the resulting pixels with
 * values worked out by hand. Drawing happens between beginDraw and endDraw, and what a pass may
 * change is limited by the area invalidated beforehand. Pixels are read back through getPixel,
 * capture or copyShown, while PresentingScreen also records the rectangles handed to the display.
 * The later tests cover the brightness level and capturing from a second thread while passes run.
 */
#include <atomic>
#include <thread>

#include "drawsupport.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegSine.h"
#include "peg/PegThing.h"

namespace drawtest {
namespace {

    // Rectangle edges are inclusive, so 0 to 799 is 800 pixels and 0 to 480 is 481. The centre is
    // half the size, truncated: 800 / 2 = 400 and 481 / 2 = 240.
    TEST(L32ScreenSetUp, SizesTablesAndPalette)
    {
        L32Screen window(PegRect(0, 0, 799, 480));
        EXPECT_EQ(window.width(), 800);
        EXPECT_EQ(window.height(), 481);
        EXPECT_EQ(window.rowWidth(), 800);
        EXPECT_EQ(window.center(), (PegPoint { 400, 240 }));
        EXPECT_TRUE(window.hasShownFrame());

        // Columns 10 to 18 make 9 pixels, but a row takes 12, while 800 stays 800: rows are padded
        // to a multiple of four. Code that steps from row to row must use rowWidth(), not width().
        // drawingRow() takes screen coordinates, so 19, just above the top edge 20, gives null.
        L32Screen odd(PegRect(10, 20, 18, 24), L32Screen::Frames::single);
        EXPECT_EQ(odd.width(), 9);
        EXPECT_EQ(odd.rowWidth(), 12);
        EXPECT_FALSE(odd.hasShownFrame());
        EXPECT_EQ(odd.drawingRow(19), nullptr);
        EXPECT_EQ(odd.drawingRow(21) - odd.drawingRow(20), 12);

        // blend(a, b) is a * b / 255, truncated: 100 * 200 / 255 = 78.4 gives 78. A factor of 255
        // leaves the other value unchanged.
        EXPECT_EQ(L32Screen::blend(255, 255), 255);
        EXPECT_EQ(L32Screen::blend(128, 255), 128);
        EXPECT_EQ(L32Screen::blend(100, 200), 78);
        EXPECT_EQ(L32Screen::blend(0, 77), 0);

        // The index is red * 32 + green * 4 + blue, with red and green from 0 to 7 and blue from 0
        // to 3. Entry 137 is red 4, green 2, blue 1. The levels are not evenly spaced: red 4 is
        // 0x99, where 4 * 255 / 7 would give 0x91.
        const auto& p = L32Screen::fixedPalette();
        EXPECT_EQ(p[0], 0x000000u);
        EXPECT_EQ(p[255], 0xFFFFFFu);
        EXPECT_EQ(p[4 * 32 + 2 * 4 + 1], 0x994444u);
        EXPECT_EQ(p[1 * 32 + 7 * 4 + 2], 0x22FFBBu);
        EXPECT_EQ(std::equal(p.begin(), p.end(), window.palette()), true);

        // Angles are whole degrees and results are scaled by 1024, so sin 30 is 512. Negative
        // angles and those past a full turn work too: 450 counts as 90.
        EXPECT_EQ(pegSin(30), 512);
        EXPECT_EQ(pegCos(0), 1024);
        EXPECT_EQ(pegSin(-90), -1024);
        EXPECT_EQ(pegCos(450), 0);
    }

    // The top byte of a colour, T, is the share the old pixel keeps; the new colour gets 255 - T.
    // T 0 therefore replaces the pixel and T 255 leaves it as it was. The top byte of the result
    // is 0.
    TEST(L32ScreenColour, TransparencyBlendsEachChannel)
    {
        // old, colour, result
        const std::uint32_t cases[][3] = {
            { white, 0x80000000, 0x808080 }, // black half over white: 255 * 128 / 255 + 0
            { white, 0x00123456, 0x123456 }, // T 0 writes the colour
            { 0x00102030, 0xFF405060, 0x102030 },
            { 0x00FF0000, 0x400000FF, 0x4000BF }, // red 255 * 64 / 255, blue 255 * 191 / 255
            { 0x00010101, 0x80FFFFFF, 0x7F7F7F }, // 1 * 128 / 255 + 255 * 127 / 255: each product truncated
        };
        for (const auto& c : cases)
            EXPECT_EQ(L32Screen::mix(c[0], c[1]), c[2]) << std::hex << c[0] << " " << c[1];
    }

    // A pass may change only what lies in both the thing and the invalid area. Here that is x 10
    // to 14 and y 5 to 14, although the rectangle asked for covers the whole screen. Pixel (9, 9)
    // is in the thing but not invalid, and (15, 14) is invalid but outside the thing.
    TEST_F(DrawTest, PassesClipToTheInvalidAreaAndTheThing)
    {
        clear();
        PegThing thing(PegRect(5, 5, 14, 14));
        screen->invalidate(PegRect(10, 0, 39, 29));
        screen->beginDraw(&thing);
        screen->rectangle(screen->screenRect(), PegColor(red, red, PegColor::fill), 0);
        screen->endDraw();
        EXPECT_EQ(at(9, 9), white);
        EXPECT_EQ(at(10, 5), red);
        EXPECT_EQ(at(14, 14), red);
        EXPECT_EQ(at(15, 14), white);
        // The invalid area is used up by the pass.
        screen->beginDraw(nullptr);
        // Nothing was invalidated since the last endDraw, so the clip is empty even though no
        // thing narrows it.
        screen->rectangle(screen->screenRect(), PegColor(blue, blue, PegColor::fill), 0);
        screen->endDraw();
        EXPECT_TRUE(pixelsOf(blue).empty());
    }

    // Passes nest. Drawing goes to a frame that capture does not see until the outermost endDraw,
    // so a half-finished screen is never shown between inner passes.
    TEST_F(DrawTest, OutermostEndShowsAndPresentsTheDirtyArea)
    {
        clear();
        // Only presentations made by the passes below are to be counted.
        screen->presented.clear();
        PegThing outer(PegRect(0, 0, 9, 9));
        PegThing inner(PegRect(20, 20, 24, 24));
        screen->invalidate(screen->screenRect());
        screen->beginDraw(&outer);
        screen->rectangle(outer.outerRect(), PegColor(red, red, PegColor::fill), 0);
        screen->beginDraw(&inner);
        screen->rectangle(inner.outerRect(), PegColor(blue, blue, PegColor::fill), 0);
        screen->endDraw();
        // Drawn but not shown yet.
        BitmapPtr before(screen->capture(PegRect(0, 0, 39, 29)));
        EXPECT_EQ(before->row32(0)[0], white);
        EXPECT_TRUE(screen->presented.empty());
        screen->endDraw();
        ASSERT_EQ(screen->presented.size(), 1u);
        // One rectangle encloses everything drawn: 0 to 9 and 20 to 24 join to 0 to 24. It is
        // smaller than the invalid area, which was the whole screen.
        EXPECT_EQ(screen->presented[0], PegRect(0, 0, 24, 24));
        BitmapPtr after(screen->capture(PegRect(0, 0, 39, 29)));
        EXPECT_EQ(after->row32(0)[0], red);
        EXPECT_EQ(after->row32(22)[22], blue);
        EXPECT_EQ(after->flags, PegBitmap::flagPlain);
        EXPECT_EQ(after->bitsPerPixel, 32);
    }

    // The line, the rectangle and the unmatched endDraw each report one assertion and return,
    // which makes the three.
    TEST_F(DrawTest, DrawingOutsideAPassIsReportedAndDrawsNothing)
    {
        clear();
        screen->line(0, 0, 10, 10, PegColor(red, red, 0));
        screen->rectangle(PegRect(0, 0, 5, 5), PegColor(red, red, PegColor::fill), 0);
        screen->endDraw();
        EXPECT_EQ(takeAssertions().size(), 3u);
        EXPECT_TRUE(pixelsOf(red).empty());
    }

    // A bitmap pass needs no invalid area: its clip is the bitmap itself, with (0, 0) at its top
    // left. The line from x -3 to 20 is cut to columns 0 to 7.
    TEST_F(DrawTest, BitmapPassDrawsInTheBitmapsOwnCoordinates)
    {
        clear();
        BitmapPtr b(screen->createBitmap(8, 6, false));
        screen->beginDraw(nullptr, b.get());
        screen->line(-3, 2, 20, 2, PegColor(red, red, 0));
        // The child lies far outside the 8 x 6 bitmap. If its rectangle still clipped, the blue
        // line would not appear at all.
        PegThing child(PegRect(100, 100, 120, 120));
        screen->beginDraw(&child); // a pass inside goes on drawing into the bitmap
        screen->line(0, 5, 7, 5, PegColor(blue, blue, 0));
        screen->endDraw();
        screen->endDraw();
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(b->row32(2)[x], red);
            EXPECT_EQ(b->row32(5)[x], blue);
        }
        EXPECT_EQ(b->row32(0)[0], 0u);
        // The screen stays white throughout, since neither pass was aimed at it.
        EXPECT_EQ(pixelsOf(white).size(), static_cast<std::size_t>(W * H));

        // A bitmap of this format cannot be drawn into. The begin, line and end together report
        // one assertion, not one each as calls outside a pass do. It is held by a plain pointer,
        // so it has to be destroyed by hand.
        PegBitmap* eight = PegBitmap::create(8, 4, 4);
        screen->beginDraw(nullptr, eight);
        screen->line(0, 0, 3, 3, PegColor(red, red, 0));
        screen->endDraw();
        EXPECT_EQ(takeAssertions().size(), 1u);
        PegBitmap::destroy(eight);
    }

    // Each screen has its own frame and its own place, and getPixel takes screen coordinates. The
    // diagonal from (100, 50) to (104, 54) passes (102, 52) but not (103, 52). A point outside the
    // screen's rectangle reads as 0.
    TEST(L32ScreenOffscreen, SeveralScreensKeepTheirOwnFrame)
    {
        L32Screen a(PegRect(0, 0, 9, 9), L32Screen::Frames::single);
        L32Screen b(PegRect(100, 50, 104, 54), L32Screen::Frames::single);
        a.invalidate(a.screenRect());
        a.beginDraw(nullptr);
        a.rectangle(a.screenRect(), PegColor(red, red, PegColor::fill), 0);
        a.endDraw();
        b.invalidate(b.screenRect());
        b.beginDraw(nullptr);
        b.line(100, 50, 104, 54, PegColor(blue, blue, 0));
        b.endDraw();
        EXPECT_EQ(a.getPixel(9, 9), red);
        EXPECT_EQ(b.getPixel(102, 52), blue);
        EXPECT_EQ(b.getPixel(103, 52), 0u);
        EXPECT_EQ(b.getPixel(0, 0), 0u); // outside its rectangle
        // The capture is cut to the screen's rectangle, so it is 5 wide and its last pixel, row 4
        // column 4, is screen point (104, 54).
        BitmapPtr c(b.capture(PegRect(0, 0, 1000, 1000)));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->width, 5);
        EXPECT_EQ(c->row32(4)[4], blue);
    }

    // One pixel is set per step of the longer axis and the other axis is rounded. From (0, 0) to
    // (3, 1), y is 0.33 at x 1 and 0.67 at x 2, giving 0 and 1. In the steep line, y 2 falls
    // halfway, at x 1.5, and takes 2. pixelsOf lists by rows, whichever end the line starts from.
    TEST_F(DrawTest, LinesStepTheLongerAxis)
    {
        clear();
        draw([](L32Screen& s) { s.line(0, 0, 3, 1, PegColor(red, red, 0)); });
        EXPECT_EQ(pixelsOf(red), (std::vector<std::string> { "0,0", "1,0", "2,1", "3,1" }));
        clear();
        draw([](L32Screen& s) { s.line(2, 4, 1, 0, PegColor(red, red, 0)); });
        EXPECT_EQ(pixelsOf(red), (std::vector<std::string> { "1,0", "1,1", "2,2", "2,3", "2,4" }));
        clear();
        draw([](L32Screen& s) { s.line(7, 7, 7, 7, PegColor(red, red, 0)); });
        EXPECT_EQ(pixelsOf(red), (std::vector<std::string> { "7,7" }));
    }

    // The pen is centred on each step. Steps 5 to 8 with a width of 3 cover x 4 to 9 and y 4 to 6,
    // so 6 * 3 pixels, and row 7 stays white.
    TEST_F(DrawTest, WideAndPatternedLines)
    {
        clear();
        draw([](L32Screen& s) { s.line(5, 5, 8, 5, PegColor(red, red, 0), 3); });
        EXPECT_EQ(pixelsOf(red).size(), 6u * 3u); // a 3 x 3 pen on each of 4 steps
        EXPECT_EQ(at(4, 4), red);
        EXPECT_EQ(at(9, 6), red);
        EXPECT_EQ(at(9, 7), white);
        clear();
        // The pattern is read from its lowest bit, one bit per step, and a set bit draws.
        // 0x11111111 sets every fourth bit, starting with the first; read from the top it would
        // draw x 3, 7, 11 and 15.
        draw([](L32Screen& s) { s.patternLine(0, 3, 15, 3, PegColor(red, red, 0), 1, 0x11111111); });
        EXPECT_EQ(pixelsOf(red), (std::vector<std::string> { "0,3", "4,3", "8,3", "12,3" }));
    }

    TEST_F(DrawTest, EveryPrimitiveKeepsToTheFrame)
    {
        // Negative coordinates, shapes larger than the screen, long lines: only
        // pixels inside change (the sanitizer build catches any write outside).
        clear();
        draw([](L32Screen& s) {
            s.line(-100, -50, 200, 80, PegColor(red, red, 0), 5);
            s.patternLine(-1000, 10, 1000, 10, PegColor(red, red, 0), 9, 0xFFFFFFFF);
            s.rectangle(PegRect(-10, -10, 100, 100), PegColor(blue, red, PegColor::fill), 3);
            s.ellipse(PegRect(-60, -60, 60, 60), PegColor(blue, red, PegColor::fill), 4);
            const PegPoint star[] = { { -20, -20 }, { 90, 5 }, { -5, 70 } };
            s.polygon(star, 3, PegColor(blue, red, PegColor::fill), 2);
        });
        // The first colour draws outlines and the second fills, so red is the fill here. Both
        // corners of the screen lie inside the shapes, whose blue outlines are partly or wholly
        // off screen.
        EXPECT_EQ(at(0, 0), red);
        EXPECT_EQ(at(W - 1, H - 1), red);
    }

    // The frame grows inwards, so the shape never passes its rectangle. For 8 x 6 pixels a frame
    // of 1 is two rows of 8 and two columns of the remaining 4, which is 24.
    TEST_F(DrawTest, RectangleFillsByFlagsAndFramesInside)
    {
        // The three flag values share the lowest bit, and with each of them the inside is filled.
        for (std::uint8_t flags : { std::uint8_t { 0x01 }, std::uint8_t { 0x21 }, std::uint8_t { 0x11 } }) {
            clear();
            draw([&](L32Screen& s) { s.rectangle(PegRect(2, 2, 9, 7), PegColor(red, blue, flags), 1); });
            EXPECT_EQ(at(2, 2), red) << int(flags);
            EXPECT_EQ(at(9, 7), red);
            EXPECT_EQ(at(3, 3), blue);
            EXPECT_EQ(at(8, 6), blue);
            EXPECT_EQ(pixelsOf(red).size(), 2u * 8 + 2u * 4);
        }
        // Flags 0 frames only: the second pass of a filled frame changes nothing.
        draw([](L32Screen& s) { s.rectangle(PegRect(2, 2, 9, 7), PegColor(red, white, 0), 1); });
        EXPECT_EQ(at(3, 3), blue);
        clear();
        draw([](L32Screen& s) {
            s.rectangle(PegRect(0, 0, 9, 9), PegColor(red, blue, PegColor::fill), 0);
            s.rectangle(PegRect(20, 0, 29, 9), PegColor(red, blue, 0), 0);
            s.rectangle(PegRect(0, 20, 9, 29), PegColor(red, blue, PegColor::fill), 2);
        });
        // The first box has no frame and is all fill, 10 * 10. The second has neither frame nor
        // fill and draws nothing. The third loses 2 pixels on each side, which leaves 6 * 6.
        EXPECT_EQ(pixelsOf(blue).size(), 100u + 36u);
        EXPECT_EQ(at(25, 5), white);
        EXPECT_EQ(at(1, 21), red);
        EXPECT_EQ(at(2, 22), blue);
    }

    // The rectangles have odd and even sizes and one is a single pixel, because rounding could
    // shift one half against the other. A pixel mirrors to left + right - x: with 3 and 30, column
    // 3 pairs with 30.
    TEST_F(DrawTest, EllipseIsInscribedAndSymmetric)
    {
        for (const PegRect& r : { PegRect(3, 2, 30, 20), PegRect(4, 4, 12, 25), PegRect(10, 10, 10, 10) }) {
            clear();
            draw([&](L32Screen& s) { s.ellipse(r, PegColor(red, blue, PegColor::fill), 2); });
            int inked = 0;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const std::uint32_t p = at(x, y);
                    if (p == white)
                        continue;
                    ++inked;
                    EXPECT_TRUE(r.contains(PegPoint { x, y }));
                    EXPECT_EQ(at(r.left + r.right - x, y), p) << x << "," << y;
                    EXPECT_EQ(at(x, r.top + r.bottom - y), p) << x << "," << y;
                }
            }
            EXPECT_GT(inked, 0);
            // It touches the middle of every side.
            const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
            EXPECT_EQ(at(mx, r.top), red);
            EXPECT_EQ(at(r.left, my), red);
            // In a tiny rectangle the corner may be part of the ellipse, as in the one-pixel case,
            // so the corner is checked only from 3 x 3 up.
            if (r.width() > 2 && r.height() > 2) {
                EXPECT_NE(at(r.left, r.top), red);
            }
        }
        // The last rectangle of the loop is still on the screen: its one pixel takes the outline
        // colour.
        EXPECT_EQ(at(10, 10), red);
        clear();
        draw([](L32Screen& s) { s.ellipse(PegRect(0, 0, 20, 20), PegColor(red, blue, PegColor::fill), 0); });
        EXPECT_TRUE(pixelsOf(red).empty());
        EXPECT_EQ(at(10, 10), blue);
    }

    TEST_F(DrawTest, PolygonFillsEvenOdd)
    {
        clear();
        // A pentagram: its middle is crossed twice and stays empty.
        const PegPoint star[] = { { 20, 1 }, { 32, 28 }, { 4, 10 }, { 36, 10 }, { 8, 28 } };
        // Row 15 crosses edges near x 11.8, 13.8, 26.2 and 28.2. Two crossings lie left of x 20,
        // an even count, so it is empty. Row 6 crosses near 17.8 and 22.2, so x 20 has one on its
        // left and is filled.
        draw([&](L32Screen& s) { s.polygon(star, 5, PegColor(red, blue, PegColor::fill), 0); });
        EXPECT_EQ(at(20, 15), white);
        EXPECT_EQ(at(20, 6), blue);
        EXPECT_EQ(at(10, 11), blue);
        clear();
        const PegPoint box[] = { { 2, 2 }, { 12, 2 }, { 12, 8 }, { 2, 8 } };
        draw([&](L32Screen& s) { s.polygon(box, 4, PegColor(red, blue, PegColor::fill), 1); });
        EXPECT_EQ(at(2, 2), red);
        EXPECT_EQ(at(12, 8), red);
        EXPECT_EQ(at(7, 5), blue);
        EXPECT_EQ(at(13, 5), white);
    }

    // The level is a percentage applied when pixels go out to the display. The stored frame keeps
    // its full colours, so going from 50 to 150 loses nothing.
    TEST(L32ScreenLevel, ChangeRedrawsAndScalesOnlyWhatIsPresented)
    {
        PresentingScreen s(PegRect(0, 0, 9, 4));
        PegMessageQueue queue;
        auto* root = new PegPresentationManager(PegRect(0, 0, 9, 4));
        root->setColor(PegThing::colorFill, 0x00C86432);
        PegThing::install(&s, &queue, root);
        root->message(PegMessage(PegMessage::show, root));
        EXPECT_EQ(s.getLevel(), 100);
        s.presented.clear();
        // Setting the level already in force must not present anything.
        s.setLevel(100);
        EXPECT_TRUE(s.presented.empty());
        s.setLevel(50);
        ASSERT_EQ(s.presented.size(), 1u);
        EXPECT_EQ(s.presented[0], s.screenRect());
        std::uint32_t out[10 * 5];
        s.copyShown(s.screenRect(), out, 10);
        EXPECT_EQ(out[0], 0x00643219u); // 200, 100, 50 at half
        s.setLevel(150);
        // The last argument is the row length of the output buffer in pixels, here 1 for a single
        // pixel.
        s.copyShown(PegRect(0, 0, 0, 0), out, 1);
        EXPECT_EQ(out[0], 0x00FF964Bu); // 300 clamps at 255
        BitmapPtr c(s.capture(s.screenRect()));
        EXPECT_EQ(c->row32(0)[0], 0x00C86432u);
        EXPECT_EQ(s.getPixel(0, 0), 0x00C86432u);
        // The root goes first, while the queue and the screen it was installed with still exist.
        delete root;
    }

    // The reader captures while this thread runs 300 passes in alternating colours, so a capture
    // taken halfway through an update would hold both.
    TEST_F(DrawTest, CaptureFromAnotherThreadWhileDrawing)
    {
        clear();
        std::atomic<bool> stop { false };
        std::atomic<int> torn { 0 };
        std::thread reader([&] {
            while (!stop) {
                BitmapPtr c(screen->capture(screen->screenRect()));
                // A pass fills the whole screen with one colour: a capture sees one.
                const std::uint32_t first = c->row32(0)[0];
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        if (c->row32(y)[x] != first)
                            ++torn;
            }
        });
        for (int i = 0; i < 300; ++i) {
            const std::uint32_t c = (i % 2) ? red : blue;
            draw([&](L32Screen& s) { s.rectangle(s.screenRect(), PegColor(c, c, PegColor::fill), 0); });
        }
        // The reader loops until this is set, so it must come before the join.
        stop = true;
        reader.join();
        EXPECT_EQ(torn, 0);
    }

} // namespace
} // namespace drawtest
