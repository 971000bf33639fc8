// The service tree over the real service sub-application: one build per
// window, the root deck over the sub mode, the facts of the decks, and the
// whole tree over repeated builds.

#include "ui/uimrx/cuiwinservice.h"

#include "frame/mmu/cpagedallocation.h"
#include "ui/testing/cservicewindowfixture.h"
#include "ui/testing/widgetpools.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Every widget under a widget: the kit's children and a deck's cards
    // shown or not, each once.
    void collect(UIF::CUIFWidget* widget, std::set<UIF::CUIFWidget*>& out)
    {
        // A card on show can be reached twice, as a child of its deck and through the deck's card
        // list. The failed insert ends the second visit, so the size of the set is a true count.
        // Null ends here too, which covers children that are not CUIFWidgets.
        if (widget == nullptr || !out.insert(widget).second)
            return;
        // A child of another kind becomes null in the cast and is passed over together with
        // whatever lies below it.
        for (PegThing* child = widget->first(); child != nullptr; child = child->next())
            collect(dynamic_cast<UIF::CUIFWidget*>(child), out);
        if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget))
            for (std::size_t i = 0; i < deck->getCardCount(); ++i)
                collect(deck->getCard(i)->getWidget(), out);
    }

    std::vector<std::int64_t> widgetsInUse()
    {
        // The order of the three pools is fixed, because the results are compared as whole vectors
        // and also index by index.
        return { test::pagedUsed<UIF::CUIFPanel>(), test::pagedUsed<UIF::CUIFActionButton>(),
            test::pagedUsed<UIF::CUIFCardDeck>() };
    }

    using UIMRXServiceTree = test::CServiceWindowFixture;

    TEST_F(UIMRXServiceTree, ABuildIsMadeOnceAndACloseFreesItForANewOne)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        enter(2, 1);
        onUi([this] {
            UIF::CUIFWidget* first = window->getRoot();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->parent(), root);
            std::set<UIF::CUIFWidget*> all;
            collect(first, all);
            // The set counts distinct widgets and the index counts names, so equal sizes rule out
            // both an unnamed widget and a widget entered under two names.
            EXPECT_EQ(all.size(), window->getBuiltIndex().size()) << "every widget in the index, once";
            const std::vector<std::int64_t> inUse = widgetsInUse();
            // The queue is emptied first, so that anything found in it after the second
            // buildLayout was posted by that call.
            drain();
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), first);
            EXPECT_EQ(widgetsInUse(), inUse) << "a second build makes nothing";
            EXPECT_TRUE(queue->isEmpty()) << "and posts nothing";

            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_EQ(window->findBuilt("mainDeck"), nullptr);
            // Widgets may be given back only once the queue has been worked off, so the pools are
            // counted after the drain and not straight after the close.
            drain();
            const std::vector<std::int64_t> closed = widgetsInUse();
            // Every pool has to drop, but not to zero, since the pools are shared and may serve
            // widgets outside this tree.
            for (std::size_t i = 0; i < closed.size(); ++i)
                EXPECT_LT(closed[i], inUse[i]) << "the old tree is freed: " << i;
            window->buildLayout(root);
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(window->getRoot()->parent(), root);
            EXPECT_EQ(widgetsInUse(), inUse) << "a complete new tree";
            // From the close on, the pointers in the set are stale and only its size may be used.
            EXPECT_EQ(window->getBuiltIndex().size(), all.size());
        });
        EXPECT_TRUE(SERI::test::traced(*traces, "UIWinService: tree built, ")) << "the build traced";
        // The trace area is shared, so the level is put back for the tests that follow. An ASSERT
        // that fails in the lambda above leaves just that lambda, so this line is still reached.
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXServiceTree, TheRootDeckFollowsTheSubMode)
    {
        enter(2, 1);
        onUi([this] {
            // The main deck keeps the card it showed last.
            press("menuItem1");
            EXPECT_EQ(shownCard("mainDeck"), 5);
        });
        // Root card 0 holds the main deck and serves sub modes 0 and 1; the others lead to root
        // card 1 with the sub-mode deck. That deck looks its card up by tag: 24 is the first tag
        // and gives card 0, 63 stands eighteenth and gives card 17. Sub modes 2, 124 and 157 have
        // no card, so the deck shows none (-1) although the root has switched to it.
        const struct {
            std::int32_t subMode;
            int rootCard;
            int subModeCard;
        } cases[]
            = { { 24, 1, 0 }, { 1, 0, -1 }, { 0, 0, -1 }, { 2, 1, -1 }, { 124, 1, -1 }, { 157, 1, -1 }, { 63, 1, 17 } };
        for (const auto& c : cases) {
            enter(2, c.subMode);
            onUi([&] {
                EXPECT_EQ(shownCard("rootDeck"), c.rootCard) << c.subMode;
                EXPECT_EQ(shownCard("subModeDeck"), c.subModeCard) << c.subMode;
                // The main deck is compared where the root shows it, including after sub mode 24
                // was on show in between.
                if (c.rootCard == 0) {
                    EXPECT_EQ(shownCard("mainDeck"), 5) << c.subMode;
                }
            });
        }
        // From card 24 to card 1: the main deck on its card 5 still.
        enter(2, 24);
        // The return to sub mode 1 must not send the main deck back to its first card, or the
        // operator would lose the chosen page.
        enter(2, 1);
        onUi([this] { EXPECT_EQ(shownCard("mainDeck"), 5); });
    }

    TEST_F(UIMRXServiceTree, TheDecksHoldTheirCardsInOrder)
    {
        enter(2, 1);
        onUi([this] {
            UIF::CUIFWidget* top = window->getRoot();
            ASSERT_NE(top, nullptr);
            // The root in the light grey fill, its decks frameless.
            UIF::CUIFPanel grey(0, 0, 10, 10);
            // A scratch panel is given the same look, so the border is compared with what the look
            // table yields and not with a number written into the test.
            applyLook(&grey, styleFrame2LightGreyFill);
            ASSERT_NE(top->findVisualAspect(0), nullptr);
            EXPECT_TRUE(top->findVisualAspect(0)->getFillColor().hasRGB());
            EXPECT_EQ(top->findVisualAspect(0)->getBorderStyle(), grey.findVisualAspect(0)->getBorderStyle());
            EXPECT_EQ(top->first(), built("rootDeck"));
            UIF::CUIFCardDeck* main = deck("mainDeck");
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->getCardCount(), 13U);
            // The value range has to match the number of cards: 13 cards span 12 steps from the
            // minimum. The range is tested relative to the minimum, so it need not start at 0.
            EXPECT_EQ(main->getValueModel()->getMax(), main->getValueModel()->getMin() + 12.0F);
            UIF::CUIFCardDeck* info = deck("infoDeck");
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->getCardCount(), 10U);
            EXPECT_EQ(info->getValueModel()->getMax(), 9.0F);

            UIF::CUIFCardDeck* steps = deck("subModeDeck");
            ASSERT_NE(steps, nullptr);
            EXPECT_EQ(steps->getSelectionMode(), 1);
            std::vector<int> tags;
            for (std::size_t i = 0; i < steps->getCardCount(); ++i)
                tags.push_back(static_cast<int>(steps->getCard(i)->getWidget()->getTag()));
            // Each tag is the sub mode its card serves, and its place in this list is the card
            // number. Moving or inserting a card therefore shifts the numbers that other tests
            // expect, such as 17 for sub mode 63.
            EXPECT_EQ(tags,
                (std::vector<int> { 24, 20, 21, 28, 29, 31, 30, 35, 34, 32, 36, 43, 64, 48, 47, 71, 46, 63, 39, 40, 41,
                    42, 59, 49, 50, 52, 33, 54, 100, 51, 58, 78, 83, 81, 80, 85, 99, 77, 79, 108, 67, 109, 110, 101,
                    102, 116, 119, 114, 122, 96, 97, 120, 128, 129, 127, 56, 146, 147, 148, 149, 150, 162, 161, 160,
                    159, 27, 152 }));
            // Every deck and card panel and the one button that holds a label
            // carry the container flag.
            for (const auto& [name, widget] : window->getBuiltIndex()) {
                // A deck is recognised by its type as well, because one that shows no card may
                // have no child; the sub-mode deck is in that state here, in sub mode 1. The check
                // runs one way: widgets that hold nothing are not asked about the flag.
                const bool holds = widget->first() != nullptr || dynamic_cast<UIF::CUIFCardDeck*>(widget) != nullptr;
                if (holds) {
                    EXPECT_TRUE(widget->hasStatus(0x8000)) << name;
                }
            }
        });
    }

    // Whether the widget was given a look: an aspect of some state.
    bool hasLook(const UIF::CUIFWidget* widget)
    {
        // States 0 to 9 are tried, both ends included, and the first aspect found is enough, so a
        // widget with a look for just one state counts.
        for (std::int32_t state = 0; state <= 9; ++state)
            if (widget->findVisualAspect(state) != nullptr)
                return true;
        return false;
    }

    TEST_F(UIMRXServiceTree, EveryCardIsFilledAndEveryWidgetCarriesItsLook)
    {
        // The components are added before the entry, since that is when the tree is built and the
        // screens that depend on them are made.
        for (const char* component : { "SWC", "FFY", "ASL", "LMS", "WFC" })
            system->add(component);
        enter(2, 1);
        onUi([this] {
            // A card still to come is a bare panel.
            for (const char* name : { "mainDeck", "infoDeck", "subModeDeck", "ebyDeck" }) {
                UIF::CUIFCardDeck* d = deck(name);
                ASSERT_NE(d, nullptr) << name;
                // The loop goes through the deck's own list, so hidden cards are checked as well
                // as the one on show.
                for (std::size_t i = 0; i < d->getCardCount(); ++i)
                    EXPECT_NE(d->getCard(i)->getWidget()->first(), nullptr) << name << " card " << i;
            }
            // The card under the plain upper-feed button is the one its table
            // leaves without a look.
            for (const auto& [name, widget] : window->getBuiltIndex())
                EXPECT_EQ(hasLook(widget), name != "sensorNoFeedCard") << name;
        });
    }

    TEST_F(UIMRXServiceTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        test::SPoolCounts before;
        // This count has to be taken before the entry builds the first tree, as it is the level
        // every close must return to.
        onUi([&] { before = test::poolCounts(); });
        enter(2, 1);
        onUi([&] {
            test::SPoolCounts first;
            // Pass 0 examines the tree made by the entry and passes 1 to 3 build their own, which
            // makes three rebuilds in four passes.
            for (int build = 0; build < 4; ++build) {
                if (build > 0)
                    window->buildLayout(root);
                ASSERT_NE(window->getRoot(), nullptr);
                std::set<UIF::CUIFWidget*> all;
                test::collect(window->getRoot(), all);
                int heap = 0;
                // heapWidget gives the kind of a widget that came from the heap and null for the
                // rest, so each offender is reported by kind and name before the total is checked.
                for (UIF::CUIFWidget* w : all)
                    if (const char* kind = test::heapWidget(w)) {
                        ++heap;
                        ADD_FAILURE() << "build " << build << ": a " << kind << " from the heap, named "
                                      << (w->getName() != nullptr ? w->getName() : "");
                    }
                // Every indexed widget must hang in the tree just built; an entry left over from
                // an earlier build would point to a freed widget and be absent from the set.
                for (const auto& [name, w] : window->getBuiltIndex())
                    EXPECT_EQ(all.count(w), 1U) << "build " << build << ": " << name;
                EXPECT_EQ(heap, 0) << "build " << build;
                if (build == 0)
                    first = test::poolCounts();
                else
                    EXPECT_EQ(test::poolCounts(), first) << "build " << build;
                window->close();
                drain();
                // Counts that merely repeat from build to build could hide a leak made by the
                // first one, so each close is also held against the level from before any build.
                EXPECT_EQ(test::poolCounts(), before) << "closed after build " << build;
            }
        });
    }

} // namespace
} // namespace UIMRX
