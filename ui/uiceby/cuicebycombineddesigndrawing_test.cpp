/*
 * Checks the drawing of designs by painting into a widget on a test screen and reading single
 * pixels back. The mappings are chosen so that the pixel of a design point can be worked out by
 * hand or with designToScreen(). Most tests switch the artistic form off first, because it would
 * alter the colours they compare. The cache tests draw repeatedly with one mapping and change the
 * document in between, so that a stale bitmap shows up as a wrong colour.
 */
#include "ui/uiceby/cuicebycombineddesigndrawing.h"

#include "parameters/pari/paramids.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/uicebydrawingtest.h"
#include "ui/uiceby/cthreaddata.h"
#include "ui/uif/cuifcolor.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace UICEby {
namespace {

    // Goes through CUIFColor as the drawing does, so the expected values share its rounding
    // instead of being fixed numbers.
    std::uint32_t darkened(std::uint32_t colour, std::int32_t delta)
    {
        UIF::CUIFColor c(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour), 0);
        c.adjustLightness(delta);
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        c.getRGB(r, g, b);
        return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
    }

    // The three cases sit on both sides of the limit: 255 + 255 + 161 = 671 is the first sum that
    // is darkened, 670 the last that is not.
    TEST(DesignDrawingColours, VeryLightThreadsAreDarkenedUnlessTrueColoursAreOn)
    {
        EXPECT_EQ(DesignDrawing::threadColour(255, 255, 161, false), darkened(0xFFFFA1, -50)) << "671";
        EXPECT_EQ(DesignDrawing::threadColour(255, 255, 161, true), 0xFFFFA1U);
        EXPECT_EQ(DesignDrawing::threadColour(255, 255, 160, false), 0xFFFFA0U) << "670 keeps its colour";
    }

    // A 1:1 mapping of design (0, 0) onto the widget's top-left corner.
    CDesignViewMapping oneToOne(std::int32_t left, std::int32_t top)
    {
        CDesignViewMapping m;
        m.reset();
        // Design (0, 0) lands on this point and y is subtracted: with a top of 120, design y 50
        // falls on pixel row 70.
        m.screenCentreX = left;
        m.screenCentreY = top;
        return m;
    }

    class DocumentDrawing : public test::CDrawingTest {
    protected:
        // A widget of 200 x 200 at (20, 20); the hoop fitted into it.
        CDesignViewMapping shrinking(UIF::CUIFWidget* widget, std::int32_t shift = 0)
        {
            // Fits 1000 design units into 200 pixels, a scale of about 0.2, which is small enough
            // for drawDesigns() to use its cache. A shift moves the picture sideways without
            // changing its scale, and that already makes the mapping a different one for the
            // cache.
            CDesignViewMapping m;
            m.reset();
            const PegRect& r = widget->clientRect();
            m.fitBox(0, 999, 999, 0, r.left + shift, r.top, r.right + shift, r.bottom, true);
            return m;
        }
    };

    TEST_F(DocumentDrawing, TheTrueColourParameterKeepsALightThread)
    {
        for (const bool trueColour : { false, true }) {
            // The painter reads the parameter when it is built, so the value has to be published
            // before the drawing starts.
            EmbroideryTest::publish(PARI::EBY_TRUE_COLOR_ACTIVATED, new PARI::CVariant(trueColour));
            onUi([&] {
                // The document survives from one pass of the loop to the next; without clearing,
                // the second pass would hold two designs.
                document->clearDocument();
                CUICEbySettings::get().artisticView = false;
                addDesign({ { 10, 50 }, { 150, 50 } }, 0xFFFFA1);
                auto* widget = makeWidget(20, 20, 200, 200);
                // With the origin at the widget's top, y 50 maps to row 20 - 50 = -30. That lies
                // off the screen, where pixel() gives 0.
                drawInto(widget, [&] { document->drawDesigns(widget, oneToOne(20, 20), false, false, false); });
                EXPECT_EQ(pixel(100, 20 - 50), 0U) << "outside the screen";
                EXPECT_EQ(pixel(100, 20 + (0 - 50)), 0U);
                const std::uint32_t expected = trueColour ? 0xFFFFA1U : darkened(0xFFFFA1, -50);
                // Design y grows upwards: y 50 lies 50 pixels above the top.
                drawInto(widget, [&] { document->drawDesigns(widget, oneToOne(20, 120), false, false, false); });
                // Column 100 is design x 80, well inside the stitch from 10 to 150, and row 70 is
                // 120 - 50.
                EXPECT_EQ(pixel(100, 70), expected) << trueColour;
            });
        }
    }

    TEST_F(DocumentDrawing, TheCacheRepeatsADrawingOfTheSameSizeAndMapping)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            // The left edge of the square runs along x 100, so the point (100, 500) read below
            // lies on it.
            addSquare(100, 100, 899, 899, 0x0000FF);
            auto* widget = makeWidget(20, 20, 200, 200);
            const CDesignViewMapping m = shrinking(widget);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            EXPECT_EQ(document->getCachedDrawingCount(), 1U);
            std::int32_t x = 100;
            std::int32_t y = 500;
            m.designToScreen(x, y);
            ASSERT_EQ(pixel(x, y), 0x0000FFU);
            // The layer turns red; the cached drawing still shows it blue.
            UEPI::IThreadData* thread = document->getStopLayer(0)->getThreadData();
            // Changing the thread directly goes past the document, which therefore does not drop
            // its drawings. This is what makes the stale blue visible and proves that the bitmap
            // was reused.
            thread->setRed(255);
            thread->setBlue(0);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            EXPECT_EQ(pixel(x, y), 0x0000FFU) << "only the cached bitmap";
            EXPECT_EQ(document->getCachedDrawingCount(), 1U);
            // Without the cache the layers are painted again, so the new red appears although the
            // blue bitmap is still kept.
            drawInto(widget, [&] { document->drawDesigns(widget, m, false, false, false); });
            EXPECT_EQ(pixel(x, y), 0xFF0000U);
            // One drawing exists already. Shifts 1 and 2 raise the count to three; shifts 3 and 4
            // each remove the oldest before adding their own.
            for (std::int32_t shift = 1; shift <= 4; ++shift)
                drawInto(widget, [&] { document->drawDesigns(widget, shrinking(widget, shift), true, false, false); });
            EXPECT_EQ(document->getCachedDrawingCount(), 3U) << "the oldest go first";
            document->clearCachedDrawings();
            // The mapping has equal extents, so the request for the cache is ignored and the list
            // stays empty.
            drawInto(widget, [&] { document->drawDesigns(widget, oneToOne(20, 20), true, false, false); });
            EXPECT_EQ(document->getCachedDrawingCount(), 0U) << "not at a scale of 1";
        });
    }

    TEST_F(DocumentDrawing, AChangeOfTheDocumentDropsTheKeptDrawings)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addSquare(100, 100, 899, 899, 0x0000FF);
            auto* widget = makeWidget(20, 20, 200, 200);
            const CDesignViewMapping m = shrinking(widget);
            std::int32_t x = 100;
            std::int32_t y = 500;
            m.designToScreen(x, y);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            ASSERT_EQ(pixel(x, y), 0x0000FFU);
            // A thread chosen from the chart, as a touch on its row does it.
            CThreadData red;
            red.setRed(255);
            // This way through the document must clear the cache; the mapping stays the same, so a
            // kept bitmap would match and show blue.
            document->changeStopLayerColor(document->getStopLayer(0), &red, true);
            EXPECT_EQ(document->getCachedDrawingCount(), 0U);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            EXPECT_EQ(pixel(x, y), 0xFF0000U) << "drawn again, not the kept blue";
        });
    }

    TEST_F(DocumentDrawing, TheArtisticFormSmoothsTheCachedBitmap)
    {
        onUi([&] {
            addSquare(100, 100, 899, 899, 0x0000FF);
            auto* widget = makeWidget(20, 20, 200, 200);
            const CDesignViewMapping m = shrinking(widget);
            std::int32_t x = 100;
            std::int32_t y = 500;
            m.designToScreen(x, y);
            CUICEbySettings::get().artisticView = true;
            // Smoothing needs the cache, the artistic setting and the smooth flag together. At a
            // scale of about 0.2 the second thread line is not drawn, so the changed colour comes
            // from smoothing alone.
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, true); });
            const std::uint32_t smoothed = pixel(x, y);
            // On a vertical edge one pixel wide, the pixel itself and its upper and lower
            // neighbours are blue. That leaves six eighths of blue and mixes in two eighths from
            // the sides.
            EXPECT_NE(smoothed, 0x0000FFU) << "(4 x pixel + four neighbours) / 8";
            EXPECT_NE(smoothed, kGrey);
        });
    }

    TEST_F(DocumentDrawing, GreyOnlyAndTheStopLayerMode)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addDesign({ { 10, 10 }, { 150, 10 } }, 0x0000FF);
            addDesign({ { 10, 60 }, { 150, 60 } }, 0xFF0000);
            auto* widget = makeWidget(20, 20, 200, 200);
            // With the origin in row 200, the design at y 10 is read in row 190 and the one at y
            // 60 in row 140.
            const CDesignViewMapping m = oneToOne(20, 200);
            drawInto(widget, [&] { document->drawDesigns(widget, m, false, true, false); });
            EXPECT_EQ(pixel(100, 190), DesignDrawing::kGrey);
            EXPECT_EQ(pixel(100, 140), DesignDrawing::kGrey) << "the selection grey too";
            document->setStopLayerMode(true);
            // Stop layers are numbered across the designs, so index 1 is the single layer of the
            // second design.
            document->setCurrentStopLayer(1);
            drawInto(widget, [&] { document->drawDesigns(widget, m, false, false, false); });
            EXPECT_EQ(pixel(100, 190), DesignDrawing::kGrey);
            EXPECT_EQ(pixel(100, 140), 0xFF0000U) << "the current layer in colour";
        });
    }

    TEST_F(DocumentDrawing, TheStitchOutMovingIntoTheNextLayerDrawsThatLayerInColour)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addDesign({ { 100, 200 }, { 900, 200 } }, 0x0000FF);
            addDesign({ { 100, 700 }, { 900, 700 } }, 0xFF0000);
            auto* widget = makeWidget(20, 20, 200, 200);
            const CDesignViewMapping m = shrinking(widget);
            // A point in the middle of the second design's line, so its colour tells whether layer
            // 1 counts as the current one.
            std::int32_t x = 500;
            std::int32_t y = 700;
            m.designToScreen(x, y);
            document->setStopLayerMode(true);
            document->setCurrentStopLayer(0);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            ASSERT_EQ(pixel(x, y), DesignDrawing::kGrey);
            // The module reports a stitch of the second layer.
            document->setCurrentStitch(document->getFirstStitchOfStopLayer(1));
            ASSERT_EQ(document->getCurrentStopLayerIndex(), 1);
            drawInto(widget, [&] { document->drawDesigns(widget, m, true, false, false); });
            EXPECT_EQ(pixel(x, y), 0xFF0000U) << "not the drawing kept from the first layer";
        });
    }

    TEST_F(DocumentDrawing, StonesAreCirclesWithoutLines)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            UEPI::IDesign* design = addDesign({ { 50, 50 }, { 150, 50 } }, 0x00A000);
            UEPI::CIteratorAccess<UEPI::IStopLayerIterator*> layers;
            design->createStopLayerIterator(layers);
            // The colour name turns the layer into a stone layer, as the check of its type below
            // confirms. Nothing else about the design changes.
            layers->getNext()->getThreadData()->setColorName("<stone SS16>");
            ASSERT_EQ(document->getStopLayer(0)->getLayerType(), 9);
            auto* widget = makeWidget(0, 0, 300, 300);
            drawInto(widget, [&] { document->drawDesigns(widget, oneToOne(0, 200), false, false, false); });
            // The stone's centre is at (50, 150), since row 200 - 50 is 150. Column 69 is just
            // inside the radius of 20.
            EXPECT_EQ(pixel(50 + 19, 150), 0x00A000U) << "radius 20 at a scale of 1";
            // The discs reach from 30 to 70 and from 130 to 170, so column 100 would be coloured
            // only by a joining line.
            EXPECT_EQ(pixel(100, 150), kGrey) << "no line between the stones";
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 100, 199, 199), "design_stones", ZEL_UICEBY_REFERENCE_DIR));
        });
    }

    TEST_F(DocumentDrawing, TheDocumentsPictureFitsTheSelection)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addSquare(100, 100, 400, 400, 0x0000FF);
            addSquare(500, 500, 899, 899, 0xFF0000);
            document->selectDesign(1);
            // The widget covers the pixels 20 to 120, so the fitted square must touch both of
            // these columns. Row 70 is halfway down and crosses its two upright sides.
            auto* widget = makeWidget(20, 20, 101, 101);
            // Goes through the provider as a button would, which also covers the fitting of the
            // selected design's box in drawDirect().
            drawInto(widget, [&] { document->getBitmapProvider()->drawDirect(widget); });
            EXPECT_EQ(pixel(20, 70), 0xFF0000U) << "the selection's left edge on the widget's";
            EXPECT_EQ(pixel(120, 70), 0xFF0000U);
        });
    }

    TEST_F(DocumentDrawing, OneDesignAndTheWholeWithTheHoop)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addSquare(100, 100, 400, 400, 0x0000FF);
            addSquare(500, 500, 899, 899, 0xFF0000);
            auto* widget = makeWidget(20, 20, 200, 200);
            const CDesignViewMapping m = shrinking(widget);
            drawInto(widget, [&] { document->drawDesign(widget, m, 1); });
            // A point on the left edge of the first square, far from the second one. It stays
            // background when design 1 is drawn alone and turns blue when the index is negative.
            std::int32_t x = 100;
            std::int32_t y = 250;
            m.designToScreen(x, y);
            EXPECT_EQ(pixel(x, y), kGrey) << "only design 1";
            drawInto(widget, [&] { document->drawDesign(widget, m, -1); });
            EXPECT_EQ(pixel(x, y), 0x0000FFU);
            EXPECT_EQ(pixel(120, 120), 0xFFFFFFU) << "the hoop first, style 3";
        });
    }

} // namespace
} // namespace UICEby
