/*
 * Drives the drawer with widgets, designs and a hoop, and checks the mappings it sets up, the
 * state it keeps and the pixels it paints. Each test works through onUi, and the usual order is to
 * fill the document or place the hoop, choose the view kind, make a widget, then ask for a
 * mapping, send a pointer action or paint. Expected numbers follow from inclusive ranges: a hoop
 * of 0..999 is 1000 units, a widget of 200 pixels runs from 0 to 199. The artistic view flag lives
 * in the global settings, outside the drawer, so pointer actions and tests both change it there.
 */
#include "ui/uiceby/cuicebydrawer.h"

#include "embroidery/uepi/cboundingbox.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/cview.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/testing/uicebydrawingtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    using S = CUICEbyDrawer;

    class Drawer : public test::CDrawingTest {
    protected:
        // The mapping the drawer sets up for a widget, and its answer.
        bool mappingFor(UIF::CUIFWidget* widget, CDesignViewMapping& mapping)
        {
            // The mapping is often reused for several calls, so it is reset first; otherwise a
            // refused setup could leave the numbers of the call before it.
            mapping.reset();
            return drawer->setupMapping(widget, mapping);
        }
        // Right and bottom belong to the rectangle, so (0, 0, 199, 199) gives 200 * 200 = 40000
        // values, row by row. Two results can be compared only when their rectangles have the same
        // size.
        std::vector<std::uint32_t> pixels(const PegRect& r)
        {
            std::vector<std::uint32_t> all;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x)
                    all.push_back(pixel(x, y));
            return all;
        }
    };

    // A widget tag of 0 leaves the choice to the drawer's kind, while a tag such as 3 wins over
    // it: the first rows get a fixed scale although the drawer is in kind 0. A tag of -1 keeps the
    // drawer's kind but widens the side margins in kind 1. The value 1e20 fits no int32_t, and C++
    // leaves such a conversion undefined, so this tag has to be refused like the 9.
    TEST_F(Drawer, TheMappingFollowsTheKindTheWidgetAndItsStyle)
    {
        // The expected extents are the widget's size less its margins, and the centre is the
        // middle of what remains. Margins of 2 give 200 - 4 = 196 around (0 + 199) / 2 = 99. A
        // start reference leaves rows 1..169, which is 169 pixels around 85; an end reference
        // leaves 30..198, around 114. With the repeat preview 145 pixels around 122 mean rows
        // 50..194, and the design extent doubles from 800 to 1600.
        struct Case {
            const char* what;
            std::int32_t viewKind;
            float tag;
            std::int16_t width;
            std::uint16_t style;
            bool answer;
            std::int32_t screenExtent;
            std::int32_t designExtent;
            std::int32_t screenCentreY;
        };
        // A widget at (0, 0) 200 pixels high; the design 100..899 square, the
        // hoop 0..999.
        const Case cases[] = {
            { "tag 3 at 250 px", 0, 3.0F, 250, 0, true, 4, 3, 99 },
            { "tag 3 at 251 px", 0, 3.0F, 251, 0, true, 10, 3, 99 },
            { "kind 4 on the 480-high screen", 4, 0.0F, 200, 0, true, 1, 1, 99 },
            { "kind 6", 6, 0.0F, 200, 0, true, 1, 2, 99 },
            { "kind 0: the hoop, margins 2", 0, 0.0F, 200, 0, true, 196, 1000, 99 },
            { "kind 1 fitted, margins 2", 1, 0.0F, 200, 0, true, 196, 800, 99 },
            { "selection frame: margins 10", 1, 0.0F, 200, S::kDrawSelectionFrame, true, 180, 800, 99 },
            { "tag -1 while kind 1: 42 across", 1, -1.0F, 200, 0, true, 116, 800, 99 },
            { "tag -1 in kind 0 keeps 2", 0, -1.0F, 200, 0, true, 196, 1000, 99 },
            { "start reference: top 1, bottom 30", 1, 0.0F, 200, S::kDrawStartReference, true, 169, 800, 85 },
            { "start reference in the repeat preview", 1, 0.0F, 200,
                static_cast<std::uint16_t>(S::kDrawStartReference | S::kDrawRepeatPreview), true, 145, 1600, 122 },
            { "end reference: top 30, bottom 1", 1, 0.0F, 200, S::kDrawEndReference, true, 169, 800, 114 },
            { "a kind beyond 8", 0, 9.0F, 200, 0, false, 1, 1, 0 },
            { "a huge tag", 0, 1e20F, 200, 0, false, 1, 1, 0 },
        };
        onUi([&] {
            addInnerSquare();
            hoop->setHoopPosition(500, 500);
            for (const Case& c : cases) {
                // The kind is set again for every row because the drawer keeps it between rows,
                // and a row with tag 0 would otherwise be measured with the kind of the row
                // before.
                drawer->setViewKind(c.viewKind);
                auto* widget = makeWidget(0, 0, c.width, 200, c.style, c.tag);
                CDesignViewMapping m;
                EXPECT_EQ(mappingFor(widget, m), c.answer) << c.what;
                // The rows that expect a refusal carry filler numbers, which are not compared.
                if (c.answer) {
                    EXPECT_EQ(m.screenExtentX, c.screenExtent) << c.what;
                    EXPECT_EQ(m.designExtentX, c.designExtent) << c.what;
                    EXPECT_EQ(m.screenCentreY, c.screenCentreY) << c.what;
                }
            }
        });
    }

    // The square is 1500 units wide on a hoop of 1000. Clipping stops its right side at 999 + 200
    // = 1199, so the centre is (0 + 1199) / 2 = 599 in whole numbers; with the repeat preview the
    // full width counts and the centre is (0 + 1499) / 2 = 749.
    TEST_F(Drawer, BoxesBeyondTheHoopAreClippedUnlessTheRepeatsAreShown)
    {
        onUi([&] {
            addSquare(0, 0, 1499, 999);
            // Kind 2 measures the current layer, so the loop at the end needs one to be chosen.
            document->setCurrentStopLayer(0);
            drawer->setViewKind(1);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(makeWidget(0, 0, 200, 200), m));
            EXPECT_EQ(m.designCentreX, 599) << "max x at hoop width + 200";
            // Margins of 5 on both sides leave 200 - 10 = 190 pixels, where designs that fit the
            // hoop get 196.
            EXPECT_EQ(m.screenExtentX, 190) << "margins 5: the designs do not fit";
            ASSERT_TRUE(mappingFor(makeWidget(0, 0, 200, 200, S::kDrawRepeatPreview), m));
            EXPECT_EQ(m.designCentreX, 749);
            for (std::int32_t kind : { 2, 5 }) {
                drawer->setViewKind(kind);
                ASSERT_TRUE(mappingFor(makeWidget(0, 0, 200, 200), m)) << kind;
                EXPECT_EQ(m.designCentreX, 599) << kind;
            }
        });
    }

    TEST_F(Drawer, EmptyAndOnePointBoxes)
    {
        onUi([&] {
            auto* widget = makeWidget(0, 0, 200, 200);
            CDesignViewMapping m;
            for (std::int32_t kind : { 1, 2, 5 }) {
                drawer->setViewKind(kind);
                // With nothing to measure, the three kinds that fit to designs have to refuse, so
                // callers must check the answer before they use the mapping.
                EXPECT_FALSE(mappingFor(widget, m)) << "empty document, kind " << kind;
            }
            addDesign({ { 100, 100 } });
            drawer->setViewKind(1);
            ASSERT_TRUE(mappingFor(widget, m));
            // Ranges are inclusive, so a single point measures 100 - 100 + 1 = 1 and not 0. The
            // extent can therefore still serve as a divisor when coordinates are converted.
            EXPECT_EQ(m.designExtentX, 1);
            EXPECT_EQ(m.designCentreX, 100);
        });
    }

    // Panning needs both the active flag and the zoomed kind; with both set, moveBy shifts the
    // picture instead of the selected design. The offsets are 16-bit values, so the limit of 30000
    // also keeps them within the type's range of 32767.
    TEST_F(Drawer, PanningTheZoomedViewStopsAt30000)
    {
        onUi([&] {
            hoop->setHoopPosition(300, 400);
            drawer->setPanActive(true);
            drawer->setViewKind(6);
            // Entering the zoomed kind takes the hoop position as the centre, which is why the
            // hoop is placed before the kind is set.
            EXPECT_EQ(drawer->getViewCentreX(), 300);
            EXPECT_EQ(drawer->getViewCentreY(), 400);
            EXPECT_TRUE(drawer->isPanView());
            auto* widget = makeWidget(0, 0, 200, 200);
            // Four steps of 10000 would add up to 40000, so the last one has to be cut at 30000.
            // Opposite signs test the upper and the lower limit in one go.
            for (int i = 0; i < 4; ++i)
                drawer->moveBy(widget, 10000, -10000);
            EXPECT_EQ(drawer->getPanOffsetX(), 30000);
            EXPECT_EQ(drawer->getPanOffsetY(), -30000);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            // The pan offset is added to the screen centre, here the 99 of a 200 pixel widget, and
            // leaves the design centre alone.
            EXPECT_EQ(m.screenCentreX, 99 + 30000);
            drawer->setViewKind(0);
            EXPECT_EQ(drawer->getPanOffsetX(), 0) << "a new kind zeroes the offsets";
            EXPECT_EQ(drawer->getModelIsPanning(nullptr), static_cast<UIF::CUIFValueModel*>(drawer->getModelZoom()));
            EXPECT_EQ(drawer->getModelZoomIn(nullptr), static_cast<UIF::CUIFValueModel*>(drawer->getModelZoom()));
            EXPECT_EQ(drawer->getActionPan(nullptr), nullptr);
        });
    }

    TEST_F(Drawer, ADragMovesTheSelectionByTheConvertedDelta)
    {
        onUi([&] {
            addSquare(100, 100, 299, 299);
            // moveBy acts on the selected design, so one must be selected before the drag.
            document->selectDesign(0);
            drawer->setViewKind(0);
            auto* widget = makeWidget(0, 0, 104, 104);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            // The 104 pixel widget less two margins of 2 leaves 100 pixels for the 1000 units of
            // the hoop. The whole ratio keeps rounding out of the expected positions below.
            ASSERT_EQ(m.screenExtentX * 10, m.designExtentX) << "ten units a pixel";
            const std::int32_t undos = document->getUndoControl()->getUndoCount();
            drawer->moveBy(widget, 3, -2);
            EXPECT_TRUE(drawer->isMoving());
            EXPECT_FALSE(CUICEbySettings::get().artisticView);
            UEPI::CBoundingBox box;
            document->getDesignBoundingBox(document->getSelectedDesign(), box);
            // Three pixels to the right are 30 units, so 100 becomes 130. Screen y grows downwards
            // and design y upwards, so two pixels up add 20 and 100 becomes 120.
            EXPECT_EQ(box.minX, 130);
            EXPECT_EQ(box.minY, 120);
            // One call that moves something makes one undo step, while a call with a zero delta
            // must leave the history as it is.
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undos + 1);
            drawer->moveBy(widget, 0, 0);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undos + 1) << "no movement, no command";
        });
        // The release ends the drag and brings the artistic form back.
        runOn(peer, [] {
            PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender;
            sender.send(PDCI::CMsgPDCPointingStateChanged::eReleased, 0, 0, 0);
        });
        // The release is sent as a message from the peer, so it has to be delivered before the
        // flags are read.
        oxf::test::settle();
        onUi([&] {
            EXPECT_FALSE(drawer->isMoving());
            EXPECT_TRUE(CUICEbySettings::get().artisticView);
        });
    }

    TEST_F(Drawer, AHoopChangeFitsEveryShownViewAgain)
    {
        onUi([&] {
            addSquare(100, 100, 299, 299);
            EXPECT_TRUE(document->fitsIntoHoop());
            auto* widget = makeWidget(0, 0, 200, 200);
            initView("EditView", widget);
            CView* view = drawer->findView("EditView");
            ASSERT_NE(view, nullptr);
            // Setting a zoom first gives the refit something to undo: the hoop change must bring
            // the view's mapping back to its fit mapping.
            view->setZoom(1.0F);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            // For a widget that shows a named view, the drawer hands out that view's own mapping,
            // zoom included, instead of fitting one from the kind.
            EXPECT_EQ(m.screenExtentX, view->getMapping().screenExtentX) << "the shown view's mapping";
            UICI::test::CCountingListener counter;
            drawer->addListener(&counter);
            drawer->onHoopDataChanged();
            EXPECT_EQ(view->getMapping().screenExtentX, view->getFitMapping().screenExtentX);
            EXPECT_GE(counter.count, 1);
            // The counter is a local of this block, so it must leave the drawer's listeners before
            // it is destroyed.
            drawer->removeListener(&counter);
        });
    }

    // A centre of 0, 0 also means that none has been set. The first hoop move to 250, 350
    // therefore fills it in, and the second to 260, 360 finds it taken. The test calls only the
    // hoop model for these moves, so it also covers the way from the hoop's notification to the
    // drawer.
    TEST_F(Drawer, HoopCallbacksMoveTheZoomedViewsCentre)
    {
        onUi([&] {
            addSquare(100, 100, 1499, 899);
            EXPECT_FALSE(document->fitsIntoHoop());
            drawer->setViewKind(6);
            drawer->onSelectedHoopChanged();
            EXPECT_EQ(drawer->getViewCentreX(), 0);
            ASSERT_TRUE(hoop->setHoopPosition(250, 350));
            EXPECT_EQ(drawer->getViewCentreX(), 250) << "a centre of 0, 0 takes the hoop position";
            ASSERT_TRUE(hoop->setHoopPosition(260, 360));
            EXPECT_EQ(drawer->getViewCentreX(), 250) << "a centre once set stays";
            // The square reaches x = 1499 on a hoop that ends at 999. It is swapped for one that
            // fits, and the hoop callback then has to renew the answer.
            document->removeDesign(document->getDesignOrCombined(0), false);
            addSquare(100, 100, 499, 499);
            drawer->onHoopDataChanged();
            EXPECT_TRUE(document->fitsIntoHoop()) << "the inside-hoop answer asked again";
        });
    }

    TEST_F(Drawer, TheGridFollowsItsParameter)
    {
        std::vector<std::vector<std::uint32_t>> shots;
        const PegRect area(0, 0, 199, 199);
        // The value -1 publishes nothing, and this pass must come first, because the loop does not
        // take a published parameter back. The pictures are stored in loop order: shots[0] absent,
        // shots[1] mode 1, shots[2] mode 2, shots[3] mode 0.
        for (const int mode : { -1, 1, 2, 0 }) {
            if (mode >= 0)
                EmbroideryTest::publish(PARI::EBY_GRID_MODE, new PARI::CVariant(std::int32_t { mode }));
            onUi([&] {
                // Each pass makes a widget of the same place, size and style, so the grid mode is
                // the only intended difference between the pictures.
                auto* widget = makeWidget(0, 0, 200, 200, S::kDrawHoop);
                paintWith(widget);
                shots.push_back(pixels(area));
            });
        }
        EXPECT_EQ(shots[0], shots[3]) << "absent and 0 draw none";
        EXPECT_NE(shots[0], shots[1]) << "the cross-hair";
        EXPECT_NE(shots[1], shots[2]) << "the grid as well";
        // The loop ended with mode 0, which draws no grid for any widget. Mode 2 must be back
        // before the style bit can prove that it suppresses one.
        EmbroideryTest::publish(PARI::EBY_GRID_MODE, new PARI::CVariant(std::int32_t { 2 }));
        onUi([&] {
            auto* plain = makeWidget(0, 0, 200, 200, static_cast<std::uint16_t>(S::kDrawHoop | S::kDrawNoGrid));
            paintWith(plain);
            EXPECT_EQ(pixels(area), shots[0]) << "no grid with the style";
        });
    }

    // The action named for the start sets the end point and the other way round. Code that wires
    // these actions to buttons has to count on the exchange.
    TEST_F(Drawer, TheBorderReferenceActionsSwapTheirPoints)
    {
        onUi([&] {
            addInnerSquare();
            drawer->setViewKind(0);
            auto* widget = makeWidget(0, 0, 104, 104);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            std::int32_t x = 2;
            std::int32_t y = 101;
            // The expected point goes through the same mapping as the press, so the comparison
            // holds whatever way the conversion rounds.
            m.screenToDesign(x, y);
            drawer->getActionSelectBorderRefStartPoint()->onPosition(widget, 52, 52);
            drawer->getActionSelectBorderRefEndPoint()->onPosition(widget, 2, 101);
            ASSERT_EQ(reference.calls.size(), 2U);
            // rfind with position 0 is a test for a prefix: only the kind of the first call is
            // checked here, and its coordinates are left open.
            EXPECT_EQ(reference.calls[0].rfind("end ", 0), 0U) << reference.calls[0];
            EXPECT_EQ(reference.calls[1], "start " + std::to_string(x) + "," + std::to_string(y));
        });
    }

    // At ten units a pixel the search radius of 20 pixels is 200 units. A press one pixel right of
    // the stitch at 500 lands near 510 and takes that stitch. A press 19 pixels right lands near
    // 690, where both 500 and 700 are in reach but 700 is only about 10 units away.
    TEST_F(Drawer, SelectingAStitchSearchesTwentyPixelsAroundThePoint)
    {
        onUi([&] {
            addDesign({ { 100, 100 }, { 300, 100 }, { 500, 100 }, { 700, 100 } });
            document->selectDesign(0);
            drawer->setViewKind(0);
            auto* widget = makeWidget(0, 0, 104, 104);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            std::int32_t x = 500;
            std::int32_t y = 100;
            m.designToScreen(x, y);
            // The flag is switched on first, so that finding it off afterwards can be put down to
            // the press.
            CUICEbySettings::get().artisticView = true;
            UIF::IUIFActionPosCB* select = drawer->createActionSelectStitch();
            // The test holds its own reference across both presses and gives it back at the end.
            select->addRef();
            select->onPosition(widget, x + 1, y);
            EXPECT_FALSE(CUICEbySettings::get().artisticView) << "until the pointer is released";
            const std::int32_t near500 = document->getCurrentStitch();
            select->onPosition(widget, x + 19, y);
            EXPECT_GT(document->getCurrentStitch(), near500) << "the stitch at 700 is nearer";
            select->release();
        });
    }

    // At 103 pixels for 1000 units, 20 pixels are about 194.17 units, and the drawer must search
    // with 194. The selected design's stitch lies at (194, 1) from the press, a distance of about
    // 194.003: outside the whole radius, inside the exact one. If the fraction were kept, that
    // stitch would be in reach and the result would change.
    TEST_F(Drawer, TheStitchRadiusIsAWholeNumberOfDesignUnits)
    {
        onUi([&] {
            drawer->setViewKind(0);
            auto* widget = makeWidget(0, 0, 107, 107);
            CDesignViewMapping m;
            ASSERT_TRUE(mappingFor(widget, m));
            const double exact = m.designExtentX * 20.0 / m.screenExtentX;
            const auto whole = static_cast<std::int32_t>(exact);
            // Without a clear fraction the stitch could not be placed between the two radii, and
            // the test would prove nothing.
            ASSERT_GT(exact - whole, 0.05) << "a scale whose radius has a fraction";
            std::int32_t sx = 500;
            std::int32_t sy = 500;
            m.designToScreen(sx, sy);
            std::int32_t px = sx;
            std::int32_t py = sy;
            // Going to the screen and back gives the design point that the press will really be
            // converted to; 500 itself may not survive the rounding to a pixel.
            m.screenToDesign(px, py);
            // The selected design's stitch lies just beyond the whole radius,
            // inside the exact one; the other design's is nearer.
            const auto fx = static_cast<float>(px);
            const auto fy = static_cast<float>(py);
            addDesign({ { fx + static_cast<float>(whole), fy + 1 }, { fx + static_cast<float>(whole), fy + 300 } });
            addDesign({ { fx + 5, fy }, { fx + 5, fy - 300 } });
            // A radius of 1 around the second design's near stitch can find only that one, so this
            // records its number for the comparison.
            document->selectStitchNear(px + 5, py, 1.0);
            const std::int32_t nearer = document->getCurrentStitch();
            document->selectDesign(0);
            UIF::IUIFActionPosCB* select = drawer->createActionSelectStitch();
            select->addRef();
            select->onPosition(widget, sx, sy);
            select->release();
            EXPECT_EQ(document->getCurrentStitch(), nearer) << "the selected design's stitch is out of reach";
        });
    }

    // Frame checks: the scenes of the design views, reviewed and pinned.
    TEST_F(Drawer, FramesOfTheDesignViews)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addSquare(100, 100, 500, 500, 0x0000FF);
            addDesign({ { 600, 600 }, { 900, 600 }, { 900, 900 }, { 600, 600 } }, 0xFF0000);
            document->selectDesign(1);
            drawer->setViewKind(0);
            auto* widget = makeWidget(10, 10, 220, 220, S::kDrawHoop);
            paintWith(widget);
            EXPECT_EQ(pixel(120, 120), 0xFFFFFFu) << "the hoop as background";
            // The compared area reaches 10 pixels beyond the widget on each side, so paint that
            // spills over the widget's edge changes the result too.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 239, 239), "design_view_selected", ZEL_UICEBY_REFERENCE_DIR));
            document->setStopLayerMode(true);
            document->setCurrentStopLayer(0);
            paintWith(widget);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 239, 239), "design_view_stop_layer", ZEL_UICEBY_REFERENCE_DIR));
            // The mode belongs to the document and would otherwise carry over into the scenes that
            // follow.
            document->setStopLayerMode(false);

            reference.startX = 300;
            reference.startY = 100;
            reference.endX = 500;
            reference.endY = 500;
            auto* marked = makeWidget(250, 10, 220, 220,
                static_cast<std::uint16_t>(S::kDrawHoop | S::kDrawStartReference | S::kDrawEndReference));
            paintWith(marked);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(240, 0, 479, 239), "design_view_references", ZEL_UICEBY_REFERENCE_DIR));

            // Here -1 clears the selection, so the repeats are painted without a selected design.
            document->selectDesign(-1);
            auto* repeats = makeWidget(490, 10, 220, 220, static_cast<std::uint16_t>(S::kDrawRepeatPreview));
            paintWith(repeats);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(480, 0, 719, 239), "design_view_repeats", ZEL_UICEBY_REFERENCE_DIR));

            // The selection framed, the hoop position marked.
            document->selectDesign(0);
            hoop->setHoopPosition(300, 300);
            auto* framed = makeWidget(490, 250, 220, 220,
                static_cast<std::uint16_t>(S::kDrawHoop | S::kDrawSelectionFrame | S::kDrawHoopPosition));
            paintWith(framed);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(480, 240, 719, 479), "design_view_selection_frame", ZEL_UICEBY_REFERENCE_DIR));
            document->selectDesign(-1);

            // The first repeat starts 35 pixels below the hoop's far edge.
            drawer->setViewKind(0);
            auto* first = makeWidget(10, 250, 220, 220,
                static_cast<std::uint16_t>(S::kDrawHoop | S::kDrawRepeatPreview | S::kDrawStartReference));
            paintWith(first);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 240, 239, 479), "design_view_first_repeat", ZEL_UICEBY_REFERENCE_DIR));

            // The area the zoomed view shows, framed in red.
            auto* zoomed = makeWidget(700, 380, 100, 100);
            hoop->setHoopPosition(500, 500);
            initView("BBoxView", zoomed);
            // The zoom decides how much the named view shows, so it has to be set before the
            // second widget paints the frame of that area.
            drawer->findView("BBoxView")->setZoom(0.8F);
            auto* overview = makeWidget(250, 250, 220, 220, static_cast<std::uint16_t>(S::kDrawHoop | S::kDrawVisibleArea));
            paintWith(overview);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(240, 240, 479, 479), "design_view_visible_area", ZEL_UICEBY_REFERENCE_DIR));
        });
    }

    // The first repeat's view is shifted as a whole: the start marker sits
    // on the design's start, 35 pixels below the hoop's far edge.
    TEST_F(Drawer, TheFirstRepeatShiftsTheMarkersWithTheDesigns)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addInnerSquare();
            reference.startX = 300;
            reference.startY = 100;
            reference.endX = 500;
            reference.endY = 899;
            drawer->setViewKind(0);
            auto* first = makeWidget(
                0, 0, 220, 220, static_cast<std::uint16_t>(S::kDrawRepeatPreview | S::kDrawStartReference));
            CDesignViewMapping m;
            // This mapping does not include the shift of the first repeat, which is added while
            // painting. The test uses it to find the unshifted start and works out the shifted one
            // itself.
            ASSERT_TRUE(mappingFor(first, m));
            std::int32_t edgeX = 0;
            std::int32_t edgeY = 0;
            hoop->getHoopSize(edgeX, edgeY);
            // Only the hoop's height is of use here. Design y grows upwards, so the far edge is
            // the upper one on the screen, and 35 pixels below it means adding 35 to its y.
            edgeX = 0;
            m.designToScreen(edgeX, edgeY);
            std::int32_t startX = reference.startX;
            std::int32_t startY = reference.startY;
            m.designToScreen(startX, startY);
            const std::int32_t markerY = edgeY + 35;
            // If both positions fell on the same row, a marker that was not shifted would pass as
            // well.
            ASSERT_NE(markerY, startY) << "the shift must move the start";
            paintWith(first);
            EXPECT_EQ(pixel(startX, markerY + 8), 0x000000u) << "the marker's upright at the shifted start";
            EXPECT_EQ(pixel(startX + 8, markerY), 0x000000u) << "the marker's crossbar at the shifted start";
            EXPECT_NE(pixel(startX + 8, startY), 0x000000u) << "no marker at the unshifted start";
        });
    }

    // A widget bound to the drawer paints through it whenever the widget
    // framework redraws the screen: the hoop as background, its outline and
    // the design inside the widget, nothing of them around.
    TEST_F(Drawer, AWidgetBoundToTheDrawerShowsTheHoopAndTheDesign)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addSquare(100, 100, 899, 899, 0x0000FF);
            drawer->setViewKind(0);
            auto* widget = makeWidget(100, 100, 220, 220, S::kDrawHoop);
            auto* look = new UIF::CUIFVisualAspect;
            // The grey fill differs from the hoop's white, so white in the middle cannot come from
            // the widget's own background.
            look->getFillColor().setRGB(0x80, 0x80, 0x80);
            widget->setVisualAspect(look);
            widget->setPresentationModel(drawer);
            // The drawer is not called directly here; the binding made just before has to bring
            // the framework's redraw to it.
            paint();
            EXPECT_EQ(pixel(210, 210), 0xFFFFFFu) << "the hoop as background";
            const PegRect inside(100, 100, 319, 319);
            const PegRect around(94, 94, 325, 325);
            for (const std::uint32_t colour : { 0x0000FFu, 0x204080u }) {
                EXPECT_GT(countInRect(inside, colour), 0) << std::hex << colour;
                // The outer rectangle is 6 pixels larger on each side. Equal counts mean that none
                // of these pixels lie in that ring, and the check above rules out two counts of
                // zero.
                EXPECT_EQ(countInRect(around, colour), countInRect(inside, colour)) << std::hex << colour;
            }
            widget->setPresentationModel(nullptr);
        });
    }

} // namespace
} // namespace UICEby
