// Every clickable of the setup tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel.

#include "ui/uimrx/cuiwinsetup.h"

#include "ui/uimrx/cuiwinmsgbox.h"

#include "ui/testing/csetupwindowfixture.h"
#include "ui/testing/touchreach.h"

#include "parameters/pari/cvariant.h"
#include "platform/os/Time.h"
#include "ui/uicutil/cuiclock.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace UIMRX {
namespace {

    // The clickables a deliberate cover hides, with the cover and its reason.
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "menuClose", "menuSixClose",
            "the menu's own close button lies under the layout deck added after it; each layout card repeats it in "
            "its place with the same action" },
    });

    class UIMRXSetupReach : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            registered({ "SWC", "LMS" });
            onUi([this] { clock = std::make_unique<UICUtil::CUIClock>(); });
        }
        void TearDown() override
        {
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    leave();
                clock.reset();
            });
            CSetupWindowFixture::TearDown();
            platform::os::resetLocalTimeOffset();
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    TEST_F(UIMRXSetupReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            enter(1);
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 250);
        });
    }

    TEST_F(UIMRXSetupReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel)
    {
        onUi([this] {
            UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
            enter(1);
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
            reach.setPress([](const std::string&) { return true; });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_FALSE(found.boxes.empty());
            EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                      << test::describe(found.boxes);
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

} // namespace
} // namespace UIMRX
