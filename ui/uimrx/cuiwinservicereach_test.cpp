// Every clickable of the service tree, on every card of its decks, takes a
// touch inside it through the kit's hit test.

#include "ui/uimrx/cuiwinservice.h"

#include "ui/testing/cservicewindowfixture.h"
#include "ui/testing/touchreach.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace UIMRX {
namespace {

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "menuUnder7", "menuItem7", "the blank button under \"7\" does nothing; \"7\" is added after it in its place" },
    });

    using UIMRXServiceReach = test::CServiceWindowFixture;

    TEST_F(UIMRXServiceReach, EveryClickableTakesATouchInsideIt)
    {
        enter(2, 1);
        onUi([this] {
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); }, false);
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 100);
        });
    }

} // namespace
} // namespace UIMRX
