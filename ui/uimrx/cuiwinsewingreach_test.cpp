// Every clickable of the sewing tree, on every card of its decks, takes a
// touch inside it through the kit's hit test.

#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/touchreach.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace UIMRX {
namespace {

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "dCat1", "dColumn",
            "the full-height button of the home column is added after the category buttons and takes every touch "
            "in the column" },
        { "dCat4", "dColumn", "as dCat1" },
    });

    using UIMRXSewingReach = test::CSewingWindowFixture;

    TEST_F(UIMRXSewingReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            initOnScreen();
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); }, false);
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 60);
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
