// Facts of the whole stitch-regulator tree: the late card selections by
// deck, and the widget pools over repeated builds.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"
#include "ui/testing/widgetpools.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace UIMRX {
namespace {

    using UIMRXVsrWholeTree = test::CVSRWindowFixture;

    // "button selects deck+k" of the builder's late bindings, by deck.
    std::map<std::string, int> lateSelectionsByDeck()
    {
        std::map<std::string, int> out;
        for (const std::string text : vsr::kLateBindings) {
            // The marker is nine characters long, hence the 9 below. In "helpClose selects
            // helpDeck+0" it is found at 9, the deck's name starts at 18 and the plus sign stands
            // at 26, which leaves 26 - 9 - 9 = 8 characters: "helpDeck". Entries of another form,
            // such as the history ones, are skipped.
            const std::size_t at = text.find(" selects ");
            if (at != std::string::npos)
                ++out[text.substr(at + 9, text.find('+', at) - at - 9)];
        }
        return out;
    }

    // Counts the selections from the text alone, then builds the window and looks up both ends of
    // each one, so a misspelt button or deck name is found.
    TEST_F(UIMRXVsrWholeTree, TheLateSelectionsAreEightyOneAndEachButtonIsBuilt)
    {
        const std::map<std::string, int> byDeck = lateSelectionsByDeck();
        // The screen deck: 49 of the seven navigation bars, 8 close buttons;
        // the help deck's is on the tutorial-active model.
        EXPECT_EQ(byDeck,
            (std::map<std::string, int> { { "screenDeck", 57 }, { "sideDeck", 19 }, { "tensionPageDeck", 2 },
                { "needleDeck", 2 }, { "helpDeck", 1 } }));
        int total = 0;
        for (const auto& [deck, n] : byDeck)
            total += n;
        // 57 + 19 + 2 + 2 + 1.
        EXPECT_EQ(total, 81);
        onUi([this] {
            initOnScreen();
            for (const std::string text : vsr::kLateBindings) {
                const std::size_t at = text.find(" selects ");
                if (at == std::string::npos)
                    continue;
                // The text before the marker is the button's name, the text up to the plus sign
                // its deck's.
                EXPECT_NE(built(text.substr(0, at).c_str()), nullptr) << text;
                EXPECT_NE(deck(text.substr(at + 9, text.find('+', at) - at - 9).c_str()), nullptr) << text;
            }
            vsr->deinit();
        });
    }

    // Build 0 sets the counts that builds 1 to 3 must repeat. After each close the pools must be
    // back at the counts taken before the first build, so a widget left behind shows up in the
    // round that lost it.
    TEST_F(UIMRXVsrWholeTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        onUi([&] {
            const test::SPoolCounts before = test::poolCounts();
            test::SPoolCounts first;
            for (int build = 0; build < 4; ++build) {
                initOnScreen();
                ASSERT_NE(window->getRoot(), nullptr);
                std::set<UIF::CUIFWidget*> all;
                test::collect(window->getRoot(), all);
                int heap = 0;
                for (UIF::CUIFWidget* w : all)
                    if (const char* kind = test::heapWidget(w)) {
                        ++heap;
                        ADD_FAILURE() << "build " << build << ": a " << kind << " from the heap, named "
                                      << (w->getName() != nullptr ? w->getName() : "");
                    }
                // The reverse check: a widget known by name must also hang in the tree collected
                // from the root.
                for (const auto& [name, w] : window->getBuiltIndex())
                    EXPECT_EQ(all.count(w), 1U) << "build " << build << ": " << name;
                EXPECT_EQ(heap, 0) << "build " << build;
                if (build == 0)
                    first = test::poolCounts();
                else
                    EXPECT_EQ(test::poolCounts(), first) << "build " << build;
                vsr->deinit();
                // Work queued by the close is finished before the pools are counted.
                drain();
                EXPECT_EQ(test::poolCounts(), before) << "closed after build " << build;
            }
        });
    }

} // namespace
} // namespace UIMRX
