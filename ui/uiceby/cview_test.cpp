/*
 * Checks how a view maps the hoop onto its widget while zoom models, pans, gestures and actions
 * act on it, and what the drawer then hands to the screen. The tests call show() first, which
 * builds the widget and its view at the fit, and then compare the view's mapping, models or
 * document with values worked out from a 200 pixel widget and a 999 unit hoop. Work on the view
 * runs inside onUi(). Where a parameter message is expected, the test leaves onUi(), lets the
 * messages settle and then reads what the listener collected.
 */
#include "ui/uiceby/cview.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/uiceby/cdesigntransformationshare.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/testing/uicebydrawingtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace UICEby {
namespace {

    // Holds the reference of an action the drawer made.
    class CHeldPos {
    public:
        // Takes its own reference, which the destructor gives back, so the action stays valid for
        // the whole scope. The pointer must not be null.
        explicit CHeldPos(UIF::IUIFActionPosCB* action)
            : mAction(action)
        {
            mAction->addRef();
        }
        ~CHeldPos() { mAction->release(); }
        // Not copyable: a copy would release the same reference a second time.
        CHeldPos(const CHeldPos&) = delete;
        CHeldPos& operator=(const CHeldPos&) = delete;
        UIF::IUIFActionPosCB* operator->() const { return mAction; }

    private:
        UIF::IUIFActionPosCB* mAction;
    };

