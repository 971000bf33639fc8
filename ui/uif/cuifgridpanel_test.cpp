// The grid panel's layout: weighted cells, relayout on show and hide, and
// the scroll panel of a scrollable grid.

#include "ui/uif/cuifgridpanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifscrollablepanel.h"

namespace UIF {
namespace {

    using test::CHeld;
    using test::CTestWidget;

    class UIFGridPanel : public test::CUIFKitFixture {
    protected:
        // A child of its own presentation model, which the test keeps.
        CTestWidget* child(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, float weight = 0.0F)
        {
            // A model for each child lets a test hide one widget alone. The list follows the order
            // of the calls to child(), which is also the index for modelOf, whatever order the
            // grid sorts the widgets into.
            models.push_back(std::make_unique<CHeld<CUIFDefaultPresentationModel>>());
            auto* widget = new CTestWidget(x, y, w, h, models.back()->get());
            widget->setTag(weight);
            return widget;
        }
        CUIFDefaultPresentationModel* modelOf(std::size_t i) { return models[i]->get(); }
        std::vector<std::unique_ptr<CHeld<CUIFDefaultPresentationModel>>> models;
    };

    TEST_F(UIFGridPanel, WeightedCellsShareTheWidth)
    {
        // The right margin leaves 146 - 6 = 140 to share. Two columns make a base of 70; in one
        // column a weight of 0.25 takes 35 and the two others get 105 / 2 = 52; two items without
        // weight get 70 each.
        const struct {
            std::int32_t columns;
            std::vector<float> weights;
            std::vector<int> widths; // of each row's first item
        } cases[] = {
            { 2, { 1, 1, 1, 1 }, { 70, 70 } },
            { 1, { 0.25F, 0, 0 }, { 35, 52, 52 } },
            { 1, { 0, 0 }, { 70, 70 } },
        };
        for (const auto& c : cases) {
            auto* grid = new CUIFGridPanel(10, 10, 146, 200);
            grid->setColumns(c.columns);
            grid->setMargins(0, 6, 0, 0);
            grid->setCellSize(0, 30);
            std::vector<CTestWidget*> items;
            for (std::size_t i = 0; i < c.weights.size(); ++i) {
                // The starting places go left to right in pairs, 80 apart and 40 down, which is
                // far enough for the grid's order to be the order of adding.
                items.push_back(child(static_cast<std::int16_t>(i % 2 * 80), static_cast<std::int16_t>(i / 2 * 40), 50,
                    20, c.weights[i]));
                grid->addChild(items.back(), false);
            }
            // Adding the filled grid to the root shows it, and that brings about the layout
            // checked below.
            root->addChild(grid, false);
            for (std::size_t row = 0; row < c.widths.size(); ++row) {
                CTestWidget* first = items[row * static_cast<std::size_t>(c.columns)];
                EXPECT_EQ(first->outerRect().width(), c.widths[row]) << c.columns << " columns, row " << row;
                EXPECT_EQ(first->getPosition().y, static_cast<int>(row) * 30);
            }
            if (c.columns == 2) {
                // Without a column gap the second cell begins right where the first one's 70
                // pixels end.
                EXPECT_EQ(items[1]->getPosition().x, 70);
                EXPECT_EQ(items[1]->outerRect().width(), 70);
            }
            // Fixed cell height: the grid takes the rows' height.
            EXPECT_EQ(grid->getHeight(), static_cast<int>(c.widths.size()) * 30);
            // Once taken out of the root the grid is the test's to delete, which clears the place
            // for the next case.
            root->removeChild(grid, false);
            delete grid;
        }
    }

