// Every clickable of the embroidery tree, on every card of its decks, takes a
// touch inside it through the kit's hit test; every box a press opens ends
// with its Close and its Cancel; and on each card, and with each clickable
// pressed, every word drawn is whole and stands alone.

#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/testing/cembroiderywindowfixture.h"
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
    constexpr const char* kUnderColumn = "on the reference-point screen the status column is added after the "
                                         "status bar and lies on top of it";
    const std::set<test::SCovered> kCovers = test::coversOf({
        { "view26BarAlarmButton", "referenceColumnEmbOnlyBackground1", kUnderColumn },
        { "view26BarBobbinButton", "referenceColumnEmbOnlyBackground1", kUnderColumn },
        { "view26BarClockButton", "referenceColumnEmbOnlyBackground1", kUnderColumn },
        { "view26BarFootButton", "referenceColumnEmbOnlyBackground0", kUnderColumn },
        { "view26BarHoopButton", "referenceColumnEmbOnlyBackground0", kUnderColumn },
        { "view26BarPlateButton", "referenceColumnEmbOnlyBackground0", kUnderColumn },
        { "view26BarWinderButton", "referenceColumnEmbOnlyLayout", kUnderColumn },
    });

    using UIMRXEmbroideryReach = test::CEmbroideryWindowFixture;

    TEST_F(UIMRXEmbroideryReach, EveryClickableTakesATouchInsideIt)
    {
        onUi([this] {
            start();
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_EQ(found.covered, kCovers) << test::describe(found.covered);
            EXPECT_GT(found.touched, 450);
        });
    }

    // Timer ticks that take any slide of the tree to its end (a card's slide
    // out, then the next one's in, 500 ms each).
    constexpr int kSlideTicks = 24;

    // Faults the word check lets pass, and why.
    constexpr std::initializer_list<test::SWordException> kWordFaults = {
        { "*", "picture BUTTONPANELSWITCHSLIDER over",
            "a switch's thumb lies over the half of its track whose word is not the switch's state; the other half's "
            "word shows" },
        { "colourBrightnessHandle", "over colourBrightnessMark: picture BUTTONIDIALOGSLIDERDEFAULTVALUE",
            "a slider's handle lies over its default marker while the value is the default, as the walk's "
            "parameters have it; elsewhere the marker shows beside it" },
        { "colourBrightnessMark", "cut under colourBrightnessHandle",
            "the same handle over the same marker: the handle draws only its grip, so the marker's words show "
            "round it" },
        { "colourWheelFace", "cut under colourDegreeButton",
            "the wheel face's look writes the wheel's turn centred, under the degree button, whose own turn in "
            "degrees lies on the same pixels" },
        { "colourHueRing", "cut under colour",
            "the hue ring's look writes the wheel's turn centred, under the reference ring and the degree button "
            "laid in its middle; the degree button says the turn" },
        { "colourDegreeButton", "over colour",
            "the hue ring's and the wheel face's looks write the wheel's turn centred, under the degree button, "
            "whose own turn in degrees lies on the same pixels in the same black" },
        { "colourLayersMode", "over colourCommands: picture",
            "the side bar's picture writes each button's words in that button's band, the layers button's below "
            "its mode; the check takes a picture's ink for one box over the whole bar" },
        { "motifColoursMode", "over motifCommands: picture",
            "the side bar's picture writes each button's words in that button's band, the colours button's below "
            "its mode; the check takes a picture's ink for one box over the whole bar" },
        { "colourStitchOutButton", "picture HOURGLASS_SMALL over colourCommands: picture",
            "the stitch-out button, pressed, shows the hourglass centred in its band of the side bar while the "
            "stitch-out starts; the check takes the bar picture's ink for one box over the whole bar" },
        { "colourCommands", "cut under colourStitchOutButton",
            "the stitch-out button's face at rest frames its words in its own band of the side bar, over the same "
            "words the bar's picture writes there" },
        { "toolStitchTile", "cut",
            "the tool grid is taller than its holder and scrolls by a drag: its last row shows in part until "
            "scrolled" },
    };

    // The same walk over the run folder's pictures and fonts, with the
    // process's clock that the main application makes, whose time the
    // status bar's clock button shows.
    class UIMRXEmbroideryWords : public test::CSaysFixture<UIMRXEmbroideryReach> {
    protected:
        void TearDown() override
        {
            onUi([this] { clock.reset(); });
            CSaysFixture::TearDown();
        }
        std::unique_ptr<UICUtil::CUIClock> clock;
    };

    TEST_F(UIMRXEmbroideryWords, NoWordIsCutOrOverlapsOnAnyCardOrPressedButton)
    {
        // The disabled look lays its background with the cut flag, so only a
        // corner of the icon shows, too small for its words.
        sayAllowed = { { "positionResetButton",
            "greyed, only the icon's corner the cut background leaves shows; its words show whole when it can be pressed" } };
        // Each slide run to its end: a word is measured where it rests.
        walkWords(
            [this] {
                clock = std::make_unique<UICUtil::CUIClock>();
                start();
                ticks(1);
            },
            [this] { ticks(kSlideTicks); }, kWordFaults);
    }

    TEST_F(UIMRXEmbroideryReach, EveryBoxAPressOpensEndsWithItsCloseAndItsCancel)
    {
        onUi([this] {
            UICUtil::IUIWinMsgBox::installFactory(new CUIWinMsgBox::CFactory());
            start();
            ticks(1);
            test::CTouchReach reach(root, window->getBuiltIndex(), [this] { ticks(1); });
            reach.setPress([](const std::string&) { return true; });
            const test::SReach found = reach.walk(window->getRoot());
            EXPECT_FALSE(found.boxes.empty());
            EXPECT_EQ(test::describe(test::unended(found.boxes)), "") << "every box found:\n"
                                                                      << test::describe(found.boxes);
            EXPECT_EQ(test::silent(found.boxes), "") << "each box a press opens says what it is for";
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
    }

} // namespace
} // namespace UIMRX
