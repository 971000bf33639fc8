// Every clickable of the stitch-regulator tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel.

#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/uimrx/cuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace UIMRX {
namespace {

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers;

    using UIMRXVsrReach = test::CVSRWindowFixture;

    TEST_F(UIMRXVsrReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            initOnScreen();
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 100);
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel)
    {
        onUi([this] {
            UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
            initOnScreen();
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); });
            reach.setPress([](const std::string&) { return true; });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                      << test::describe(found.boxes);
            vsr->deinit();
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

} // namespace
} // namespace UIMRX