    // A view on a 200 x 200 widget at (0, 0) showing the 999 x 999 hoop.
    class Views : public test::CDrawingTest {
    protected:
        // Hands its results out through the members, because ASSERT_* compiles only in a function
        // returning void. The hoop position starts at the hoop's middle, 999 / 2 = 499 in both
        // directions, so a test that needs an off-centre position sets it afterwards.
        void show()
        {
            widget = makeWidget(0, 0, 200, 200, CUICEbyDrawer::kDrawHoop);
            hoop->setHoopPosition(hoopWidth / 2, hoopHeight / 2);
            drawer->setViewKind(0);
            initView("EditView", widget);
            view = drawer->findView("EditView");
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->getWidget(), widget);
        }
        // The gesture sits at (99, 99), the middle of a widget whose pixels run from 0 to 199. The
        // movement is zero unless the test also wants the view to pan.
        UIF::CUIFGestureRecord gesture(std::int32_t code, float value, std::int32_t dx = 0, std::int32_t dy = 0)
        {
            UIF::CUIFGestureRecord g;
            g.code = code;
            g.value = value;
            g.x = 99;
            g.y = 99;
            g.movementX = dx;
            g.movementY = dy;
            return g;
        }
        // Both stay null until show() has run.
        UIF::test::CTestWidget* widget = nullptr;
        CView* view = nullptr;
    };

    TEST_F(Views, TheZoomStepsRunFromTheHoopToThreePixelsAUnit)
    {
        onUi([&] {
            show();
            EXPECT_FLOAT_EQ(view->getFitScale(), 0.196F);
            EXPECT_FLOAT_EQ(view->getMinScale(), 0.196F) << "never above the fit";
            EXPECT_FLOAT_EQ(view->getMaxScale(), 3.0F);
            EXPECT_EQ(view->getZoom(), 0.0F);
            UIF::CUIFValueModel* zoomIn = drawer->getModelZoomIn("EditView");
            UIF::CUIFValueModel* panning = drawer->getModelIsPanning("EditView");
            EXPECT_EQ(zoomIn, view->getModelZoomIn()) << "one model per view";
            zoomIn->setValue(4.0F);
            // The steps are not even: 4 of 5 covers only a fifth of the range. 0.196 + 2.804 * 0.2
            // = 0.7568, times 1000 is 756.8, and the cast cuts it to 756.
            EXPECT_EQ(view->getMapping().screenExtentX, static_cast<std::int32_t>(1000 * (0.196 + (3.0 - 0.196) * 0.2)))
                << "20 % of the way";
            EXPECT_TRUE(panning->isVisible());
            // The visible area is asked of the class, not of this view. It is empty at the fit and
            // filled only while zoomed, which the step back to 0 below confirms.
            EXPECT_FALSE(CView::visibleArea().isEmpty());
            zoomIn->setValue(5.0F);
            EXPECT_EQ(view->getMapping().screenExtentX, 3000);
            EXPECT_FLOAT_EQ(zoomIn->getValue(), 5.0F);
            zoomIn->setValue(0.0F);
            EXPECT_TRUE(CView::visibleArea().isEmpty());
            EXPECT_FALSE(panning->isVisible());
            EXPECT_EQ(view->getMapping().screenExtentX, 196);
        });
    }

    TEST_F(Views, AZoomStepCentresTheHoopPositionOnlyWhenItWouldLeaveTheWidget)
    {
        onUi([&] {
            show();
            // 550 is only 51 units from the hoop's middle, so this moderate zoom keeps it within
            // the 200 pixels and the centre stays at 99.
            ASSERT_TRUE(hoop->setHoopPosition(550, 550));
            view->setZoom(0.8F);
            EXPECT_EQ(view->getMapping().screenCentreX, 99) << "still inside: not moved";
            // Back to the fit first, so that the next zoom does not start from the mapping left by
            // the step before.
            view->setZoom(0.0F);
            ASSERT_TRUE(hoop->setHoopPosition(900, 900));
            // At 3 pixels a unit, 900 would lie about 401 * 3 = 1203 pixels from the middle, far
            // outside the widget, so the view has to centre it.
            view->setZoom(1.0F);
            std::int32_t x = 900;
            std::int32_t y = 900;
            view->getMapping().designToScreen(x, y);
            EXPECT_EQ(x, 99);
            EXPECT_EQ(y, 99);
        });
    }

    TEST_F(Views, PanningKeeps150PixelsOfTheHoopInside)
    {
        onUi([&] {
            show();
            view->setZoom(1.0F);
            // Far more than the limit allows, so the result shows the limit and not the movement.
            // Design y grows upwards and screen y downwards: a negative movement pushes the hoop
            // up until its bottom edge is 150 pixels below the widget's top.
            view->panBy(5000, -5000);
            std::int32_t leftX = 0;
            std::int32_t bottomY = 0;
            view->getMapping().designToScreen(leftX, bottomY);
            EXPECT_EQ(leftX, 199 - 150) << "the hoop's left edge";
            EXPECT_EQ(bottomY, 0 + 150) << "the hoop's bottom edge";
            // Larger than the first pan, as it has to cross the whole zoomed hoop, about 3000
            // pixels wide, to reach the opposite limits.
            view->panBy(-20000, 20000);
            std::int32_t rightX = 999;
            std::int32_t topY = 999;
            view->getMapping().designToScreen(rightX, topY);
            EXPECT_EQ(rightX, 0 + 150);
            EXPECT_EQ(topY, 199 - 150);
        });
    }

    TEST_F(Views, PinchingSnapsBackAtTheFitAndHasNoUpperLimit)
    {
        onUi([&] {
            show();
            // Shrinking from the fit would give 0.196 * 0.8, below the smallest scale, so the
            // mapping must come back as the fit.
            view->onGesture(gesture(2, 0.8F));
            EXPECT_TRUE(view->getMapping().equals(view->getFitMapping()));
            // 1.2 to the power of 20 is about 38, which takes the scale from 0.196 to about 7.5,
            // well above the 6 asked for below.
            for (int i = 0; i < 20; ++i)
                view->onGesture(gesture(2, 1.2F));
            EXPECT_GT(view->currentScale(), 3.0 * 2) << "beyond the zoom model's maximum";
            EXPECT_EQ(view->getZoom(), 0.0F) << "the zoom model is not moved";
            const CDesignViewMapping before = view->getMapping();
            for (const float bad : { 0.0F, -1.0F, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity() })
                view->onGesture(gesture(2, bad));
            EXPECT_TRUE(view->getMapping().equals(before)) << "no ratio, no change";
        });
    }

    // Forwards to the real screen and keeps every line end and polygon point.
    class CWatchedScreen : public L32Screen {
    public:
        using L32Screen::L32Screen;
        // Records the raw coordinates before the real screen sees them, so the test judges what
        // the caller passed and not what became visible.
        void line(int x1, int y1, int x2, int y2, const PegColor& color, int width) override
        {
            points.push_back({ x1, y1 });
            points.push_back({ x2, y2 });
            L32Screen::line(x1, y1, x2, y2, color, width);
        }
        void polygon(const PegPoint* p, int count, const PegColor& color, int frameWidth) override
        {
            points.insert(points.end(), p, p + count);
            L32Screen::polygon(p, count, color, frameWidth);
        }
        // An ellipse has no points of its own, so two opposite corners of its box stand for its
        // extent.
        void ellipse(const PegRect& rect, const PegColor& color, int frameWidth) override
        {
            points.push_back({ rect.left, rect.top });
            points.push_back({ rect.right, rect.bottom });
            L32Screen::ellipse(rect, color, frameWidth);
        }
        std::vector<PegPoint> points;
    };

    TEST_F(Views, ADeepPinchHandsTheKitOnlyPointsNearTheWidget)
    {
        onUi([&] {
            CUICEbySettings::get().artisticView = false;
            addInnerSquare();
            addDesign({ { 0, 0 }, { 999, 999 }, { 0, 999 }, { 500, 0 } }, 0xFF0000);
            show();
            // Each step also moves by 3 pixels, so scale and pan build up together. The NaN
            // gesture after the loop must not leave a mapping that spoils the drawing.
            for (int i = 0; i < 20; ++i)
                view->onGesture(gesture(2, 1.2F, 3, 3));
            view->onGesture(gesture(2, std::numeric_limits<float>::quiet_NaN()));
            CWatchedScreen watched(PegRect(0, 0, 799, 479));
            PegThing::setScreen(&watched);
            watched.invalidate(widget->clipRect());
            watched.beginDraw(widget);
            drawer->draw(widget);
            watched.endDraw();
            EXPECT_FALSE(watched.points.empty());
            for (const PegPoint& p : watched.points) {
                // The 10 pixels allow for edges cut a little outside the widget to keep them out
                // of sight. EXPECT rather than ASSERT matters here: an ASSERT would leave the
                // lambda before the fixture's screen is put back.
                EXPECT_GE(p.x, 0 - 10);
                EXPECT_LE(p.x, 199 + 10);
                EXPECT_GE(p.y, 0 - 10);
                EXPECT_LE(p.y, 199 + 10);
            }
            // Must happen before the lambda ends, since the watched screen is a local object and
            // dies there.
            PegThing::setScreen(screen.get());
        });
    }

    TEST_F(Views, ATwoFingerTapTogglesTheGridAndReturnsToTheFit)
    {
        PARI::test::COwner* owner = nullptr;
        onUi([&] {
            owner = new PARI::test::COwner();
            owner->listenToParameter(PARI::EBY_GRID_MODE, true);
            show();
            view->setZoom(1.0F);
            view->onGesture(gesture(10, 0.0F));
            // The mapping returns to the fit while the zoom value keeps 1, so the two may differ
            // after this gesture.
            EXPECT_TRUE(view->getMapping().equals(view->getFitMapping()));
            EXPECT_EQ(view->getZoom(), 1.0F) << "zoom stays";
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> seen = owner->take();
        // Stops the test here if the count is wrong, because the lines below index the first
        // entry.
        ASSERT_EQ(seen.size(), 1U);
        EXPECT_EQ(seen[0].id, PARI::EBY_GRID_MODE);
        EXPECT_EQ(seen[0].value.substr(0, 1), "2");
        onUi([&] { delete owner; });
    }

    TEST_F(Views, ARotateStepTurnsTheSelectionAndPansWhenZoomed)
    {
        onUi([&] {
            addInnerSquare();
            document->selectDesign(0);
            show();
            const std::int32_t undos = document->getUndoControl()->getUndoCount();
            view->setZoom(1.0F);
            const std::int32_t centre = view->getMapping().screenCentreX;
            // 370 degrees is one full turn and 10 more, so the share must report 10. The same
            // gesture carries a movement of 5 pixels, which pans the zoomed view, and the turn
            // adds a single undo step.
            view->onGesture(gesture(5, 370.0F, 5, 0));
            EXPECT_FLOAT_EQ(document->findShareOf(document->getSelectedDesign())->getAngle(), 10.0F);
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undos + 1);
            EXPECT_EQ(view->getMapping().screenCentreX, centre + 5);
            view->onGesture(gesture(5, std::numeric_limits<float>::quiet_NaN(), 5, 0));
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), undos + 1) << "no angle, no turn";
        });
    }

    TEST_F(Views, MoveOrPanMovesTheDesignUnlessZoomedWithPanMode)
    {
        onUi([&] {
            addInnerSquare();
            document->selectDesign(0);
            show();
            CHeldPos moveOrPan(drawer->getActionMoveOrPan("EditView"));
            UIF::CUIFPositionRecord drag;
            drag.movementX = 10;
            // The same movement is sent without a press first, to show that the press and not the
            // movement starts the action.
            drag.pressed = false;
            moveOrPan->execute(widget, drag);
            EXPECT_EQ(document->findShareOf(document->getSelectedDesign())->getPositionX(), 0) << "not pressed";
            drag.pressed = true;
            moveOrPan->execute(widget, drag);
            const std::int32_t moved = document->findShareOf(document->getSelectedDesign())->getPositionX();
            EXPECT_NE(moved, 0) << "zoom 0 moves the design";
            view->setZoom(1.0F);
            const std::int32_t centre = view->getMapping().screenCentreX;
            // Zooming alone is enough to make the action pan; switching the panning model off
            // below gives the drag back to the design although the view is still zoomed.
            moveOrPan->execute(widget, drag);
            EXPECT_EQ(view->getMapping().screenCentreX, centre + 10) << "zoomed: pans";
            drawer->getModelIsPanning("EditView")->setValue(0.0F);
            moveOrPan->execute(widget, drag);
            EXPECT_NE(document->findShareOf(document->getSelectedDesign())->getPositionX(), moved)
                << "pan mode off: moves";
        });
    }

    TEST_F(Views, TheBoundingBoxSwitchSendsOnlyAChange)
    {
        PARI::test::COwner* owner = nullptr;
        onUi([&] {
            owner = new PARI::test::COwner();
            owner->listenToParameter(PARI::EBY_DESIGN_BOUNDING_BOX, true);
            // The switch is already off, so this sets no new value. Settling before the check
            // gives a wrongly sent message time to arrive.
            drawer->getModelBoundingBox()->setValue(0.0F);
        });
        oxf::test::settle();
        EXPECT_TRUE(owner->take().empty());
        onUi([&] { drawer->getModelBoundingBox()->setValue(1.0F); });
        oxf::test::settle();
        EXPECT_EQ(owner->take().size(), 1U);
        onUi([&] { delete owner; });
    }

    // A hoop without size: the views stay at their fit, nothing divides by 0.
    class ViewsOfAHoopWithoutSize : public Views {
    protected:
        void SetUp() override
        {
            // The sizes are cleared before the base set-up so that it already runs with them.
            hoopWidth = 0;
            hoopHeight = 0;
            Views::SetUp();
        }
    };

    TEST_F(ViewsOfAHoopWithoutSize, ZoomAndPanStayClean)
    {
        onUi([&] {
            show();
            UIF::CUIFValueModel* zoomIn = drawer->getModelZoomIn("EditView");
            for (int step = 0; step <= 5; ++step) {
                zoomIn->setValue(static_cast<float>(step));
                // An extent of at least 1 keeps the mapping usable as a divisor at every zoom
                // step.
                EXPECT_GE(view->getMapping().screenExtentX, 1);
            }
            view->panBy(40, 40);
            paintWith(widget);
            EXPECT_EQ(view->getMinScale(), view->getFitScale());
        });
    }

} // namespace
} // namespace UICEby
