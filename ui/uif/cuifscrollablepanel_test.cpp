// The scrollable panel (drag, fling, rubber band, show range, shadows), the
// clickables inside it, and the popup panel.

#include "ui/uif/cuifscrollablepanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "peg/L32Screen.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifpopuppanel.h"
#include "ui/uif/cuifvisuallook.h"

namespace UIF {
namespace {

    using test::CCountingAction;
    using test::CHeld;
    using test::CTestWidget;

    // A viewport of 400 x 200 at (100, 50) holding a panel of 400 x 600.
    template <class Screen> class CScrollFixture : public test::CUIFKitFixtureOn<Screen> {
    protected:
        void SetUp() override
        {
            test::CUIFKitFixtureOn<Screen>::SetUp();
            viewport = this->addWidget(100, 50, 400, kViewportHeight, model.get());
            panel = new CUIFScrollablePanel(0, 0, 400, 600);
            viewport->addChild(panel, false);
        }
        // A move carries its vertical travel in rect.bottom, apart from the point, so a test can
        // drag by dy while x and y stay where they are. The message is dispatched from the root,
        // which picks the widget, and whatever it queues is handled before send returns.
        void send(std::uint16_t type, int x, int y, std::int32_t data = 0, int dy = 0)
        {
            PegMessage m(type, nullptr, data);
            m.point = PegPoint { x, y };
            m.rect.bottom = dy;
            this->root->dispatch(m);
            this->drain();
        }
        void tick()
        {
            // The drain afterwards lets the panel handle what the timer queued, so a test can look
            // at the result at once.
            this->queue->timerTick();
            this->drain();
        }
        // Hands the message straight to the panel, without the root or the queue. y and h are
        // lines of the content, not of the screen.
        void showRange(int y, int h)
        {
            PegMessage m(PegMessage::showRange, panel);
            m.extra[0] = y;
            m.extra[1] = h;
            panel->message(m);
        }
        // Negative once the content is scrolled down: -40 means that 40 lines are hidden above the
        // viewport.
        int top() const { return panel->outerRect().top - viewport->clientRect().top; }

        // A plain member and not a constant, so that a derived fixture can set it before SetUp
        // builds the viewport.
        int kViewportHeight = 200;
        CHeld<CUIFDefaultPresentationModel> model;
        CTestWidget* viewport = nullptr;
        CUIFScrollablePanel* panel = nullptr;
    };

    using UIFScrollablePanel = CScrollFixture<test::CRecordingScreen>;

    TEST_F(UIFScrollablePanel, MeasuresItsViewport)
    {
        // 600 lines of content less the 200 in view leave 400 to scroll.
        EXPECT_EQ(panel->getScrollRange(), 400);
        // 50 is a quarter of the viewport's 200 lines.
        EXPECT_EQ(panel->getOverscrollLimit(), 50);
        EXPECT_EQ(panel->getWidgetType(), 0);
    }

    TEST_F(UIFScrollablePanel, AFlingSlowsByTheFrictionEveryTickAndStops)
    {
        send(PegMessage::pointerDown, 200, 150);
        send(PegMessage::pointerMove, 200, 140, 1, -10);
        ASSERT_TRUE(panel->isTicking());
        tick();
        // 10 pixels up within a time step of 0.05 s make -200 pixels a second.
        EXPECT_FLOAT_EQ(panel->getVelocity(), -200.0F);
        EXPECT_EQ(top(), -10);
        send(PegMessage::pointerUp, 200, 140);
        EXPECT_TRUE(panel->hasStatus(PegThing::statusHasCapture)); // kept while it flings
        std::vector<float> velocities;
        // The bound of 60 ends the loop even if the panel never stops ticking; the check after the
        // loop then fails instead of the test hanging.
        for (int i = 0; i < 60 && panel->isTicking(); ++i) {
            tick();
            velocities.push_back(panel->getVelocity());
        }
        // Guards the indexes below and the call of back().
        ASSERT_GE(velocities.size(), 18U);
        // The friction of 200 takes 200 * 0.05 = 10 off the speed in each tick, so the 17 values
        // run from -190 to -30. The last ticks are left to the looser checks that follow.
        for (std::size_t i = 0; i < 17; ++i)
            EXPECT_FLOAT_EQ(velocities[i], -190.0F + 10.0F * static_cast<float>(i)) << i;
        EXPECT_FALSE(panel->isTicking());
        EXPECT_FALSE(queue->hasTimer(panel, CUIFScrollablePanel::kScrollTimer));
        EXPECT_FALSE(panel->hasStatus(PegThing::statusHasCapture));
        EXPECT_TRUE(CUIFWidget::getDirtyRect().contains(viewport->clientRect()));
        EXPECT_LT(std::fabs(velocities.back()), 10.0F);
        // The drag gave 10 pixels. The 17 speeds checked above add up to 1870, which at 0.05 s a
        // tick is about 93 more, so -90 leaves room for rounding.
        EXPECT_LT(top(), -90);
    }

