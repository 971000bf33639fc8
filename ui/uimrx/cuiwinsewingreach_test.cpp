// Every clickable of the sewing tree, on every card of its decks, takes a
// touch inside it through the kit's hit test.

#include "ui/uimrx/cuiwinsewing.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/iuepmgr.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/touchreach.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace UIMRX {
namespace {

    // No clickable is covered on purpose: the home column's category
    // buttons lie under the full-height column button, which takes the
    // touches there, but each keeps a strip of its own beside it.
    const std::set<test::SCovered> kCovers;

    // With the embroidery module's manager that the USB stick's preview of
    // a design file makes its designs with.
    class UIMRXSewingReach : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            CSewingWindowFixture::SetUp();
        }
        void TearDown() override
        {
            CSewingWindowFixture::TearDown();
            UEPI::IUepMGR::deleteInstance();
        }
    };

    TEST_F(UIMRXSewingReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            initOnScreen();
            ticks(1);
            // Each card change waits out its slides (up to 500 ms), so the
            // touches meet the tree at rest.
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(12); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 450);
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
