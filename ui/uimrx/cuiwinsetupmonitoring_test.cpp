// The monitoring and sound pages of the setup over the real window: the
// monitor switches with their status pictures, the audio switch, the beep
// grids with and without sewing and the stitch regulator.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The parameter's own value is false in both cases; a monitor that is on exists as the temp
    // value alone, and that is what the switches and status pictures follow.
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // Value and minimum are 0 and the level under test is the temp value. The maximum decides
    // which level buttons are enabled and where the fabric beep wraps: the default 4 allows all
    // four buttons, a maximum of 2 disables those of 3 and 4.
    PARI::CParameterPtr beep(std::int32_t id, std::int32_t value, std::int32_t max = 4)
    {
        PARI::CParameterPtr p(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(0), new PARI::CVariant(0), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // The tests play the machine: they press, read what was asked with requests(), and publish the
    // new value themselves. requests() also empties the list, so each expectation covers what
    // happened since the call before it.
    class UIMRXSetupMonitoring : public test::CSetupWindowFixture {
    protected:
        // The setup entered with the subsystems named, on the setup deck's card.
        void open(int card, std::initializer_list<const char*> subsystems = {})
        {
            registered(subsystems);
            // 84 is the audio switch, 85, 86 and 101 are the beeps for stitch, function and
            // fabric, and 89, 90 and 425 are the monitors.
            listen({ 84, 85, 86, 89, 90, 101, 425 });
            onUi([&] {
                enter(1);
                ticks(1);
                select("setupDeck", card);
                ticks(11);
            });
            // Drops what entering the setup and showing the card asked for, so that a test starts
            // from an empty list.
            requests();
        }
        // The name of the deck's shown card.
        std::string card(const std::string& deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            const int index = d->getCurrentIndex();
            // A negative index means that no card is shown. It must be caught before the cast
            // below, which would turn -1 into a huge index.
            if (index < 0)
                return "none";
            UIF::CUIFWidget* widget = d->getCard(static_cast<std::size_t>(index))->getWidget();
            // The index leads from names to widgets, so the name is found by searching for the
            // widget. Comparing names keeps the tests independent of the order of the cards.
            for (const auto& [name, built] : window->getBuiltIndex())
                if (built == widget)
                    return name;
            return "unnamed";
        }
    };

    TEST_F(UIMRXSetupMonitoring, EachSwitchTogglesItsMonitorAtThePressAndSavesAtTheRelease)
    {
        struct SRow {
            std::int32_t id;
            const char* name;
            const char* help;
            std::int16_t y;
        };
        open(2);
        EXPECT_EQ(requests(), Texts {}) << "the page asks for no mode";
        // The rows stand 120 apart and differ in parameter, name, help text and top edge; all
        // other expectations are shared.
        for (const SRow r : { SRow { 90, "Upper", "w4789", 85 }, SRow { 89, "Lower", "w4701", 205 },
                 SRow { 425, "Tension", "w4762", 325 } }) {
            const std::string row = r.name;
            const std::string id = std::to_string(r.id);
            publish(flag(r.id, false));
            onUi([&] {
                for (const auto& [widget, x, w] : { std::tuple { "Picture", 45, 230 },
                         std::tuple { "Status", 380, 145 }, std::tuple { "Switch", 590, 105 } }) {
                    // For the first row this gives "monitoringUpperPicture",
                    // "monitoringUpperStatus" and "monitoringUpperSwitch".
                    const std::string name = "monitoring" + row + widget;
                    // The last column and line belong to the rectangle: the upper picture, 230
                    // wide and 110 high at 45, 85, ends at 274, 194.
                    EXPECT_EQ(built(name)->outerRect(), PegRect(x, r.y, x + w - 1, r.y + 109)) << name;
                    EXPECT_EQ(std::string(built(name)->getHelpId()), r.help) << name;
                }
                EXPECT_FALSE(built("monitoring" + row + "Switch")->isSelected()) << row;
                EXPECT_FALSE(built("monitoring" + row + "Status")->isSelected()) << row;
                // Press and release are sent apart, because the change belongs to the one and the
                // save to the other; a click would put both in one list.
                touch("monitoring" + row + "Switch", PegMessage::pointerDown);
            });
            EXPECT_EQ(requests(), Texts { "change " + id + "=1" }) << row << ": the change goes at the press";
            // The machine's answer arrives while the finger is still down, so the held switch must
            // take the new value without sending another change.
            publish(flag(r.id, true));
            onUi([&] {
                // Held, the switch does not step again.
                ticks(30);
                touch("monitoring" + row + "Switch", PegMessage::pointerUp);
                EXPECT_TRUE(built("monitoring" + row + "Switch")->isSelected()) << row;
                EXPECT_TRUE(built("monitoring" + row + "Status")->isSelected()) << row;
            });
            EXPECT_EQ(requests(), Texts { "save" }) << row << ": the release saves, once";
            // From the on state a whole click asks for 0 and then saves, in that order.
            onUi([&] { click("monitoring" + row + "Switch"); });
            EXPECT_EQ(requests(), (Texts { "change " + id + "=0", "save" })) << row;
        }
    }

    TEST_F(UIMRXSetupMonitoring, AChangeFromOutsideMovesSliderAndStatusAtOnce)
    {
        open(2);
        publish(flag(89, false));
        onUi([this] { EXPECT_FALSE(built("monitoringLowerStatus")->isSelected()); });
        publish(flag(89, true));
        onUi([this] {
            EXPECT_TRUE(built("monitoringLowerSwitch")->isSelected());
            EXPECT_TRUE(built("monitoringLowerStatus")->isSelected());
        });
        // Following a published value must not send it back as a change of the screen's own.
        EXPECT_EQ(requests(), Texts {});
    }

    TEST_F(UIMRXSetupMonitoring, TheCrumbShowsTheMenuTheCloseLeavesAndTheTailButtonDoesNothing)
    {
        open(2);
        onUi([this] {
            click("monitoringTailButton");
            EXPECT_EQ(shown("setupDeck"), 2);
            click("monitoringClose");
            // The close asks for the previous run mode and leaves the deck where it is; the page
            // does not change by itself.
            EXPECT_EQ(shown("setupDeck"), 2);
        });
        EXPECT_EQ(requests(), Texts { "previous run mode" });
        onUi([this] {
            EXPECT_EQ(built("monitoringCrumb")->outerRect().left, 20);
            click("monitoringCrumb");
            // The crumb, unlike the close, turns the deck to the menu at once, and the menu then
            // asks for its mode, 3,1.
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
    }

    TEST_F(UIMRXSetupMonitoring, TheSoundPageAsksForItsModeOnEveryShowAndTheAudioSwitchSaves)
    {
        open(3, { "SWC", "ASL" });
        publish(flag(84, false));
        onUi([this] {
            // With the audio off the page shows its grey card; the published 84 = 1 below brings
            // the active one.
            EXPECT_EQ(card("soundDeck"), "soundGreyCard");
            EXPECT_FALSE(built("soundSpeaker")->isSelected());
            // The request of the first show was dropped in open, so the page is left and shown
            // again: the menu asks for 3,1 and the sound page for 3,169.
            select("setupDeck", 0);
            select("setupDeck", 3);
        });
        EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,169" }));
        onUi([this] { touch("soundSwitch", PegMessage::pointerDown); });
        EXPECT_EQ(requests(), Texts { "change 84=1" });
        publish(flag(84, true));
        onUi([this] {
            touch("soundSwitch", PegMessage::pointerUp);
            EXPECT_TRUE(built("soundSpeaker")->isSelected());
            EXPECT_EQ(card("soundDeck"), "soundActiveCard");
        });
        EXPECT_EQ(requests(), Texts { "save" });
    }

    // What differs between the layouts with and without sewing. The layout's name is both the card
    // in soundLayoutDeck and the prefix of its widgets: "soundSewing" gives "soundSewingStitch1".
    // The last two are help ids, of the stitch buttons and of the two buttons for no beep.
    struct SLayout {
        const char* layout;
        const char* greyFirst;
        const char* stitch;
        const char* none;
    };

    class UIMRXSetupSoundLayout : public UIMRXSetupMonitoring {
    protected:
        // Both grids of the layout, without the stitch regulator.
        void check(const SLayout& l)
        {
            // The grey grid shows while the audio is off and the active one while it is on, so
            // each is checked after publishing its state. The page must already be open without
            // ASL, or the third row would be visible.
            publish(flag(84, false));
            onUi([&] {
                EXPECT_EQ(card("soundGreyFirstDeck"), l.greyFirst);
                EXPECT_FALSE(built("soundGreyThirdPicture")->isVisible());
                EXPECT_FALSE(built("soundGreyFabric")->isVisible());
            });
            publish(flag(84, true));
            onUi([&] {
                const std::string p = l.layout;
                EXPECT_EQ(card("soundLayoutDeck"), p);
                EXPECT_FALSE(built(p + "Third")->isVisible());
                EXPECT_EQ(std::string(built(p + "Stitch1")->getHelpId()), l.stitch);
                EXPECT_EQ(std::string(built(p + "StitchNone")->getHelpId()), l.none);
                EXPECT_EQ(std::string(built(p + "FunctionNone")->getHelpId()), l.none);
                // The function row has the same help id in both layouts, so it is no part of
                // SLayout.
                EXPECT_EQ(std::string(built(p + "Function3")->getHelpId()), "w5063");
                // Row 2 is built right to left: 1 stands left.
                for (int d = 1; d <= 4; ++d)
                    EXPECT_EQ(built(p + "Function" + std::to_string(d))->outerRect().left, 259 + 116 + 70 * (d - 1))
                        << d;
            });
        }
    };

    TEST_F(UIMRXSetupSoundLayout, WithoutSewingTheFirstRowShowsTheEmbroideryPicture)
    {
        // No subsystem is registered, which selects the layout without sewing.
        open(3);
        check({ "soundNoSewing", "soundGreyFirstEmbroidery", "w5513", "w5524" });
    }

    TEST_F(UIMRXSetupSoundLayout, WithSewingTheFirstRowShowsTheStitchPicture)
    {
        // SWC alone brings the sewing layout; the third row stays hidden because ASL is not
        // registered.
        open(3, { "SWC" });
        check({ "soundSewing", "soundGreyFirstSewing", "w5062", "w5065" });
    }

    TEST_F(UIMRXSetupMonitoring, ExactlyTheButtonOfTheCurrentBeepIsSelectedAndPressingItSendsItAgain)
    {
        open(3, { "SWC", "ASL" });
        publish(flag(84, true));
        publish(beep(85, 3));
        // Level 0 selects the button for no beep, and the maximum of 2 serves the checks of the
        // disabled buttons.
        publish(beep(86, 0, 2));
        onUi([this] {
            for (int d = 1; d <= 4; ++d)
                EXPECT_EQ(built("soundSewingStitch" + std::to_string(d))->isSelected(), d == 3) << d;
            EXPECT_FALSE(built("soundSewingStitchNone")->isSelected());
            EXPECT_TRUE(built("soundSewingFunctionNone")->isSelected());
            // Beyond the maximum 2 the buttons of 3 and 4 are disabled.
            EXPECT_TRUE(built("soundSewingFunction2")->isEnabled());
            EXPECT_FALSE(built("soundSewingFunction3")->isEnabled());
            EXPECT_FALSE(built("soundSewingFunction4")->isEnabled());
            EXPECT_EQ(built("soundSewingStitch3")->getTag(), 10.0F);
            EXPECT_EQ(built("soundSewingFabric")->getTag(), 10.0F);
            // Level 3 is already current, yet the press sends it again and the button stays
            // selected instead of toggling off.
            click("soundSewingStitch3");
            EXPECT_TRUE(built("soundSewingStitch3")->isSelected());
            click("soundSewingFunction4");
        });
        EXPECT_EQ(requests(), Texts { "change 85=3" }) << "the same value again; a disabled button sends nothing";
        // The third row, hidden in the layout tests, shows here because ASL is registered.
        onUi([this] { EXPECT_TRUE(built("soundSewingThird")->isVisible()); });
    }

    TEST_F(UIMRXSetupMonitoring, TheFabricBeepStepsWrapsAndShowsThePressedFaceAtZero)
    {
        // ASL without SWC: the fabric button is reached in the layout without sewing.
        open(3, { "ASL" });
        publish(flag(84, true));
        publish(beep(101, 0));
        onUi([this] {
            // The selected state is the reverse of a pressed look: false at level 0, true at a
            // level above it.
            EXPECT_FALSE(built("soundNoSewingFabric")->isSelected()) << "0: the pressed face";
            click("soundNoSewingFabric");
        });
        EXPECT_EQ(requests(), Texts { "change 101=1" });
        // 4 is the maximum that beep sets by default, so the next press goes round to 0 instead of
        // asking for 5.
        publish(beep(101, 4));
        onUi([this] {
            EXPECT_TRUE(built("soundNoSewingFabric")->isSelected());
            click("soundNoSewingFabric");
        });
        EXPECT_EQ(requests(), Texts { "change 101=0" });
    }

} // namespace
} // namespace UIMRX