    TEST_F(UIFScrollablePanel, PullsLessPastTheTopAndSpringsBack)
    {
        send(PegMessage::pointerDown, 200, 100);
        std::vector<int> tops;
        for (int i = 0; i < 4; ++i) {
            // The same 20 pixels every time, so a difference between the steps comes from the
            // panel and not from the input.
            send(PegMessage::pointerMove, 200, 100, 1, 20);
            tick();
            tops.push_back(top());
        }
        EXPECT_EQ(tops[0], 20);
        for (std::size_t i = 1; i < tops.size(); ++i) {
            EXPECT_GT(tops[i], tops[i - 1]);
            // Two steps are needed for a comparison, so it starts with the third position: each
            // step past the end must be shorter than the one before.
            if (i > 1) {
                EXPECT_LT(tops[i] - tops[i - 1], tops[i - 1] - tops[i - 2]);
            }
        }
        send(PegMessage::pointerUp, 200, 100);
        for (int i = 0; i < 40 && panel->isTicking(); ++i)
            tick();
        EXPECT_FALSE(panel->isTicking());
        EXPECT_EQ(top(), 0);
        // The offset is a float and may keep a fraction after the spring back, while the position
        // on the screen must be exactly 0.
        EXPECT_LT(std::fabs(panel->getOffset()), 1.0F);
    }

    TEST_F(UIFScrollablePanel, HideAndResizeStopTheTimerAtOnce)
    {
        for (const std::uint16_t type : { PegMessage::hide, PegMessage::resize }) {
            // The hide of the first round takes the panel off the viewport, so the second round
            // has to add it again.
            if (!panel->isShown())
                viewport->addChild(panel, false);
            send(PegMessage::pointerDown, 200, 150);
            send(PegMessage::pointerMove, 200, 120, 1, -30);
            tick();
            ASSERT_TRUE(panel->isTicking());
            PegMessage m(type, panel);
            // A resize carries the new rectangle. Passing the present one keeps the size, so what
            // changes comes from the message alone.
            m.rect = panel->outerRect();
            panel->message(m);
            EXPECT_FALSE(panel->isTicking()) << type;
            EXPECT_FALSE(queue->hasTimer(panel, CUIFScrollablePanel::kScrollTimer)) << type;
            EXPECT_FALSE(panel->hasStatus(PegThing::statusHasCapture)) << type;
            // Ends the gesture, so that the next round starts with a fresh press.
            send(PegMessage::pointerUp, 200, 120);
        }
        EXPECT_EQ(panel->getOffset(), 0.0F); // the resize's
    }

    TEST_F(UIFScrollablePanel, ShowRangeBringsARowIntoView)
    {
        showRange(100, 50); // in view
        EXPECT_EQ(top(), 0);
        showRange(300, 50); // below: to the top
        EXPECT_EQ(top(), -300);
        showRange(500, 50); // the rest is shorter than the viewport: bottoms align
        EXPECT_EQ(top(), -400);
        EXPECT_EQ(panel->outerRect().bottom, viewport->clientRect().bottom);
        showRange(0, 50); // above
        EXPECT_EQ(top(), 0);
    }

    class UIFScrollableNarrowViewport : public UIFScrollablePanel {
    protected:
        void SetUp() override
        {
            // Must come before the base SetUp, which builds the viewport with this height.
            kViewportHeight = 3;
            UIFScrollablePanel::SetUp();
        }
    };