    TEST_F(UIFGridPanel, HidingAChildMovesTheOnesBelowUp)
    {
        auto* grid = new CUIFGridPanel(0, 0, 100, 200);
        // No cell size is set, so the first child added, third, gives 100 x 20. With the gap of 5
        // the rows start at 0, 25 and 50.
        grid->setGaps(0, 5);
        // Added out of order; the grid sorts by place.
        CTestWidget* third = child(0, 100, 100, 20);
        CTestWidget* first = child(0, 0, 100, 20);
        CTestWidget* second = child(0, 50, 100, 20);
        for (CTestWidget* w : { third, first, second })
            grid->addChild(w, false);
        EXPECT_EQ(grid->getItems(), (std::vector<PegThing*> { first, second, third }));
        // Placed 5 pixels down inside third, inner shows whether an item's own children follow: 50
        // + 5 = 55 at first, 25 + 5 = 30 once second is hidden.
        auto* inner = child(5, 5, 10, 10);
        third->addChild(inner, false);
        root->addChild(grid, false);
        EXPECT_EQ(second->getPosition().y, 25);
        EXPECT_EQ(third->getPosition().y, 50);
        EXPECT_EQ(inner->outerRect().top, 55);

        modelOf(2)->setVisible(false); // the second child's
        EXPECT_EQ(third->getPosition().y, 25);
        EXPECT_EQ(third->outerRect().top, 25);
        EXPECT_EQ(inner->outerRect().top, 30); // moved along
        modelOf(2)->setVisible(true);
        EXPECT_EQ(third->getPosition().y, 50);
        EXPECT_EQ(second->outerRect().top, 25);

        // A deleted child is no item any more.
        delete second;
        // Deleting a widget is not relied on to run a layout, so third is hidden and shown to
        // cause one. The deleted item is dropped from the list and third takes the second row at
        // 25.
        modelOf(0)->setVisible(false);
        modelOf(0)->setVisible(true);
        EXPECT_EQ(grid->getItems(), (std::vector<PegThing*> { first, third }));
        EXPECT_EQ(third->getPosition().y, 25);
    }

    TEST_F(UIFGridPanel, AScrollableGridPlacesItsScrollPanelWhenFirstShown)
    {
        CHeld<CUIFDefaultPresentationModel> shown;
        CTestWidget* viewport = addWidget(0, 0, 300, 100, shown.get());
        auto* grid = new CUIFGridPanel(0, 0, 300, 100);
        // Called before any child is added, so that all three end up in the scroll panel, as the
        // check of a's parent shows.
        grid->makeScrollable();
        grid->setCellSize(300, 40);
        CTestWidget* a = child(0, 0, 300, 40);
        CTestWidget* b = child(0, 40, 300, 40);
        CTestWidget* c = child(0, 80, 300, 40);
        for (CTestWidget* w : { a, b, c })
            grid->addChild(w, false);
        CUIFScrollablePanel* scroll = grid->getScrollPanel();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(a->parent(), scroll);
        EXPECT_FALSE(grid->isScrollPanelPlaced());

        // This shows the grid for the first time, and the grid answers by adding its scroll panel
        // to the same viewport.
        viewport->addChild(grid, false);
        EXPECT_TRUE(grid->isScrollPanelPlaced());
        EXPECT_EQ(scroll->parent(), viewport);
        EXPECT_EQ(c->getPosition().y, 80);
        // The content is the rows' height, so it can scroll.
        EXPECT_EQ(scroll->getHeight(), 120);
        // Three rows of 40 make 120, and the viewport shows 100 of them, which leaves 20 to
        // scroll.
        EXPECT_EQ(scroll->getScrollRange(), 20);
        // Once placed, the parent owns the scroll panel.
        viewport->removeChild(grid, false);
        delete grid;
        // Deleting the grid leaves the placed panel where it is, still a child of the viewport.
        EXPECT_EQ(scroll->parent(), viewport);
        EXPECT_EQ(probe.count(), 0);
    }

    TEST_F(UIFGridPanel, UnplacedScrollPanelGoesWithTheGrid)
    {
        // This grid is never added to a parent, so its panel is never placed and the grid's
        // destructor has to delete it, together with the child inside.
        auto* grid = new CUIFGridPanel(0, 0, 100, 100);
        grid->makeScrollable();
        grid->addChild(child(0, 0, 10, 10), false);
        delete grid; // no leak under the sanitizer
        SUCCEED();
    }

} // namespace
} // namespace UIF
