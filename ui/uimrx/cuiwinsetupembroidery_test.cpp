// The embroidery settings of the setup over the real window: the menu and
// its header, the tension and speed pages, the cutter and fabric pages, the
// hoop reference point and the switch pages.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cvariant.h"
#include "ui/uicstp/cuicstpmodelcalibratereferencepoint.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // The constructor takes the default, the minimum and the maximum in this order; the current
    // value is set apart as the temporary value. It is not held to the limits here, which lets a
    // test publish 3.0 for a maximum of 1.0.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // Same order of arguments with whole numbers. The variant's type shows in the requests: an
    // integer reads "change 308=210", a float "change 778=1.300000e+01".
    PARI::CParameterPtr rangedInt(std::int32_t id, std::int32_t defaultValue, std::int32_t min, std::int32_t max,
        std::int32_t value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // A switch without limits, off by default. Its requests read as 0 and 1.
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    class UIMRXSetupEmbroidery : public test::CSetupWindowFixture {
    protected:
        // The ids are listened to before the window is entered, and the setup deck then goes to
        // card 1, the embroidery settings. Dropping the requests at the end gives each test an
        // empty list to start from.
        void SetUp() override
        {
            CSetupWindowFixture::SetUp();
            listen({ 16, 104, 133, 134, 136, 308, 510, 778, 780, 781, 783, 813, 817, 833 });
            onUi([this] {
                enter(1);
                ticks(1);
                select("setupDeck", 1);
            });
            requests();
        }
        // The embroidery-settings deck to the card, its slide played. UI thread.
        void page(int card)
        {
            select("ebyDeck", card);
            ticks(11);
        }
        // Goes from the deck's current index to the card's widget and looks that pointer up among
        // the window's named widgets. "none" means the deck has no current card, "unnamed" that
        // the card's widget is not in the index. Call it on the UI thread.
        std::string card(const std::string& deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            const int index = d->getCurrentIndex();
            if (index < 0)
                return "none";
            UIF::CUIFWidget* widget = d->getCard(static_cast<std::size_t>(index))->getWidget();
            for (const auto& [name, built] : window->getBuiltIndex())
                if (built == widget)
                    return name;
            return "unnamed";
        }
        int left(const std::string& name) const { return built(name)->outerRect().left; }
        // Whole pixels, halves dropped: edges 10 and 13 give 11.
        int centre(const std::string& name) const
        {
            const PegRect r = built(name)->outerRect();
            return (r.left + r.right) / 2;
        }
    };

    TEST_F(UIMRXSetupEmbroidery, TheMenuOpensItsPagesAndAsksForItsSubModeOnEveryShow)
    {
        // The last field is the page's index in the deck, which does not follow the menu's order:
        // the third cell, ebyMenuCentring, opens card 7.
        struct SCell {
            const char* name;
            std::int16_t x, y;
            const char* help;
            int card;
        };
        onUi([this] { EXPECT_EQ(card("ebyDeck"), "ebyMenu"); });
        EXPECT_EQ(requests(), Texts {});
        // Leaving the category and coming back shows the menu anew, without a change of its own
        // deck, and that alone must ask for the sub-mode again.
        onUi([this] { select("setupDeck", 0); });
        requests();
        onUi([this] { select("setupDeck", 1); });
        EXPECT_EQ(requests(), Texts { "mode 3,167" });
        for (const SCell c : { SCell { "ebyMenuTension", 44, 83, "w4899", 1 }, SCell { "ebyMenuSpeed", 284, 83, "w5058", 2 },
                 SCell { "ebyMenuCentring", 524, 83, "w5522", 7 }, SCell { "ebyMenuHoop", 44, 203, "w4948", 5 },
                 SCell { "ebyMenuFabric", 284, 203, "w5059", 4 }, SCell { "ebyMenuWiper", 524, 203, "w5584", 8 },
                 SCell { "ebyMenuTie", 44, 323, "w5487", 6 }, SCell { "ebyMenuCutter", 284, 323, "w5486", 3 },
                 SCell { "ebyMenuUnit", 524, 323, "w5621", 9 } }) {
            onUi([&] {
                // The cells form three columns 240 pixels apart and three rows 120 apart.
                EXPECT_EQ(built(c.name)->outerRect(), PegRect(c.x, c.y, c.x + 231, c.y + 111)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(shown("ebyDeck"), c.card) << c.name;
            });
            // Opening a page may send a request of its own, as the hoop page does with "mode
            // 3,152". It is dropped so that the next check sees the menu's request alone.
            requests();
            // Back through the category crumb (the hoop page has none).
            onUi([this] { select("ebyDeck", 0); });
            EXPECT_EQ(requests(), Texts { "mode 3,167" }) << c.name;
        }
        onUi([this] {
            click("ebyMenuCutter");
            click("cutterCategory");
            EXPECT_EQ(shown("ebyDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,167" }) << "through H2";
        // The button behind the menu's tail does nothing.
        onUi([this] {
            click("ebyMenuTailButton");
            EXPECT_EQ(shown("ebyDeck"), 0);
            EXPECT_EQ(shown("setupDeck"), 1);
        });
        EXPECT_EQ(requests(), Texts {});
    }

    TEST_F(UIMRXSetupEmbroidery, TheCategoryOpensOnThePageLastShown)
    {
        // The crumb changes the outer deck only; the inner one keeps index 3. Opening the category
        // again thus shows the cutter page, and since the menu never appears, its "mode 3,167"
        // must not be sent.
        onUi([this] {
            page(3);
            click("cutterCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,1" });
        onUi([this] {
            click("menuFiveEmbroidery");
            EXPECT_EQ(card("ebyDeck"), "cutterPage");
        });
        EXPECT_EQ(requests(), Texts {}) << "no menu shown";
    }

    TEST_F(UIMRXSetupEmbroidery, EveryTailSlidesInFromTheLeftOnEveryShow)
    {
        // The tail starts 64 pixels to the left and halves its distance with each tick: 0 is
        // reached at tick 7 and then held. Eleven samples are taken, the first before any tick.
        const std::vector<int> path { -64, -32, -16, -8, -4, -2, -1, 0, 0, 0, 0 };
        onUi([&] {
            // The same tail twice in a row proves that the slide starts over on a second show and
            // does not stay at its end.
            for (const char* tail : { "tensionTail", "tensionTail", "unitTail", "ebyMenuTail" }) {
                const std::string name = tail;
                const int card = name == "tensionTail" ? 1 : name == "unitTail" ? 9 : 0;
                // A card has to be left before it can be shown again. The menu is card 0 itself,
                // so for its tail the deck goes to card 2 first; the others start from the menu.
                select("ebyDeck", card == 0 ? 2 : 0);
                ticks(11);
                select("ebyDeck", card);
                std::vector<int> seen;
                for (int tick = 0; tick <= 10; ++tick) {
                    // Measured from the parent's left edge, so a movement of the page as a whole
                    // does not count.
                    seen.push_back(left(name) - built(name)->parent()->outerRect().left);
                    ticks(1);
                }
                EXPECT_EQ(seen, path) << name;
            }
        });
    }

    // One row for each page with minus, plus, dial and slider. The page's name is the prefix of
    // its widgets' names. Limits and step are floats for both rows, although parameter 308 holds
    // integers; the fixture below converts them.
    struct SEditor {
        const char* page;
        int card;
        std::int32_t id;
        float step;
        float defaultValue, min, max;
    };

    // Tests also pick the rows by index: 0 is the tension, 1 the speed.
    const SEditor kEditors[] = { { "tension", 1, 16, 0.025F, 0.0F, -1.0F, 1.0F },
        { "speed", 2, 308, 10.0F, 800.0F, 100.0F, 1000.0F } };

    class UIMRXSetupEditors : public UIMRXSetupEmbroidery {
    protected:
        // Publishes the parameter in the type it has: integers for 308, floats otherwise. The cast
        // cuts fractions off, so a value just above 800 arrives as exactly 800.
        void at(const SEditor& e, float value)
        {
            if (e.id == 308)
                publish(rangedInt(e.id, static_cast<std::int32_t>(e.defaultValue), static_cast<std::int32_t>(e.min),
                    static_cast<std::int32_t>(e.max), static_cast<std::int32_t>(value)));
            else
                publish(ranged(e.id, e.defaultValue, e.min, e.max, value));
        }
        // Expected text of a change request. A float goes through the variant's own conversion, so
        // the test does not repeat its number format, and trailing blanks are cut off before
        // comparing.
        static std::string change(const SEditor& e, float value)
        {
            if (e.id == 308)
                return "change 308=" + std::to_string(static_cast<int>(value));
            PARI::CVariant v(value);
            std::string text;
            v.toText(text);
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            return "change " + std::to_string(e.id) + "=" + text;
        }
    };

    TEST_F(UIMRXSetupEditors, MinusAndPlusStopAtTheLimitsAndTheDialGoesBackToTheDefault)
    {
        for (const SEditor& e : kEditors) {
            const std::string p = e.page;
            onUi([&] { page(e.card); });
            // At the limit the button is disabled, and a click on it must not even repeat the
            // value already held.
            at(e, e.max);
            onUi([&] {
                EXPECT_FALSE(built(p + "Plus")->isEnabled()) << p;
                EXPECT_TRUE(built(p + "Minus")->isEnabled()) << p;
                click(p + "Plus");
            });
            EXPECT_EQ(requests(), Texts {}) << p << ": plus at the maximum is silent";
            // Half a step below the maximum, a full step would overshoot: 995 + 10 = 1005 must be
            // sent as 1000, and 0.9875 + 0.025 = 1.0125 as 1.
            at(e, e.max - e.step / 2);
            onUi([&] { click(p + "Plus"); });
            EXPECT_EQ(requests(), Texts { change(e, e.max) }) << p << ": clamped";
            at(e, e.min);
            onUi([&] {
                EXPECT_FALSE(built(p + "Minus")->isEnabled()) << p;
                click(p + "Minus");
            });
            EXPECT_EQ(requests(), Texts {}) << p;
            // The mirror case at the lower end: 105 - 10 = 95 becomes 100, and -0.9875 - 0.025
            // becomes -1.
            at(e, e.min + e.step / 2);
            onUi([&] { click(p + "Minus"); });
            EXPECT_EQ(requests(), Texts { change(e, e.min) }) << p;
            // At the default the dial is disabled, the marker under the handle.
            at(e, e.defaultValue + 0.00005F);
            onUi([&] {
                // For the tension the value lies 0.00005 off the default and must still count as
                // equal to it. For the speed the cast has already made it exactly 800.
                EXPECT_FALSE(built(p + "Dial")->isEnabled()) << p;
                EXPECT_EQ(centre(p + "SliderHandle"), centre(p + "SliderMarker")) << p;
            });
            at(e, e.max);
            onUi([&] {
                EXPECT_TRUE(built(p + "Dial")->isEnabled()) << p;
                EXPECT_GT(centre(p + "SliderHandle"), centre(p + "SliderMarker")) << p << ": moved at once";
                click(p + "Dial");
            });
            EXPECT_EQ(requests(), Texts { change(e, e.defaultValue) }) << p;
        }
    }

    TEST_F(UIMRXSetupEditors, PlusHeldRepeatsFasterAndFaster)
    {
        const SEditor& e = kEditors[1];
        // Far enough from the maximum of 1000 that no repeat is clamped.
        at(e, 200.0F);
        onUi([&] {
            page(e.card);
            touch("speedPlus", PegMessage::pointerDown);
        });
        EXPECT_EQ(requests(), Texts { "change 308=210" }) << "on the press";
        onUi([&] { ticks(8); });
        EXPECT_EQ(requests(), Texts {}) << "no repeat before 9 ticks";
        // Each repeat adds from the value the parameter holds, which stays.
        std::vector<std::string> repeats;
        for (int i = 0; i < 9; ++i) {
            // One more tick completes the nine of the first delay; from then on a repeat is due
            // every seven ticks, so each round of the loop gives one.
            onUi([&] { ticks(i == 0 ? 1 : 7); });
            for (const std::string& r : requests())
                repeats.push_back(r);
        }
        onUi([&] { touch("speedPlus", PegMessage::pointerUp); });
        // The parameter stays at 200, so each text shows the size of its step and not a running
        // sum: 10, 10, 20, 30, 40, 60, 80, 90 and 100.
        EXPECT_EQ(repeats, (Texts { "change 308=210", "change 308=210", "change 308=220", "change 308=230",
                               "change 308=240", "change 308=260", "change 308=280", "change 308=290",
                               "change 308=300" }));
    }

    TEST_F(UIMRXSetupEditors, TheDialBindsBothKnobsWhileItsPageShows)
    {
        at(kEditors[0], 0.5F);
        std::vector<std::size_t> before;
        // Counts taken before the page is shown. Compared with them, each knob must have exactly
        // one binding more while the page is up and none left afterwards, so a binding that leaks
        // in one round fails that round's last check.
        onUi([&] { before = knobs.bindings(); });
        for (const char* leave : { "tensionCrumb", "tensionCategory", "tensionClose" }) {
            onUi([&] {
                page(1);
                EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << leave;
                click(leave);
                // The click on the close button is not relied on to switch the page here; the test
                // moves the deck to the menu itself.
                if (std::string(leave) == "tensionClose")
                    select("ebyDeck", 0);
                EXPECT_EQ(knobs.bindings(), before) << leave;
                // Puts both decks back for the next round, since the setup crumb leaves the whole
                // category and not just the page.
                select("setupDeck", 1);
                select("ebyDeck", 0);
            });
        }
    }

    TEST_F(UIMRXSetupEditors, ATurnOfAKnobMovesTheValueByItsMapping)
    {
        // A rotation is 96 ticks: 32 steps of 0.025, or the speed range's
        // 900 in 400 degrees.
        onUi([this] { knobs.start(worker.thread.get()); });
        at(kEditors[0], 0.0F);
        onUi([this] { page(1); });
        knobs.turn(1, 96);
        // 32 steps of 0.025 are 0.8, counted from 0; that makes three ticks for each step.
        EXPECT_EQ(requests(), Texts { change(kEditors[0], 0.8F) });
        at(kEditors[1], 100.0F);
        onUi([this] { page(2); });
        knobs.turn(2, 96);
        // A full turn is 360 of the 400 degrees: 900 * 360 / 400 = 810, and from 100 that gives
        // 910. Starting at the minimum keeps the result below the maximum of 1000.
        EXPECT_EQ(requests(), Texts { "change 308=910" });
    }

    TEST_F(UIMRXSetupEmbroidery, TheCutterSwitchesToggleAndTheTrimDistanceStepsInWholeMillimetres)
    {
        publish(flag(136, true));
        publish(flag(510, false));
        // Default 3, limits 0 and 20, value 12. Plus, minus and dial each start from this 12,
        // because the requests do not alter it: 13, 11 and the default 3 are expected, not 13, 12
        // and 3.
        publish(ranged(778, 3.0F, 0.0F, 20.0F, 12.0F));
        onUi([this] {
            page(3);
            EXPECT_TRUE(built("cutterAuto")->isSelected());
            EXPECT_FALSE(built("cutterStop")->isSelected());
            EXPECT_EQ(textOf("trimValue"), "12");
            click("cutterAuto");
            click("cutterStop");
            click("trimPlus");
            click("trimMinus");
            click("trimDial");
        });
        EXPECT_EQ(requests(), (Texts { "change 136=0", "change 510=1", "change 778=1.300000e+01",
                                  "change 778=1.100000e+01", "change 778=3.000000e+00" }));
        // Published without a click: the switch follows the parameter and not its own press.
        publish(flag(510, true));
        onUi([this] { EXPECT_TRUE(built("cutterStop")->isSelected()) << "moves at once"; });
    }

    TEST_F(UIMRXSetupEmbroidery, OneFabricButtonIsSelectedWhileTheThicknessHoldsItsValue)
    {
        struct SThickness {
            float value;
            bool thin, medium, thick;
        };
        onUi([this] { page(4); });
        // Each button stands for one exact value, 4, 7.5 or 10. A value between them, such as 6,
        // selects none, not the nearest.
        for (const SThickness t : { SThickness { 4.0F, true, false, false }, SThickness { 7.5F, false, true, false },
                 SThickness { 10.0F, false, false, true }, SThickness { 6.0F, false, false, false } }) {
            publish(ranged(104, 4.0F, 4.0F, 10.0F, t.value));
            onUi([&] {
                EXPECT_EQ(built("fabricThin")->isSelected(), t.thin) << t.value;
                EXPECT_EQ(built("fabricMedium")->isSelected(), t.medium) << t.value;
                EXPECT_EQ(built("fabricThick")->isSelected(), t.thick) << t.value;
            });
        }
        publish(ranged(104, 4.0F, 4.0F, 10.0F, 7.5F));
        onUi([this] {
            // A press on the button already selected neither clears it nor is swallowed: it stays
            // selected and the same value is sent once more.
            click("fabricMedium");
            EXPECT_TRUE(built("fabricMedium")->isSelected());
            click("fabricThick");
        });
        EXPECT_EQ(requests(), (Texts { "change 104=7.500000e+00", "change 104=1.000000e+01" }));
    }

    // The hoop reference point page over the real calibration model, which
    // the test leads through its mode, the foot check and the hoop status.
    class UIMRXSetupHoop : public UIMRXSetupEmbroidery {
    protected:
        // Offsets 10 for parameter 133 and -20 for 134 are the base for the numbers in the tests
        // below. The base SetUp has to come first, as the calibration belongs to the window it
        // opens.
        void SetUp() override
        {
            UIMRXSetupEmbroidery::SetUp();
            publish(rangedInt(133, 0, -100, 100, 10));
            publish(rangedInt(134, 0, -100, 100, -20));
            onUi([this] { calibration()->start(); });
        }
        void TearDown() override
        {
            // Forgets the last hoop status, which is held by the message class and not by the
            // fixture, so that the next test does not begin with this one's hoop.
            EBYI::CMsgEBYHoopStatus::resetLast();
            UIMRXSetupEmbroidery::TearDown();
        }
        // The window's own model, the same one its calibration binding returns. It is borrowed and
        // must not be used after the window is gone.
        UICStp::CUICStpModelCalibrateReferencePoint* calibration() const
        {
            return window->getReferencePointCalibration();
        }
        // Plays the machine's side: the message is sent from the peer, not from the UI thread. The
        // values are captured by copy.
        void announce(std::int32_t runMode, std::int32_t subMode)
        {
            runOn(peer, [=] { MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender().send(runMode, subMode); });
        }
        void hoopStatus(std::uint16_t type)
        {
            runOn(peer, [=] { EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender().send(type, 1, 0, 0); });
        }
        // The page opened and the calibration led to its adjustment card.
        void adjusting()
        {
            // The steps go in the order of the calibration: the page asks for its mode, the peer
            // reports that mode, then come the flag and the hoop's status. The final drain lets
            // the UI handle what has been posted, so the card is up when this returns.
            onUi([this] { page(5); });
            announce(3, 152);
            publish(flag(369, false));
            hoopStatus(5);
            onUi([this] { drain(); });
        }
        // Reads the model on the UI thread and hands the value out. The -1 it starts with is no
        // progress the tests expect; 1 goes with the adjustment card.
        float progress()
        {
            float value = -1.0F;
            onUi([&] { value = calibration()->getValue(); });
            return value;
        }
    };

    TEST_F(UIMRXSetupHoop, ThePageFollowsTheCalibrationAndReturnsToTheMenuWhenItEnds)
    {
        onUi([this] {
            page(5);
            EXPECT_EQ(card("hoopDeck"), "hoopWaiting");
        });
        EXPECT_EQ(requests(), Texts { "mode 3,152" });
        announce(3, 152);
        publish(flag(369, false));
        hoopStatus(5);
        // An assertion that ends the test, since the checks after it make sense only once the
        // adjustment card has been reached.
        ASSERT_EQ(progress(), 1.0F);
        onUi([this] { EXPECT_EQ(card("hoopDeck"), "hoopAdjust"); });
        requests();
        // Leaving the calibration mode: the menu again.
        announce(3, 167);
        // The return to the menu is caused by the mode message, not by a click, so the queue is
        // drained before looking at the deck. Showing the menu then sends its usual request.
        onUi([this] {
            drain();
            EXPECT_EQ(shown("ebyDeck"), 0);
        });
        EXPECT_EQ(requests(), Texts { "mode 3,167" });
        // A second visit starts at the hourglass.
        onUi([this] {
            page(5);
            EXPECT_EQ(card("hoopDeck"), "hoopWaiting");
        });
        EXPECT_EQ(requests(), Texts { "mode 3,152" });
    }

    TEST_F(UIMRXSetupHoop, TheArrowsMoveTheOffsetsByFiveAndRepeatWhileHeld)
    {
        struct SArrow {
            const char* name;
            Texts sent;
        };
        adjusting();
        requests();
        // From 10 and -20, right and left add and take 5 on parameter 133, up and down on 134.
        // Up-left thus sends -15 and 5. A diagonal sends 134 before 133, and so does the centre
        // button, which sends zeros. Nothing is published between the rounds, so each arrow starts
        // from the same pair.
        for (const SArrow& a : { SArrow { "hoopArrowUpLeft", { "change 134=-15", "change 133=5" } },
                 SArrow { "hoopArrowUpRight", { "change 134=-15", "change 133=15" } },
                 SArrow { "hoopArrowLeft", { "change 133=5" } }, SArrow { "hoopArrowRight", { "change 133=15" } },
                 SArrow { "hoopArrowDownLeft", { "change 134=-25", "change 133=5" } },
                 SArrow { "hoopArrowDownRight", { "change 134=-25", "change 133=15" } },
                 SArrow { "hoopArrowDown", { "change 134=-25" } }, SArrow { "hoopArrowUp", { "change 134=-15" } },
                 SArrow { "hoopCentre", { "change 134=0", "change 133=0" } } }) {
            onUi([&] {
                touch(a.name, PegMessage::pointerDown);
                touch(a.name, PegMessage::pointerUp);
            });
            EXPECT_EQ(requests(), a.sent) << a.name << ": fires on the press";
        }
        // The press sends once at the start, and the eight ticks after it add nothing; hence a
        // single text.
        onUi([this] {
            touch("hoopArrowRight", PegMessage::pointerDown);
            ticks(8);
        });
        EXPECT_EQ(requests(), Texts { "change 133=15" });
        onUi([this] { ticks(1); });
        EXPECT_EQ(requests(), Texts { "change 133=15" }) << "after 9 ticks";
        onUi([this] { ticks(7); });
        EXPECT_EQ(requests(), Texts { "change 133=15" }) << "then every 7";
        onUi([this] { touch("hoopArrowRight", PegMessage::pointerUp); });
    }

    TEST_F(UIMRXSetupHoop, CancelAndClosePutTheRememberedOffsetsBackAndConfirmSaves)
    {
        for (const char* leave : { "hoopCancel", "hoopClose", "hoopConfirm" }) {
            adjusting();
            // Changed after the card showed: the remembered ones go back.
            publish(rangedInt(133, 0, -100, 100, 40));
            // An arrow is used before leaving, and its request is then dropped, so the list below
            // holds only what the leaving button sends.
            onUi([this] { fire("hoopArrowUp"); });
            requests();
            onUi([&] { click(leave); });
            // Cancel and close send 10 and -20, the offsets held when the card appeared, and not
            // the 40 published since. Confirm sends no offsets, just the save. All three end with
            // the request for the previous system mode.
            const Texts expected = std::string(leave) == "hoopConfirm"
                ? Texts { "save", "previous system mode" }
                : Texts { "change 133=10", "change 134=-20", "previous system mode" };
            EXPECT_EQ(requests(), expected) << leave;
            // Reports the end of the calibration mode and sets parameter 133 back to 10, so that
            // the next round's card remembers 10 again and not 40.
            announce(3, 167);
            publish(rangedInt(133, 0, -100, 100, 10));
            onUi([this] { drain(); });
        }
        onUi([this] {
            EXPECT_EQ(built("hoopClose")->outerRect(), PegRect(658, 0, 724, 68));
            // The two buttons differ in when they act: confirm already on the press, close not
            // before the release.
            EXPECT_FALSE(built("hoopClose")->getStyle() & UIF::CUIFClickable::kStyleFireOnPress);
            EXPECT_TRUE(built("hoopConfirm")->getStyle() & UIF::CUIFClickable::kStyleFireOnPress);
        });
    }

    TEST_F(UIMRXSetupHoop, TheLaserSwitchToggles)
    {
        publish(flag(817, false));
        adjusting();
        // Drops what opening the page has sent, so that the switch's request stands alone.
        requests();
        onUi([this] { click("hoopLaser"); });
        EXPECT_EQ(requests(), Texts { "change 817=1" });
    }

    TEST_F(UIMRXSetupHoop, TheHoopPictureShowsTheCardOfTheHoopTypeAndNoneForAnUnknownType)
    {
        // A "-" as the magnetic card means that the inner deck is not checked, because the type
        // shown is not the magnetic one. "none" is a real expectation: no card is selected.
        struct SHoop {
            float type;
            float magnetic;
            const char* typeCard;
            const char* magneticCard;
        };
        adjusting();
        onUi([this] {
            // The hoop model's two values stand in models of the test's.
            auto* type = new UIF::CUIFDefaultValueModel();
            auto* magnetic = new UIF::CUIFDefaultValueModel();
            // The maxima leave room for the highest values tried, 16 and 52.
            type->setMax(16.0F);
            magnetic->setMax(60.0F);
            deck("hoopTypeDeck")->setValueModel(type);
            deck("hoopMagneticDeck")->setValueModel(magnetic);
            // In this mode a card is found by the value it stands for and not by its position. The
            // types have gaps: 7 and 11 have no card, and no neighbour may be shown in their
            // place.
            EXPECT_EQ(deck("hoopTypeDeck")->getSelectionMode(), 1);
            EXPECT_EQ(deck("hoopMagneticDeck")->getSelectionMode(), 1);
            for (const SHoop h : { SHoop { 2, 0, "hoop2", "-" }, SHoop { 3, 0, "hoop3", "-" }, SHoop { 4, 0, "hoop4", "-" },
                     SHoop { 5, 0, "hoop5", "-" }, SHoop { 6, 0, "hoop6", "-" }, SHoop { 8, 0, "hoop8", "-" },
                     SHoop { 9, 0, "hoop9", "-" }, SHoop { 10, 0, "hoop10", "-" }, SHoop { 12, 0, "hoop12", "-" },
                     SHoop { 13, 0, "hoop13", "-" }, SHoop { 15, 0, "hoop15", "-" }, SHoop { 0, 0, "none", "-" },
                     SHoop { 1, 0, "none", "-" }, SHoop { 7, 0, "none", "-" }, SHoop { 11, 0, "none", "-" },
                     SHoop { 16, 0, "none", "-" }, SHoop { 14, 50, "hoopMagneticCard", "hoopMagnetic50" },
                     SHoop { 14, 51, "hoopMagneticCard", "hoopMagnetic51" },
                     SHoop { 14, 52, "hoopMagneticCard", "hoopMagnetic52" },
                     SHoop { 14, 49, "hoopMagneticCard", "none" } }) {
                // Both values are set before the drain, so the two decks are looked at only when
                // the pair is complete. Type 14 opens the magnetic card, whose own deck then goes
                // by the second value; 49 leaves that inner deck without a card.
                magnetic->setValue(h.magnetic);
                type->setValue(h.type);
                drain();
                EXPECT_EQ(card("hoopTypeDeck"), h.typeCard) << h.type << "/" << h.magnetic;
                if (std::string(h.magneticCard) != "-") {
                    EXPECT_EQ(card("hoopMagneticDeck"), h.magneticCard) << h.magnetic;
                }
            }
            // The deck does own an empty card at index 0, yet an unknown type gives "none" above:
            // that card is not a fallback for it.
            EXPECT_EQ(deck("hoopTypeDeck")->getCard(0)->getWidget(), built("hoopNone"));
        });
    }

    TEST_F(UIMRXSetupEmbroidery, TheTieSwitchesShowOnAboveATenthAndSetOneOrZero)
    {
        struct STie {
            std::int32_t value;
            const char* card;
            const char* sent;
        };
        onUi([this] { page(6); });
        // On means greater than 0.1, so both 1 and 2 show the on card. The switch can only send 0
        // or 1, and from 2 it goes to 0.
        for (const STie t : { STie { 0, "tieOffStitchesOffCard", "change 781=1" },
                 STie { 1, "tieOffStitchesOnCard", "change 781=0" },
                 STie { 2, "tieOffStitchesOnCard", "change 781=0" } }) {
            publish(rangedInt(781, 0, 0, 2, t.value));
            onUi([&] {
                EXPECT_EQ(card("tieOffStitchesDeck"), t.card) << t.value;
                // Each card carries its own switch, so the one to press depends on the card shown.
                click(std::string(t.card) == "tieOffStitchesOffCard" ? "tieOffStitchesSwitchOn" : "tieOffStitchesSwitchOff");
            });
            EXPECT_EQ(requests(), Texts { t.sent }) << t.value;
        }
        // Parameter 780 drives the other deck; a mix-up of the two ids would show in the card or
        // in the request.
        publish(rangedInt(780, 0, 0, 2, 1));
        onUi([this] {
            EXPECT_EQ(card("tieOnStitchesDeck"), "tieOnStitchesOnCard");
            click("tieOnStitchesSwitchOff");
        });
        EXPECT_EQ(requests(), Texts { "change 780=0" });
    }

    TEST_F(UIMRXSetupEmbroidery, TheCentringAndWiperSwitchesToggleAndTheUnitBarMarksTheActiveUnit)
    {
        publish(flag(783, false));
        publish(flag(813, true));
        publish(flag(833, false));
        onUi([this] {
            page(7);
            click("centringSwitch");
            page(8);
            EXPECT_TRUE(built("wiperSwitch")->isSelected());
            click("wiperSwitch");
            page(9);
            EXPECT_TRUE(built("unitMillimetres")->isSelected());
            EXPECT_FALSE(built("unitInches")->isSelected());
            // The active half also sends its value when pressed, here 0, although the parameter
            // holds it already.
            click("unitMillimetres");
            EXPECT_TRUE(built("unitMillimetres")->isSelected()) << "the active half stays marked";
        });
        EXPECT_EQ(requests(), (Texts { "change 783=1", "change 813=0", "change 833=0" }));
        onUi([this] { click("unitInches"); });
        EXPECT_EQ(requests(), Texts { "change 833=1" });
        onUi([this] {
            // The wiper page adds its category crumb before its setup crumb,
            // the other pages the setup crumb first: the two pages hold the
            // pair in opposite orders.
            auto categoryFirst = [this](const char* pageName, const char* category, const char* crumb) {
                std::vector<PegThing*> order;
                // Walks the page's children in their sibling order, which reflects the order in
                // which they were added.
                for (PegThing* child = built(pageName)->first(); child != nullptr; child = child->next())
                    order.push_back(child);
                const auto at = [&order](PegThing* widget) { return std::find(order.begin(), order.end(), widget); };
                // Both widgets have to be found first: a missing one would yield the end position
                // and make the comparison below meaningless.
                EXPECT_NE(at(built(category)), order.end());
                EXPECT_NE(at(built(crumb)), order.end());
                return at(built(category)) < at(built(crumb));
            };
            // Checks that the two pages disagree and not which of them has the category first, so
            // the test does not depend on the direction of the child list.
            EXPECT_NE(categoryFirst("wiperPage", "wiperCategory", "wiperCrumb"),
                categoryFirst("centringPage", "centringCategory", "centringCrumb"));
            // Both crumbs still select their decks' first cards.
            page(8);
            click("wiperCategory");
            EXPECT_EQ(shown("ebyDeck"), 0);
            page(8);
            click("wiperCrumb");
            EXPECT_EQ(shown("setupDeck"), 0);
        });
    }

    TEST_F(UIMRXSetupEmbroidery, OutsideValuesStayHarmless)
    {
        // Without a value the editors are hidden and send nothing, even at a
        // press sent to them.
        onUi([this] {
            // Parameter 16 has not been published in this test. The clicks go straight to the
            // widgets, as a hidden one could not be hit by a touch on the screen.
            page(1);
            clickDirect("tensionPlus");
            clickDirect("tensionMinus");
            clickDirect("tensionDial");
        });
        EXPECT_EQ(requests(), Texts {});
        // Beyond the limits: the handle at the track's end, a press back
        // inside them.
        publish(ranged(16, 0.0F, -1.0F, 1.0F, 3.0F));
        onUi([this] {
            const PegRect track = built("tensionSliderValue")->outerRect();
            // Two pixels of tolerance for the rounding of the handle's middle.
            EXPECT_NEAR(centre("tensionSliderHandle"), track.right, 2);
            click("tensionMinus");
        });
        // The value is first brought back to the limit and then stepped: 1 - 0.025 = 0.975.
        // Stepping first would give 2.975, which clamps to 1 and would waste the press.
        EXPECT_EQ(requests(), Texts { "change 16=9.750000e-01" });
    }

    TEST_F(UIMRXSetupEmbroidery, EndingTheSubApplicationWhileAPageShowsLeavesNoTree)
    {
        publish(ranged(16, 0.0F, -1.0F, 1.0F, 0.5F));
        onUi([this] { page(1); });
        // The sub-application ends with the tree up: the window takes it
        // down with itself.
        onUi([this] {
            // The tree has to be up at this point, otherwise the empty root window below would
            // prove nothing.
            ASSERT_NE(window->getRoot(), nullptr);
            endSetup();
            // Further ticks and a paint after the end: anything still tied to the removed page,
            // such as a running slide, would get its turn here.
            ticks(3);
            paint();
            EXPECT_EQ(root->first(), nullptr) << "the root window is empty";
        });
    }

} // namespace
} // namespace UIMRX
