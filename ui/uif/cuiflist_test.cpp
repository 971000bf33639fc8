// Lists: the window onto the model's range, scrolling, the position text,
// the deferred refresh, and template lists that lay out a grid in a
// scrollable panel.

#include "ui/uif/cuiflist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "peg/PegMessage.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifsimpletextpresentationmodel.h"
#include "ui/uif/iuiftextprovider.h"

namespace UIF {
namespace {

    using test::CHeld;

    // The default 60 by 30 size leaves a gap of 10 between items placed 70 apart.
    CUIFActionButton* button(std::int16_t x = 0, std::int16_t y = 0, std::int16_t w = 60, std::int16_t h = 30)
    {
        return new CUIFActionButton(x, y, w, h);
    }

    // A fixed list of four items over a model 0..9, step 4, with both
    // scroll buttons.
    class UIFList : public test::CUIFKitFixture {
    protected:
        void SetUp() override
        {
            test::CUIFKitFixture::SetUp();
            // Set before the list is made: with the model's default minimum of 0 this gives the
            // ten values 0 to 9.
            model->setMax(9.0F);
            list = makeList(4);
        }
        void TearDown() override
        {
            // The option is shared by all lists in the process, so it is cleared here or it would
            // carry over into later tests.
            CUIFList::setGlobalOption(CUIFList::kOptionKeepScrollButtons, false);
            test::CUIFKitFixture::TearDown();
        }
        // Without a model in over the list uses the fixture's own. Each call points back and
        // forward at the new list's buttons, so after a second call they no longer name those of
        // the first list. The list itself is not added to root; show() or the test does that.
        CUIFList* makeList(std::int32_t step, CUIFValueModel* over = nullptr)
        {
            auto* made = new CUIFList(10, 10, 300, 40, over != nullptr ? over : model.get());
            made->setScrollStep(step);
            // Items start at x 0, 70, 140 and 210, and all four fit the list's width of 300.
            for (int i = 0; i < 4; ++i)
                made->addItem(button(static_cast<std::int16_t>(i * 70)));
            back = button(0, 100);
            forward = button(100, 100);
            // The scroll buttons are children of root, not of the list, and sit at y 100, below
            // the list's 40 high area.
            root->addChild(back, false);
            root->addChild(forward, false);
            made->setScrollBackButton(back);
            made->setScrollForwardButton(forward);
            return made;
        }
        void show() { root->addChild(list, false); }
        // Pressed and released at the point, through the kit's hit test.
        void touch(int x, int y)
        {
            // The queue is drained after each message, so the press is fully handled before the
            // release is pushed.
            for (const std::uint16_t type : { PegMessage::pointerDown, PegMessage::pointerUp }) {
                PegMessage m(type);
                m.point = PegPoint { x, y };
                m.data = type == PegMessage::pointerDown ? 1 : 0;
                queue->push(m);
                drain();
            }
        }
        std::string text() { return list->getPositionTextModel()->getTextProvider()->getText(); }
        // The items shown, as values, and the selected one (-1: none).
        std::vector<int> shown()
        {
            // Position plus index is the value only because the models in these tests start at 0;
            // the list itself also adds the truncated minimum.
            std::vector<int> values;
            for (int i = 0; i < list->getItemCount(); ++i) {
                if (list->getItemButton(i)->isVisible())
                    values.push_back(list->getScrollPosition() + i);
            }
            return values;
        }
        int selected()
        {
            for (int i = 0; i < list->getItemCount(); ++i) {
                if (list->getItemButton(i)->isSelected())
                    return list->getScrollPosition() + i;
            }
            return -1;
        }

        CHeld<CUIFDefaultValueModel> model;
        CUIFList* list = nullptr;
        CUIFActionButton* back = nullptr;
        CUIFActionButton* forward = nullptr;
    };

    TEST_F(UIFList, ScrollsByItsStepWithThePageInTheText)
    {
        show();
        EXPECT_EQ(shown(), (std::vector<int> { 0, 1, 2, 3 }));
        // Ten values at step 4 make pages of 4, 4 and 2 values, hence three. Position 0 is page 1,
        // 4 is page 2 and 8 is page 3.
        EXPECT_EQ(text(), "1 / 3");
        EXPECT_FALSE(back->isEnabled());
        EXPECT_TRUE(forward->isEnabled());

        forward->fireAction(0);
        EXPECT_EQ(shown(), (std::vector<int> { 4, 5, 6, 7 }));
        EXPECT_EQ(text(), "2 / 3");
        forward->fireAction(0);
        EXPECT_EQ(shown(), (std::vector<int> { 8, 9 })); // 10 and 11 hidden
        EXPECT_EQ(text(), "3 / 3");
        EXPECT_FALSE(forward->isEnabled());
        EXPECT_TRUE(back->isEnabled());
        // One more press at the end must leave the position at 8; 12 would show nothing.
        forward->fireAction(0);
        EXPECT_EQ(list->getScrollPosition(), 8);

        // Back from position 2 with step 4 lands on 0, not below.
        back->fireAction(0);
        // Two presses go 8, 4, 0. The step of 2 then leads to position 2, from where a step of 4
        // would reach -2 and is cut to 0.
        back->fireAction(0);
        list->setScrollStep(2);
        forward->fireAction(0);
        ASSERT_EQ(list->getScrollPosition(), 2);
        list->setScrollStep(4);
        back->fireAction(0);
        EXPECT_EQ(list->getScrollPosition(), 0);
        EXPECT_EQ(probe.count(), 0);
    }