    TEST_F(UIFScrollableNarrowViewport, WithoutARubberBandNothingPullsPastAnEnd)
    {
        // A quarter of 3 lines rounds down to 0, the case in which a pull measured against the
        // limit would divide by zero. The isfinite check below watches for that.
        ASSERT_EQ(panel->getOverscrollLimit(), 0);
        send(PegMessage::pointerDown, 200, 51);
        for (int i = 0; i < 3; ++i) {
            send(PegMessage::pointerMove, 200, 51, 1, 20);
            tick();
            EXPECT_TRUE(std::isfinite(panel->getOffset()));
        }
        // The first move of 20 counts in full; the two after it start past the end and add
        // nothing.
        EXPECT_EQ(top(), 20); // the first move starts at the end itself
    }

    TEST_F(UIFScrollablePanel, AClickableInsideFiresOnReleaseAndADragScrolls)
    {
        CHeld<CUIFDefaultPresentationModel> buttonModel;
        CHeld<CCountingAction> action;
        auto* button = new CUIFActionButton(10, 10, 100, 40, buttonModel.get(), 7);
        panel->addChild(button, true);
        button->addActionCB(action.get());
        // The style asks for firing on the press, but inside a scrollable panel the button waits
        // for the release, since a press may still turn into a drag.
        ASSERT_TRUE((button->getStyle() & CUIFClickable::kStyleFireOnPress) != 0);
        EXPECT_FALSE(button->firesOnPress());

        // A sideways move of any length keeps the press.
        send(PegMessage::pointerDown, 130, 80);
        EXPECT_TRUE(button->isPressed());
        EXPECT_EQ(action->count, 0);
        // 70 pixels sideways but only 6 down: the vertical way alone decides, and 6 is still a
        // press.
        send(PegMessage::pointerMove, 200, 86, 1, 6);
        EXPECT_TRUE(button->isPressed());
        EXPECT_FALSE(panel->isTicking());
        send(PegMessage::pointerUp, 200, 86);
        EXPECT_EQ(action->count, 1);

        // Seven pixels down end the press; the panel takes the move.
        send(PegMessage::pointerDown, 130, 80);
        send(PegMessage::pointerMove, 130, 87, 1, 7);
        EXPECT_FALSE(button->isPressed());
        EXPECT_FALSE(button->hasStatus(PegThing::statusHasCapture));
        // The capture goes from the button to the panel within the same move, so the drag goes on
        // without a new press.
        EXPECT_TRUE(panel->hasStatus(PegThing::statusHasCapture));
        EXPECT_TRUE(panel->isTicking());
        tick();
        // The 7 pixels that ended the press also move the content; none are lost.
        EXPECT_EQ(top(), 7);
        send(PegMessage::pointerUp, 130, 87);
        // Still 1 from the first click: a release after a drag doesn't fire the action.
        EXPECT_EQ(action->count, 1);
    }

    class UIFPopupPanel : public test::CUIFKitFixture {};

    TEST_F(UIFPopupPanel, ACloseOrAReleaseTakesItOffWithoutDeletingIt)
    {
        auto* popup = new CUIFPopupPanel(10, 10, 100, 50);
        // Both rounds use the same popup, which works only because closing takes it off its parent
        // and leaves the object alive.
        for (const std::uint16_t type : { PegMessage::close, PegMessage::pointerUp }) {
            root->addChild(popup, false);
            ASSERT_TRUE(popup->isShown());
            EXPECT_EQ(popup->message(PegMessage(type, popup)), CUIFPopupPanel::kClosed);
            EXPECT_EQ(popup->parent(), nullptr) << type;
            EXPECT_FALSE(popup->isShown());
        }
        // After two closings it can still be shown again.
        root->addChild(popup, false);
        EXPECT_TRUE(popup->isShown());
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFPopupPanel, ATouchOnWhatItShowsTakesItOff)
    {
        auto* popup = new CUIFPopupPanel(10, 10, 100, 50);
        test::CHeld<CUIFDefaultPresentationModel> model;
        popup->addChild(new test::CTestWidget(20, 20, 40, 20, model.get()), false);
        root->addChild(popup, false);
        for (const std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
            PegMessage m(type);
            // The point lies inside the child, which covers 20 to 59 across and 20 to 39 down, so
            // the touch meets the child and not the popup's bare area.
            m.point = PegPoint { 30, 25 };
            m.data = type == PegMessage::pointerDown ? 1 : 0;
            // Goes through the queue, unlike the test above, which hands its messages to the popup
            // itself.
            queue->push(m);
            drain();
        }
        EXPECT_EQ(popup->parent(), nullptr) << "the release over its text closes it";
        // Once taken off, the popup has no parent to delete it, so the test has to.
        delete popup;
    }

