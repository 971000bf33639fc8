// Every clickable of the stitch-regulator tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel; and on each card, and with each clickable
// pressed, every word drawn is whole and stands alone.

#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"
#include "ui/testing/saycheck.h"
#include "ui/testing/touchreach.h"
#include "ui/testing/wordcheck.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uimrx/cuiwinmsgbox.h"

#include "oxf/OXFTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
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

    // Timer ticks that take any slide of the tree to its end (a card's slide
    // out, then the next one's in, 500 ms each).
    constexpr int kSlideTicks = 24;

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "lsRegulatedMarker", "over lsRegulatedScale",
            "the default-value marker lies on its slider's scale, where the slider places it" },
        { "lsRegulatedScale", "cut under lsRegulatedMarker",
            "the default-value marker lies on its slider's scale, where the slider places it" },
    };

    // The same walk over the run folder's pictures and fonts, with the
    // process's clock that the main application makes, whose time the
    // status bar's clock button shows.
    class UIMRXVsrWords : public test::CSaysFixture<UIMRXVsrReach> {
    protected:
        void TearDown() override
        {
            onUi([this] { clock.reset(); });
            CSaysFixture::TearDown();
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    TEST_F(UIMRXVsrWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        // The back buttons have no face of their own: the pattern crumb under
        // them shows the selected pattern, and the walk's preview holds none.
        const char* crumb = "a faceless back button over the pattern crumb, which shows the selected pattern; none here";
        sayAllowed = { { "fnBack", crumb }, { "lengthBack", crumb }, { "widthBack", crumb } };
        // Each slide run to its end: a word is measured where it rests.
        walkWords(
            [this] {
                clock = std::make_unique<UICUtil::CUIClock>();
                initOnScreen();
                ticks(1);
            },
            [this] { ticks(kSlideTicks); }, kWordFaults, [this] { vsr->deinit(); });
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
            EXPECT_EQ(test::silent(found.boxes), "") << "each box a press opens says what it is for";
            vsr->deinit();
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

} // namespace
} // namespace UIMRX
