// Every clickable of the setup tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; and on each card, and with
// each clickable pressed, every word drawn is whole and stands alone.

#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"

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

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "*", "Progress: \"4\"",
            "the progress decks wear the look the screen gives them, which writes the deck's value centred; the "
            "cards over it are frames without pictures here, so the value shows under the card's words" },
        { "soundLayoutDeck", "over soundDeck: ", "the sound decks' values, as for the progress decks" },
        { "*", "picture BUTTONPANELMORENORMAL",
            "the rows lay a menu tile's 'more' marker in its corner, under the edge of "
            "its icon's picture" },
    };

    // The same walk over the run folder's pictures and fonts.
    class UIMRXSetupWords : public UIMRXSetupReach {
    protected:
        void SetUp() override
        {
            run = std::make_unique<test::CRunFacesAndFonts>();
            UIMRXSetupReach::SetUp();
            onUi([this] {
                run->start();
                words = std::make_unique<test::CWordScreen>(PegRect(0, 0, 799, 479));
                PegThing::install(words.get(), queue.get(), root);
            });
        }
        void TearDown() override
        {
            onUi([this] {
                if (window != nullptr && window->getRoot() != nullptr)
                    leave();
            });
            UIMRXSetupReach::TearDown();
            run->stop();
            words.reset();
            run.reset();
        }
        std::unique_ptr<test::CRunFacesAndFonts> run;
        std::unique_ptr<test::CWordScreen> words;
    };

    TEST_F(UIMRXSetupWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        onUi([this] {
            enter(1);
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { drain(); });
            test::CWordCheck check(*words, [&](PegThing* t) { return reach.nameOf(t); });
            check.follow(reach);
            reach.walk(window->getRoot());
            const std::set<std::string> faults = test::without(check.faults(), kWordFaults);
            EXPECT_EQ(faults, std::set<std::string>()) << test::describe(faults);
            EXPECT_GT(check.checked(), 1000);
        });
    }

} // namespace
} // namespace UIMRX