    // The replaced button stays in root and can still be pressed, so its action must have lost the
    // list. Binding the forward side leaves the back side alone.
    TEST_F(UIFList, ASecondScrollButtonReplacesTheFirst)
    {
        show();
        EXPECT_EQ(list->getScrollBackButton(), back);
        EXPECT_EQ(list->getScrollForwardButton(), forward);
        CUIFActionButton* other = button(200, 100);
        root->addChild(other, false);
        list->setScrollForwardButton(other);
        EXPECT_EQ(list->getScrollForwardButton(), other);
        EXPECT_EQ(list->getScrollBackButton(), back);
        forward->fireAction(0);
        EXPECT_EQ(list->getScrollPosition(), 0) << "the old button moves nothing";
        other->fireAction(0);
        EXPECT_EQ(list->getScrollPosition(), 4);
    }

    // A model of no values tells no page; one that fills again does.
    TEST_F(UIFList, AnEmptyModelShowsNoItemAndNoPage)
    {
        // A maximum of -1 below the minimum of 0 is how a range without values is expressed.
        model->setMax(-1.0F);
        show();
        EXPECT_EQ(shown(), (std::vector<int> {}));
        EXPECT_EQ(text(), "");
        EXPECT_FALSE(forward->isVisible());
        model->setMax(5.0F);
        model->notifyListeners();
        // The values 0 to 5 at step 4 make two pages, and the window still stands at 0.
        EXPECT_EQ(text(), "1 / 2");
    }

    TEST_F(UIFList, TheWindowFollowsTheValueAndAPressSetsIt)
    {
        show();
        // The window 0 to 3 lacks 6, so it moves one step to 4 to 7.
        model->setValue(6.0F);
        EXPECT_EQ(list->getScrollPosition(), 4);
        EXPECT_EQ(selected(), 6);
        // The second item (70..129 wide), where it overlaps the list.
        touch(100, 20);
        // The item at index 1 in a window starting at 4 stands for 5.
        EXPECT_EQ(model->getValue(), 5.0F);
        EXPECT_EQ(selected(), 5);

        // Option 2: the last shown item moves the window on.
        model->setValue(0.0F);
        list->setOption(CUIFList::kOptionStepOnLastItem, true);
        // Without the option 7 would be the last item of the window 4 to 7. With it the window
        // goes one step further to 8, so no shown item stands for the current value.
        model->setValue(7.0F);
        EXPECT_EQ(list->getScrollPosition(), 8);
        EXPECT_EQ(selected(), -1);
    }

    TEST_F(UIFList, ScrollButtonsDisappearWhenNothingScrollsUnlessKept)
    {
        // The values 0 to 3 fit the four items, so there is nothing to scroll to.
        model->setMax(3.0F);
        show();
        EXPECT_FALSE(back->isVisible());
        EXPECT_FALSE(forward->isVisible());
        list->setOption(CUIFList::kOptionKeepScrollButtons, true);
        // The value change gives the list a reason to refresh before the buttons are read.
        model->setValue(1.0F);
        EXPECT_TRUE(back->isVisible());
        EXPECT_TRUE(forward->isVisible());
        EXPECT_FALSE(back->isEnabled());
        EXPECT_FALSE(forward->isEnabled());

        // The process-wide option acts on every list.
        CHeld<CUIFDefaultValueModel> small;
        small->setMax(3.0F);
        // From here back and forward are the buttons of this second list. The global option is set
        // before the list is shown, so its first refresh already sees it.
        CUIFList* other = makeList(4, small.get());
        CUIFList::setGlobalOption(CUIFList::kOptionKeepScrollButtons, true);
        root->addChild(other, false);
        EXPECT_TRUE(forward->isVisible());
        EXPECT_FALSE(forward->isEnabled());
    }

    TEST_F(UIFList, AChangeWhileHiddenIsAppliedOnTheNextShowFromTheStart)
    {
        list->setScrollStep(1);
        // Set before the first show. At step 1 the window then moves on from 0 until it holds 9,
        // which is at 6 to 9.
        model->setValue(9.0F);
        show();
        ASSERT_EQ(list->getScrollPosition(), 6);
        root->removeChild(list, false);
        model->setValue(5.0F);
        EXPECT_EQ(list->getScrollPosition(), 0);
        show();
        // Moving on from 0 first reaches 5 in the window 2 to 5; moving back from 6 would have
        // stopped at 5.
        EXPECT_EQ(list->getScrollPosition(), 2); // from 0, not back from 6
        EXPECT_EQ(selected(), 5);
    }