    using UIFScrollShadow = CScrollFixture<L32Screen>;

    TEST_F(UIFScrollShadow, ShadowRowsDarkenTowardTheViewportsEdge)
    {
        CUIFVisualAspect* aspect = panel->getVisualAspect(0);
        aspect->setBorderStyle(1);
        aspect->getFillColor() = CUIFColor(0xFFFFFFu);
        showRange(40, 400);
        ASSERT_EQ(top(), -40);
        // The pixels are read from the screen, so everything is marked dirty and drawn first.
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();

        const PegRect client = viewport->clientRect();
        // Here alpha is the share of the white ground that shines through the shadow's 45: 72
        // gives 72 + 45 * 183 / 255 = 104, and 240 gives 242.
        auto shade = [](int alpha) {
            const int c = alpha + 45 * (255 - alpha) / 255;
            return static_cast<std::uint32_t>(c << 16 | c << 8 | c);
        };
        for (int row = 0; row < 7; ++row) {
            // The step is 200 / 7 = 28 in whole numbers, so alpha runs from 72 in row 0, the
            // darkest, to 240 in row 6.
            const int alpha = 240 - (6 - row) * ((240 - 40) / 7);
            const int y = client.top + row;
            EXPECT_EQ(screen->getPixel(client.left, y) & 0xFFFFFFu, shade(alpha)) << "row " << row;
            EXPECT_EQ(screen->getPixel(client.right - 5, y) & 0xFFFFFFu, shade(alpha)) << "row " << row;
            // The shadow leaves out the five columns at the right edge, which are the indicator's
            // width.
            EXPECT_EQ(screen->getPixel(client.right - 4, y) & 0xFFFFFFu, 0xFFFFFFu) << "row " << row;
        }
        EXPECT_EQ(screen->getPixel(client.left, client.top + 7) & 0xFFFFFFu, 0xFFFFFFu);
        // The faintest row must still differ from white, or the check of row 6 would pass without
        // a shadow.
        EXPECT_NE(shade(240), 0xFFFFFFu);
    }

    TEST_F(UIFScrollShadow, WhileItScrollsTheIndicatorShowsThePartInView)
    {
        CUIFVisualAspect* aspect = panel->getVisualAspect(0);
        aspect->setBorderStyle(1);
        // A grey ground, because the indicator is white and wouldn't show on a white one.
        aspect->getFillColor() = CUIFColor(0x808080u);
        showRange(40, 400);
        send(PegMessage::pointerDown, 200, 150);
        send(PegMessage::pointerMove, 200, 150, 1, 0); // ticks from now on, not moved yet
        ASSERT_TRUE(panel->isTicking());
        CUIFWidget::addDirtyRect(root->clipRect());
        CUIFWidget::flushDirtyRect();

        // A third of the content is in view, 40 of 600 above it: from 13
        // lines below the top for 66 lines, two columns left of the edge.
        const int top = viewport->clientRect().top;
        auto at = [&](int x, int y) { return screen->getPixel(x, y) & 0xFFFFFFu; };
        EXPECT_EQ(at(497, top + 13), 0xFFFFFFu);
        EXPECT_EQ(at(496, top + 78), 0xFFFFFFu);
        EXPECT_EQ(at(498, top + 40), 0xFFFFFFu);
        EXPECT_EQ(at(497, top + 12), 0x808080u);
        EXPECT_EQ(at(497, top + 79), 0x808080u);
        EXPECT_EQ(at(495, top + 40), 0xFAFAFAu); // the faint edges
        EXPECT_EQ(at(499, top + 40), 0xFAFAFAu);
        // The outer column is still empty in the first line, where the middle one is already
        // white: the bar's ends are rounded.
        EXPECT_EQ(at(495, top + 13), 0x808080u);
        send(PegMessage::pointerUp, 200, 150);
    }

} // namespace
} // namespace UIF
