// Every clickable of the sewing tree, on every card of its decks, takes a
// touch inside it through the kit's hit test.

#include "ui/uimrx/cuiwinsewing.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/iuepmgr.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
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
        // Every parameter a widget of the sewing tables stands on has a
        // value, as on the machine, so that the widgets it hides show;
        // combination mode, so that the enlarged view's guard stays away.
        for (std::int32_t id :
            { 3, 4, 12, 13, 14, 15, 20, 22, 23, 25, 26, 33, 34, 37, 39, 55, 82, 106, 107, 128, 167, 181, 213, 214, 215,
                216, 257, 300, 301, 302, 303, 304, 316, 319, 334, 338, 342, 344, 382, 383, 385, 395, 408, 520, 521, 555,
                560, 562, 574, 577, 582, 583, 584, 585, 617, 618, 629, 630, 632, 695, 732, 776 }) {
            publish(PARI::CParameterPtr(new PARI::CParameter(
                PARI::PARAM_ID(id), new PARI::CVariant(0.0F), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F))));
        }
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
        onUi([this] {
            initOnScreen();
            ticks(1);
            // Each card change waits out its slides (up to 500 ms), so the
            // touches meet the tree at rest.
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(12); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 600);
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