    TEST_F(UIFList, FewerItemsThanTheStepIsReported)
    {
        // With four items and a step of 5 the windows would be 0 to 3 and 5 to 8, and 4 would
        // never be shown.
        list->setScrollStep(5);
        show();
        ASSERT_EQ(probe.count(), 1);
        EXPECT_EQ(probe.files().front(), "cuiflist");
        // The probe keeps the file and line given with a report. The expected numbers are fixed
        // here, so they must change together with those the list reports.
        EXPECT_EQ(probe.lines().front(), 788);
        // Cleared so that the next check sees only the report for the null button.
        probe.clear();
        list->addItem(nullptr);
        EXPECT_EQ(probe.lines(), (std::vector<std::int32_t> { 81 }));
    }

    // A template list inside a scrollable panel inside a viewport.
    class UIFTemplateList : public test::CUIFKitFixture {
    protected:
        void SetUp() override
        {
            test::CUIFKitFixture::SetUp();
            model->setMax(9.0F);
        }
        // Panel and list start only 10 high, so any greater height seen later comes from the
        // layout. Mode, margins, gaps and template are set before the list joins the panel,
        // because the tests read the grid right after this call.
        void build(std::int16_t width, std::int16_t viewportHeight = 100)
        {
            viewport = addWidget(0, 0, width, viewportHeight, shownModel.get());
            panel = new CUIFScrollablePanel(0, 0, width, 10);
            viewport->addChild(panel, false);
            list = new CUIFList(0, 0, width, 10, model.get());
            list->setTemplateMode(true);
            list->setLeftMargin(126);
            list->setColumnGap(30);
            list->setRowGap(10);
            list->addItem(button(0, 0, 85, 40));
            panel->addChild(list, false);
        }

        CHeld<CUIFDefaultValueModel> model;
        CHeld<CUIFDefaultPresentationModel> shownModel;
        test::CTestWidget* viewport = nullptr;
        CUIFScrollablePanel* panel = nullptr;
        CUIFList* list = nullptr;
    };

    TEST_F(UIFTemplateList, LaysOutAGridThatGrowsItsParent)
    {
        build(561);
        // A column takes 85 plus a gap of 30. Four of them end at 126 + 4 * 85 + 3 * 30 = 556,
        // within 561; a fifth would end at 671. Ten values in four columns need three rows.
        EXPECT_EQ(list->getColumns(), 4);
        EXPECT_EQ(list->getRows(), 3);
        ASSERT_EQ(list->getItemCount(), 10);
        // Index 5 is column 1 of row 1: x is one column pitch of 115 past the margin, y one row
        // pitch of 40 + 10.
        EXPECT_EQ(list->getItemButton(5)->getPosition(), (PegPoint { 126 + 115, 50 }));
        // Three rows of 50, with the gap below the last row counted.
        EXPECT_EQ(panel->outerRect().height(), 150);
        EXPECT_EQ(list->outerRect().height(), 150);

        // The row of the value is brought into view: row 2 at y 100, where
        // the rest is shorter than the viewport.
        model->setValue(6.0F);
        EXPECT_EQ(panel->outerRect().top, 0); // row 1 is in view
        model->setValue(9.0F);
        // Row 2 at the top would need -100, but a panel 150 high in a viewport of 100 can move up
        // by 50 at most.
        EXPECT_EQ(panel->outerRect().top, -50);
        EXPECT_TRUE(list->getItemButton(9)->isSelected());
        EXPECT_EQ(list->getItemCount(), 10); // not made again
    }

    TEST_F(UIFTemplateList, NoValuesLeaveNoItemsAndTheViewportsHeight)
    {
        build(561);
        // The range becomes empty after the grid was built, so the ten buttons must go and the
        // panel shrinks from 150 to the viewport's 100.
        model->setMax(-1.0F);
        EXPECT_EQ(list->getItemCount(), 0);
        EXPECT_EQ(panel->outerRect().height(), 100);
    }

    TEST_F(UIFTemplateList, ANarrowParentStillHasOneColumn)
    {
        // The width of 100 is less than the left margin of 126, so no column fits; one is kept all
        // the same, and value 9 lands in row 9 at y 9 * 50 = 450.
        build(100);
        EXPECT_EQ(list->getColumns(), 1);
        EXPECT_EQ(list->getRows(), 10);
        EXPECT_EQ(list->getItemButton(9)->getPosition(), (PegPoint { 126, 450 }));
        EXPECT_EQ(probe.count(), 0);
    }

} // namespace
} // namespace UIF
