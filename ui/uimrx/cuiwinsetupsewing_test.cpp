// The sewing settings of the setup over the real window: the menu and its
// header, the tension and speed pages, the programmable buttons with the
// hover page, the thread cutter, quick reverse, pattern end, needle stop,
// automatic securing and backkick pages.
#include "ui/uimrx/cuiwinsetup.h"

#include "ui/testing/csetupwindowfixture.h"

#include "parameters/pari/cvariant.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // All four values share T, so the variants carry the type the caller names or the literals
    // deduce. The value goes in through setTempValue, apart from the default and the limits, so a
    // test can hold a parameter at 9 while its default stays 4.
    template <class T> PARI::CParameterPtr parameter(std::int32_t id, T defaultValue, T min, T max, T value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // The default 4 and the range 1 to 9 explain the numbers in the tests below: a reset asks for
    // 4, plus is dead at 9 and minus is dead at 1.
    PARI::CParameterPtr amount(std::int32_t id, std::int32_t value) { return parameter(id, 4, 1, 9, value); }
    // A flag has a default but no limits. A published true is expected to be toggled by a request
    // ending in "=0", a false by one ending in "=1".
    PARI::CParameterPtr flag(std::int32_t id, bool value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(false)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // Widgets are touched only inside onUi, while publish, requests and the knob turns are called
    // outside it. A test publishes parameter values, clicks by widget name, then compares the
    // texts that requests() returns in the order the window asked.
    class UIMRXSetupSewing : public test::CSetupWindowFixture {
    protected:
        void SetUp() override
        {
            // The base fixture has to be up first, since listen and onUi belong to it.
            CSetupWindowFixture::SetUp();
            // These are exactly the parameters that the tests below publish or expect a change of;
            // a test for a further setting needs its id here too.
            listen({ 15, 58, 295, 296, 297, 298, 307, 398, 399, 400, 403, 407, 432, 573, 578, 579, 580, 620, 621, 622,
                623, 624, 625 });
            onUi([this] {
                enter(1);
                ticks(1);
                // Card 5 of the setup deck is the sewing category, and card 0 is where the setup
                // crumb leads. Each test therefore starts on the sewing menu.
                select("setupDeck", 5);
            });
            // Reading the requests also empties them, so this drops what opening the window asked
            // for and the first expectation of a test sees only the test's own clicks.
            requests();
        }
        // The sewing-settings deck to the card, its slide played. UI thread.
        void page(int card)
        {
            select("sewDeck", card);
            // The header's tail is at rest seven ticks after a show, so eleven leave it still and
            // positions can be compared.
            ticks(11);
        }
        // Names the card really on show by looking its widget up in the window's index of built
        // widgets. It gives "none" when the deck shows no card, which is what a parameter value
        // without a row leads to.
        std::string card(const std::string& deckName) const
        {
            UIF::CUIFCardDeck* d = deck(deckName);
            const int index = d->getCurrentIndex();
            if (index < 0)
                return "none";
            UIF::CUIFWidget* widget = d->getCard(static_cast<std::size_t>(index))->getWidget();
            // The search compares pointers, because the deck knows its cards only by widget while
            // the names live in the window's index.
            for (const auto& [name, built] : window->getBuiltIndex())
                if (built == widget)
                    return name;
            return "unnamed";
        }
        PegRect place(const std::string& name) const { return built(name)->outerRect(); }
        // The card the deck's value selects.
        int selected(const std::string& name) const
        {
            // Reads the value that drives the deck and not the card it currently shows.
            // Subtracting the minimum makes the result a card number counted from 0: with a
            // minimum of 1, the value 4 would be card 3.
            UIF::CUIFValueModel* model = deck(name)->getValueModel();
            return static_cast<int>(model->getValue() - model->getMin());
        }
        int left(const std::string& name) const { return built(name)->outerRect().left; }
    };

    // One button of a menu page: where it lies, its help id and the card it opens.
    struct SCell {
        const char* name;
        std::int16_t x, y, w, h;
        const char* help;
        // The index in sewDeck, counted from 0, where 0 is the menu itself.
        int card;
    };

    TEST_F(UIMRXSetupSewing, TheMenuOpensItsPagesAndEveryShowAsksForItsSubModeAndShowsTheMenu)
    {
        for (const SCell c : { SCell { "sewMenuTension", 45, 85, 350, 110, "w4899", 1 },
                 SCell { "sewMenuSpeed", 405, 85, 350, 110, "w4898", 2 },
                 SCell { "sewMenuButtons", 405, 205, 350, 110, "w5052", 3 },
                 SCell { "sewMenuBackkick", 45, 325, 350, 110, "w5103", 10 } }) {
            onUi([&] {
                // The rectangle's right and bottom edges are inside the cell, hence the minus one:
                // x 45 with width 350 ends at 394, and y 85 with height 110 ends at 194.
                EXPECT_EQ(place(c.name), PegRect(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                // Checked before anything else moves the deck, since the steps that follow bring
                // it back to the menu.
                EXPECT_EQ(selected("sewDeck"), c.card) << c.name;
                // Left on the page by the setup crumb, the category opens on
                // its menu again.
                select("setupDeck", 0);
                select("setupDeck", 5);
                EXPECT_EQ(card("sewDeck"), "sewMenu") << c.name;
            });
            // The first request comes from leaving to card 0 and the second from coming back to
            // card 5. The click on the menu button adds none, so opening a page does not change
            // the mode.
            EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,166" })) << c.name;
        }
        onUi([this] {
            EXPECT_EQ(built("sewMenuTieRow")->getHelpId(), std::string("w4731"));
            EXPECT_EQ(left("sewMenuTieSwitch"), 270);
            // Nothing lies in the empty cell.
            for (const auto& [name, widget] : window->getBuiltIndex()) {
                // The cell at the lower right would span 405 to 754 by 325 to 434, and 580, 380 is
                // its middle. The menu and its layer are left out of the search; hidden widgets do
                // not count either.
                const PegRect r = widget->outerRect();
                if (widget->isVisible() && name.rfind("sewMenu", 0) == 0 && name != "sewMenu"
                    && name != "sewMenuLayer") {
                    EXPECT_FALSE(r.contains(PegPoint { 580, 380 })) << name;
                }
            }
            // On the menu the header's tail button leads nowhere: both decks keep their cards, and
            // the empty request list afterwards shows that no mode was asked for.
            click("sewMenuTailButton");
            EXPECT_EQ(shown("sewDeck"), 0);
            EXPECT_EQ(shown("setupDeck"), 5);
        });
        EXPECT_EQ(requests(), Texts {});
    }

    // The click only sends a change request. The test then plays the answer by publishing the new
    // value, and the switch has to follow it.
    TEST_F(UIMRXSetupSewing, TheTieUpSwitchTogglesAndFollowsTheParameter)
    {
        publish(flag(403, false));
        onUi([this] {
            EXPECT_FALSE(built("sewMenuTieSwitch")->isSelected());
            click("sewMenuTieSwitch");
        });
        EXPECT_EQ(requests(), Texts { "change 403=1" });
        // The second half starts from true, so the same click must now ask for 0: the request is
        // the opposite of the held value, not a fixed one.
        publish(flag(403, true));
        onUi([this] {
            EXPECT_TRUE(built("sewMenuTieSwitch")->isSelected()) << "moves at once";
            click("sewMenuTieSwitch");
        });
        EXPECT_EQ(requests(), Texts { "change 403=0" });
    }

    // Each sub-page: its header's names, its card, whether it is one of the
    // programmable buttons' pages.
    struct SPage {
        // The start of the page's widget names: "hover" gives hoverTail, hoverTailHolder,
        // hoverCategory, hoverCrumb, hoverClose and, where the page has one, hoverButtons.
        const char* prefix;
        int card;
        // Such a page has one more header entry, leading back to the programmable buttons' menu,
        // and its tail holder lies at 186 instead of 131.
        bool buttons;
    };
    // The rows cover cards 1 to 10 of the sewing deck without a gap; a new page needs a row here
    // to have its header tested.
    const SPage kPages[] = { { "sewTension", 1, false }, { "sewSpeed", 2, false }, { "buttons", 3, false },
        { "hover", 4, true }, { "sewCutter", 5, true }, { "reverse", 6, true }, { "end", 7, true },
        { "needle", 8, true }, { "securing", 9, true }, { "backkick", 10, false } };

    TEST_F(UIMRXSetupSewing, EveryPageCarriesTheHeaderAndItsTailSlidesInOnEveryShow)
    {
        // The tail's distance from its holder, one entry per tick. It starts 64 pixels to the
        // left, halves each tick and reaches 0 after the seventh; the further zeros prove that it
        // stays there.
        const std::vector<int> path { -64, -32, -16, -8, -4, -2, -1, 0, 0, 0, 0 };
        for (const SPage& p : kPages) {
            const std::string n = p.prefix;
            onUi([&] {
                page(p.card);
                EXPECT_EQ(left(n + "TailHolder"), p.buttons ? 186 : 131) << n;
                // A name that was not built yields null, so this also proves that the other pages
                // have no such button.
                EXPECT_EQ(built(n + "Buttons") != nullptr, p.buttons) << n;
                // Twice: the slide replays.
                for (int round = 0; round < 2; ++round) {
                    // The page has to be left first, because only a fresh show starts the slide.
                    // The ticks let the menu come to rest before the page is selected again.
                    select("sewDeck", 0);
                    ticks(11);
                    // Selected directly and not through page(), which would play the slide before
                    // it could be sampled.
                    select("sewDeck", p.card);
                    std::vector<int> seen;
                    for (int tick = 0; tick <= 10; ++tick) {
                        // Sampled before the tick, so the first entry is the offset at the moment
                        // of the show, -64.
                        seen.push_back(left(n + "Tail") - left(n + "TailHolder"));
                        ticks(1);
                    }
                    EXPECT_EQ(seen, path) << n;
                }
                // The clicks on the category, the buttons entry and the crumb each leave the page,
                // so the page is opened again before the next one.
                click(n + "Category");
                EXPECT_EQ(shown("sewDeck"), 0) << n;
                if (p.buttons) {
                    page(p.card);
                    click(n + "Buttons");
                    EXPECT_EQ(shown("sewDeck"), 3) << n;
                }
                page(p.card);
                click(n + "Crumb");
                EXPECT_EQ(shown("setupDeck"), 0) << n;
                select("setupDeck", 5);
                page(p.card);
                click(n + "Close");
            });
            // The crumb asks for the first mode, coming back to the category for the second, and
            // the close button for the last. Moving within the sewing deck asks for nothing.
            EXPECT_EQ(requests(), (Texts { "mode 3,1", "mode 3,166", "previous run mode" })) << n;
        }
    }

    // A page with minus, plus and a dial over one numeric parameter. The limits and the default
    // are those the test publishes; the step is the change expected from one press of minus or
    // plus.
    struct SEditor {
        const char* page;
        int card;
        std::int32_t id;
        float step;
        float defaultValue, min, max;
    };
    // Tests also pick these rows by index, 0 for tension, 1 for speed and 2 for hover, so the
    // order must stay. The hover step has to agree with the step its text model is built with.
    const SEditor kEditors[] = { { "sewTension", 1, 15, 0.025F, 0.0F, -1.0F, 1.0F },
        { "sewSpeed", 2, 307, 10.0F, 1200.0F, 100.0F, 1200.0F }, { "hover", 4, 407, 0.1F, 2.0F, 0.0F, 6.0F } };

    class UIMRXSetupSewingEditors : public UIMRXSetupSewing {
    protected:
        // Parameter 307 is published as an integer and the other two as floats. The casts lose
        // nothing, as each speed value used is whole: half a step above the minimum is 105.
        void at(const SEditor& e, float value)
        {
            if (e.id == 307)
                publish(parameter<std::int32_t>(e.id, static_cast<std::int32_t>(e.defaultValue),
                    static_cast<std::int32_t>(e.min), static_cast<std::int32_t>(e.max),
                    static_cast<std::int32_t>(value)));
            else
                publish(parameter(e.id, e.defaultValue, e.min, e.max, value));
        }
        // Builds the request text expected for a value. Floats go through the variant's own text
        // conversion, so the test does not depend on how many digits that writes.
        static std::string change(const SEditor& e, float value)
        {
            if (e.id == 307)
                return "change 307=" + std::to_string(static_cast<int>(value));
            PARI::CVariant v(value);
            std::string text;
            v.toText(text);
            // Blanks at the end of the converted text are cut, since the expected request ends
            // with the number.
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            return "change " + std::to_string(e.id) + "=" + text;
        }
    };

    TEST_F(UIMRXSetupSewingEditors, MinusAndPlusStopAtTheLimitsAndTheDialGoesBackToTheDefault)
    {
        for (const SEditor& e : kEditors) {
            const std::string p = e.page;
            onUi([&] { page(e.card); });
            // At the maximum the plus button must be disabled, and a click on it must also send
            // nothing.
            at(e, e.max);
            onUi([&] {
                EXPECT_FALSE(built(p + "Plus")->isEnabled()) << p;
                click(p + "Plus");
            });
            EXPECT_EQ(requests(), Texts {}) << p << ": plus at the maximum is silent";
            // From the minimum one press of plus asks for exactly one step more: 110 for the
            // speed, whose range starts at 100 with a step of 10.
            at(e, e.min);
            onUi([&] {
                EXPECT_FALSE(built(p + "Minus")->isEnabled()) << p;
                click(p + "Plus");
            });
            EXPECT_EQ(requests(), Texts { change(e, e.min + e.step) }) << p;
            // Half a step above the minimum, a full step down would leave the range: the speed
            // would go from 105 to 95. The request must be for the minimum, 100.
            at(e, e.min + e.step / 2);
            onUi([&] { click(p + "Minus"); });
            EXPECT_EQ(requests(), Texts { change(e, e.min) }) << p << ": clamped";
            at(e, e.defaultValue);
            onUi([&] { EXPECT_FALSE(built(p + "Dial")->isEnabled()) << p; });
            // The minimum differs from the default in every row, so the dial has something to
            // reset. The maximum would not do, because the speed's default of 1200 is its maximum.
            at(e, e.min);
            onUi([&] { click(p + "Dial"); });
            EXPECT_EQ(requests(), Texts { change(e, e.defaultValue) }) << p;
        }
    }

    TEST_F(UIMRXSetupSewingEditors, TheDialsBindBothKnobsWhileTheirPageShows)
    {
        for (const SEditor& e : kEditors)
            at(e, e.max);
        std::vector<std::size_t> before;
        // The count of bindings for each knob, taken while no dial page shows. The checks compare
        // with it and so do not depend on what else is bound.
        onUi([&] { before = knobs.bindings(); });
        for (const SEditor& e : kEditors) {
            const std::string p = e.page;
            onUi([&] {
                page(e.card);
                // Exactly one more binding on each of the two knobs while the page shows, and the
                // old counts once it is left. A binding left behind would make the next page's
                // count too high.
                EXPECT_EQ(knobs.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 })) << p;
                click(p + "Category");
                EXPECT_EQ(knobs.bindings(), before) << p;
            });
        }
        // A rotation is 96 ticks: 32 steps, or the speed range's 1100 in
        // 400 degrees.
        onUi([this] { knobs.start(worker.thread.get()); });
        // Drops anything asked for so far, so that the expectation below sees the rotation alone.
        requests();
        at(kEditors[0], 0.0F);
        onUi([this] { page(1); });
        // 32 steps of 0.025 from 0 make 0.8, still below the maximum of 1, so no limit hides a
        // wrong step count.
        knobs.turn(1, 96);
        EXPECT_EQ(requests(), Texts { change(kEditors[0], 0.8F) });
        at(kEditors[1], 100.0F);
        onUi([this] { page(2); });
        // One rotation is 360 of the 400 degrees that cover the range: 1100 * 360 / 400 = 990,
        // which added to 100 gives 1090. This turn uses the second knob, the other two the first.
        knobs.turn(2, 96);
        EXPECT_EQ(requests(), Texts { "change 307=1090" });
        at(kEditors[2], 0.0F);
        onUi([this] { page(4); });
        // The same 32 steps at 0.1 each make 3.2, within the maximum of 6.
        knobs.turn(1, 96);
        EXPECT_EQ(requests(), Texts { change(kEditors[2], 3.2F) });
    }

    TEST_F(UIMRXSetupSewingEditors, TheHoverOffsetReadsInMillimetresWithOneDecimal)
    {
        onUi([this] {
            page(4);
            EXPECT_EQ(built("hoverIllustration")->getName(), std::string("_noPlayPauseDecoration"));
            for (const char* name : { "hoverMinus", "hoverPlus", "hoverIllustration" })
                EXPECT_EQ(built(name)->getHelpId(), std::string("w4751")) << name;
            EXPECT_EQ(built("hoverDial")->getHelpId(), std::string("w4744"));
            EXPECT_EQ(left("hoverMinus"), 460);
            EXPECT_EQ(left("hoverPlus"), 670);
        });
        // The text is rounded to one decimal while the parameter keeps its value: 2.36 reads 2.4.
        // The float nearest to 0.05 lies slightly above it and so reads 0.1, not 0.0.
        for (const auto& [value, text] : { std::pair { 2.0F, "2.0 mm" }, std::pair { 2.36F, "2.4 mm" },
                 std::pair { 0.05F, "0.1 mm" }, std::pair { 6.0F, "6.0 mm" } }) {
            at(kEditors[2], value);
            onUi([&] { EXPECT_EQ(textOf("hoverDialText"), text) << value; });
        }
    }

    TEST_F(UIMRXSetupSewing, TheProgrammableButtonsMenuOpensTheFunctionPages)
    {
        onUi([this] { page(3); });
        // Two columns of three cells, at x 45 and 615. The order here follows the screen and not
        // the card numbers.
        for (const SCell c : { SCell { "buttonsEnd", 45, 85, 140, 110, "w5055", 7 },
                 SCell { "buttonsSecuring", 615, 85, 140, 110, "w5057", 9 },
                 SCell { "buttonsHover", 45, 205, 140, 110, "w4751", 4 },
                 SCell { "buttonsCutter", 615, 205, 140, 110, "w5053", 5 },
                 SCell { "buttonsReverse", 45, 325, 140, 110, "w5054", 6 },
                 SCell { "buttonsNeedleStop", 615, 325, 140, 110, "w5056", 8 } }) {
            onUi([&] {
                EXPECT_EQ(place(c.name), PegRect(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1)) << c.name;
                EXPECT_EQ(built(c.name)->getHelpId(), std::string(c.help)) << c.name;
                click(c.name);
                EXPECT_EQ(selected("sewDeck"), c.card) << c.name;
                // Back to the buttons' menu, since the click has opened the function's page and
                // the next cell lies on the menu.
                page(3);
            });
        }
        EXPECT_EQ(requests(), Texts {});
    }

    // The option rows of a securing page: the parameter, its values with
    // the card each shows, and the names of the rows.
    struct SRows {
        // Also the start of the row names. A row is named after the deck and the parameter value
        // it stands for, so value 5 of the pattern end shows endRows5, and its cells add Minus,
        // Value and so on.
        const char* deck;
        std::int32_t id;
        int card;
        // The values differ between the pages: on position is 2 for the cutter but 4 for the
        // pattern end, and in line is 1 and 5.
        std::int32_t off, inLine, onPosition;
        // The ids of the two parameters that hold the amounts, one for each mode.
        std::int32_t inLineAmount, onPositionAmount;
        const char* onOffHelp;
    };
    const SRows kRows[]
        = { { "sewCutterRows", 398, 5, 0, 1, 2, 399, 400, "w4947" }, { "endRows", 58, 7, 0, 5, 4, 296, 295, "w5206" } };

    TEST_F(UIMRXSetupSewing, TheSecuringRowFollowsTheModeAndEditsTheAmountOfItsMode)
    {
        for (const SRows& r : kRows) {
            const std::string d = r.deck;
            const std::string id = std::to_string(r.id);
            // The range 0 to 9 is wide enough to publish values that have no row, which the end of
            // the test needs.
            const auto mode = [&](std::int32_t value) { publish(parameter<std::int32_t>(r.id, 0, 0, 9, value)); };
            // The in-line amount sits at its default, so its reset must be off, and the
            // on-position amount at its maximum, so its plus must be off.
            publish(amount(r.inLineAmount, 4));
            publish(amount(r.onPositionAmount, 9));
            mode(r.off);
            onUi([&] {
                page(r.card);
                EXPECT_EQ(card(d), d + std::to_string(r.off)) << d;
                EXPECT_EQ(built(d + "0OnOff")->getHelpId(), std::string(r.onOffHelp)) << d;
                // The off row's other cells are pictures only.
                click(d + "0Plus");
                click(d + "0OnOff");
            });
            // One request for two clicks: the plus cell stays silent, and switching on always
            // chooses the on-position value here.
            EXPECT_EQ(requests(), Texts { "change " + id + "=" + std::to_string(r.onPosition) }) << d << ": on";
            mode(r.onPosition);
            const std::string on = d + std::to_string(r.onPosition);
            onUi([&] {
                EXPECT_EQ(card(d), on) << d << ": by tag, at once";
                EXPECT_EQ(place(on + "Value"), PegRect(605, 224, 674, 293)) << d;
                EXPECT_EQ(textOf(on + "Value"), "9") << d << ": the amount as its text";
                EXPECT_TRUE(built(on + "Mode2")->isSelected()) << d;
                EXPECT_FALSE(built(on + "Mode1")->isSelected()) << d;
                EXPECT_FALSE(built(on + "Plus")->isEnabled()) << d << ": at the maximum";
                // Nothing is published between these clicks, so each one works from the same held
                // state: minus gives 8 from 9, and the value cell asks for the default 4, not for
                // a change to the 8.
                click(on + "Minus");
                click(on + "Value");
                click(on + "Mode1");
                click(on + "OnOff");
            });
            EXPECT_EQ(requests(),
                (Texts { "change " + std::to_string(r.onPositionAmount) + "=8",
                    "change " + std::to_string(r.onPositionAmount) + "=4",
                    "change " + id + "=" + std::to_string(r.inLine), "change " + id + "=0" }))
                << d;
            mode(r.inLine);
            const std::string inLine = d + std::to_string(r.inLine);
            onUi([&] {
                EXPECT_EQ(card(d), inLine) << d;
                EXPECT_FALSE(built(inLine + "Value")->isEnabled()) << d << ": at the default";
                // This row must step its own amount from 4 to 5; had it been tied to the other
                // parameter, the request would name the wrong id.
                click(inLine + "Plus");
                click(inLine + "Mode2");
            });
            EXPECT_EQ(requests(),
                (Texts { "change " + std::to_string(r.inLineAmount) + "=5",
                    "change " + id + "=" + std::to_string(r.onPosition) }))
                << d << ": each row edits its own amount";
            // Neither value belongs to a row of its deck, so the deck must show no card rather
            // than keep the last one.
            mode(r.id == 398 ? 3 : 7);
            onUi([&] { EXPECT_EQ(card(d), "none") << d; });
        }
    }

    TEST_F(UIMRXSetupSewing, QuickReverseIsARadioPairAndThePatternEndSwitchesToggleWhileOff)
    {
        // The value 2 is within the range but belongs to neither button, and then both must be
        // released.
        for (const auto& [value, first, second] :
            { std::tuple { 0, true, false }, std::tuple { 1, false, true }, std::tuple { 2, false, false } }) {
            publish(parameter<std::int32_t>(573, 0, 0, 2, value));
            onUi([&] {
                page(6);
                EXPECT_EQ(built("reverseFirst")->isSelected(), first) << value;
                EXPECT_EQ(built("reverseSecond")->isSelected(), second) << value;
            });
        }
        onUi([this] {
            // The parameter still holds 2 here, so both buttons send their own value, 0 and 1.
            click("reverseFirst");
            click("reverseSecond");
        });
        EXPECT_EQ(requests(), (Texts { "change 573=0", "change 573=1" }));
        // Securing at the pattern end is off, yet the cut and foot-up switches must stay live.
        // They start from opposite values, so one request sets and the other clears.
        publish(parameter<std::int32_t>(58, 0, 0, 9, 0));
        publish(flag(297, false));
        publish(flag(298, true));
        onUi([this] {
            page(7);
            EXPECT_TRUE(built("endFootUp")->isSelected());
            click("endCut");
            click("endFootUp");
        });
        EXPECT_EQ(requests(), (Texts { "change 297=1", "change 298=0" }));
    }

    TEST_F(UIMRXSetupSewing, NeedleStopPressesTheOneButtonOfTheValueUnderItsPicture)
    {
        struct SColumn {
            const char* button;
            const char* picture;
            std::int16_t x;
            const char* help;
        };
        // The position of a column in this array is also the value its button stands for, which
        // the comparison of b with value relies on.
        const SColumn columns[] = { { "needleFirst", "needleFirstPicture", 290, "w4752" },
            { "needleSecond", "needleSecondPicture", 445, "w4750" },
            { "needleThird", "needleThirdPicture", 600, "w4753" } };
        publish(parameter<std::int32_t>(432, 0, 0, 2, 0));
        onUi([&] {
            page(8);
            EXPECT_EQ(built("needlePicture")->getHelpId(), std::string("w5056"));
            for (const SColumn& c : columns) {
                EXPECT_EQ(place(c.button), PegRect(c.x, 360, c.x + 149, 429)) << c.button;
                // The picture shares the button's left edge and its width of 150, and ends at 354,
                // just above the button's top at 360.
                EXPECT_EQ(place(c.picture), PegRect(c.x, 95, c.x + 149, 354)) << c.picture;
                EXPECT_EQ(built(c.button)->getHelpId(), std::string(c.help)) << c.button;
                EXPECT_EQ(built(c.picture)->getHelpId(), std::string(c.help)) << c.picture;
                EXPECT_EQ(built(c.picture)->getName(), std::string("_noPlayPauseDecoration")) << c.picture;
            }
        });
        for (int value = 0; value < 3; ++value) {
            publish(parameter<std::int32_t>(432, 0, 0, 2, value));
            onUi([&] {
                for (int b = 0; b < 3; ++b)
                    EXPECT_EQ(built(columns[b].button)->isSelected(), b == value) << value << " " << b;
                // All three are clicked for each published value, so every pair of held and
                // requested value is covered.
                for (const SColumn& c : columns)
                    click(c.button);
            });
            // Pressing the selected one sets its value again.
            EXPECT_EQ(requests(), (Texts { "change 432=0", "change 432=1", "change 432=2" })) << value;
        }
    }

    TEST_F(UIMRXSetupSewing, AutomaticSecuringShowsTheAmountOfItsModeAndNothingLiveWhileOff)
    {
        // The default is 2 while the test starts at 0, so the off row can only come from the
        // published value.
        const auto mode = [this](std::int32_t value) { publish(parameter<std::int32_t>(578, 2, 0, 2, value)); };
        publish(amount(579, 3));
        publish(amount(580, 9));
        mode(0);
        onUi([this] {
            page(9);
            EXPECT_EQ(card("securingRows"), "securingRows0");
            for (const char* cell : { "Mode2", "Mode1", "Minus", "Value", "Plus" }) {
                const std::string n = std::string("securingRows0") + cell;
                EXPECT_EQ(built(n)->getHelpId(), std::string("w4732")) << n;
                // The cell is not a clickable widget at all, which is stronger than being
                // disabled. The click afterwards shows that no request comes from it either.
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(n)), nullptr) << n;
                click(n);
            }
        });
        EXPECT_EQ(requests(), Texts {}) << "off: pictures only";
        struct SMode {
            std::int32_t value;
            const char* row;
            const char* text;
            std::int32_t id;
        };
        // The in-line amount 579 keeps its value across the on-position mode.
        for (const SMode m : { SMode { 1, "securingRows1", "3", 579 }, SMode { 2, "securingRows2", "9", 580 },
                 SMode { 1, "securingRows1", "3", 579 } }) {
            const std::string r = m.row;
            const std::string id = std::to_string(m.id);
            mode(m.value);
            onUi([&] {
                EXPECT_EQ(card("securingRows"), r) << "at once, by tag";
                EXPECT_EQ(textOf(r + "Value"), m.text) << r;
                EXPECT_EQ(built(r + "Mode1")->isSelected(), m.value == 1) << r;
                EXPECT_EQ(built(r + "Mode2")->isSelected(), m.value == 2) << r;
                for (const auto& [cell, x, help] : { std::tuple { "Mode2", 85, "w4732" },
                         std::tuple { "Mode1", 155, "w4733" }, std::tuple { "Minus", 240, "w4945" },
                         std::tuple { "Value", 310, "w4744" }, std::tuple { "Plus", 380, "w4946" } }) {
                    // The cells are 70 pixels wide and x counts from the row's left edge at 295,
                    // so Mode2 at 85 covers 380 to 449.
                    EXPECT_EQ(place(r + cell), PegRect(295 + x, 224, 364 + x, 293)) << r << cell;
                    EXPECT_EQ(built(r + cell)->getHelpId(), std::string(help)) << r << cell;
                }
                click(r + "Mode1");
                click(r + "Mode2");
                click(r + "Minus");
                click(r + "Value");
            });
            EXPECT_EQ(requests(),
                (Texts { "change 578=1", "change 578=2", "change " + id + "=" + std::to_string(std::stoi(m.text) - 1),
                    "change " + id + "=4" }))
                << r;
        }
        // At the limits the steps stop, and at the default the reset is off.
        for (const auto& [value, minus, reset, plus] : { std::tuple { 9, true, true, false },
                 std::tuple { 1, false, true, true }, std::tuple { 4, true, false, true } }) {
            // The loop above ended in mode 1, so the row on show is the one bound to this
            // parameter.
            publish(amount(579, value));
            onUi([&] {
                EXPECT_EQ(built("securingRows1Minus")->isEnabled(), minus) << value;
                EXPECT_EQ(built("securingRows1Value")->isEnabled(), reset) << value;
                EXPECT_EQ(built("securingRows1Plus")->isEnabled(), plus) << value;
                click("securingRows1Plus");
                click("securingRows1Minus");
            });
            // Built in the order of the clicks, plus before minus. At 4 both are expected, 5 and
            // then 3; at 9 only 8, and at 1 only 2.
            Texts expected;
            if (plus)
                expected.push_back("change 579=" + std::to_string(value + 1));
            if (minus)
                expected.push_back("change 579=" + std::to_string(value - 1));
            EXPECT_EQ(requests(), expected) << value;
        }
    }

    TEST_F(UIMRXSetupSewing, BackkickNeedlePositionGreysTheCustomSettingsWhateverTheyHold)
    {
        // Parameter 625 chooses between the needle position, 1, and the custom settings, 2.
        publish(parameter<std::int32_t>(625, 1, 1, 2, 1));
        onUi([this] {
            page(10);
            EXPECT_EQ(left("backkickTailHolder"), 131);
            EXPECT_EQ(built("backkickButtons"), nullptr);
            EXPECT_EQ(built("backkickNeedle")->getHelpId(), std::string("w5104"));
            EXPECT_EQ(built("backkickCustom")->getHelpId(), std::string("w5105"));
            EXPECT_TRUE(built("backkickNeedle")->isSelected());
            EXPECT_FALSE(built("backkickCustom")->isSelected());
        });
        for (std::int32_t securing = 0; securing < 3; ++securing) {
            publish(parameter<std::int32_t>(620, 0, 0, 2, securing));
            publish(amount(621, 9));
            publish(amount(622, 1));
            // The two flags are always opposite and swap with the securing value, so the greyed
            // card is checked with either of them set.
            publish(flag(623, securing == 1));
            publish(flag(624, securing != 1));
            onUi([&] {
                EXPECT_EQ(card("backkickFunctions"), "backkickGreyed") << securing;
                // Goes through each built widget whose name starts with that of the greyed card,
                // so a cell added there later is checked without a change here.
                for (const auto& [name, widget] : window->getBuiltIndex()) {
                    if (name.rfind("backkickGreyed", 0) != 0)
                        continue;
                    EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(widget), nullptr) << name;
                    click(name);
                }
            });
            EXPECT_EQ(requests(), Texts {}) << securing;
        }
        onUi([this] {
            click("backkickCustom");
            click("backkickNeedle");
        });
        EXPECT_EQ(requests(), (Texts { "change 625=2", "change 625=1" }));
    }

    TEST_F(UIMRXSetupSewing, BackkickCustomSecuringNumbersOnPositionOneAndInLineTwo)
    {
        // The numbering is the reverse of the automatic securing's: here 1 is on position with
        // amount 621, and 2 is in line with amount 622.
        const auto securing = [this](std::int32_t value) { publish(parameter<std::int32_t>(620, 0, 0, 2, value)); };
        publish(parameter<std::int32_t>(625, 1, 1, 2, 2));
        // Neither amount is at the default or at a limit, so plus and the reset are live in both
        // rows.
        publish(amount(621, 6));
        publish(amount(622, 2));
        publish(flag(623, false));
        publish(flag(624, true));
        securing(0);
        onUi([this] {
            page(10);
            EXPECT_EQ(card("backkickFunctions"), "backkickSettings");
            EXPECT_EQ(card("backkickRows"), "backkickRows0");
            EXPECT_EQ(place("backkickRows0OnOff"), PegRect(295, 224, 364, 293));
            EXPECT_EQ(built("backkickRows0OnOff")->getHelpId(), std::string("w5106"));
            for (const char* cell : { "Mode2", "Mode1", "Minus", "Value", "Plus" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(std::string("backkickRows0") + cell)), nullptr)
                    << cell;
            click("backkickRows0OnOff");
        });
        // Switching on chooses the on-position mode, which is 1 for this parameter.
        EXPECT_EQ(requests(), Texts { "change 620=1" });
        struct SRow {
            std::int32_t value;
            const char* text;
            std::int32_t id;
        };
        for (const SRow r : { SRow { 1, "6", 621 }, SRow { 2, "2", 622 } }) {
            const std::string n = "backkickRows" + std::to_string(r.value);
            const std::string id = std::to_string(r.id);
            securing(r.value);
            onUi([&] {
                EXPECT_EQ(card("backkickRows"), n);
                EXPECT_EQ(textOf(n + "Value"), r.text) << n;
                // The cells keep their names and places from the other pages while the values are
                // swapped: Mode2 stands for 1 and Mode1 for 2.
                EXPECT_EQ(built(n + "Mode2")->isSelected(), r.value == 1) << n << ": on the position at 85";
                EXPECT_EQ(built(n + "Mode1")->isSelected(), r.value == 2) << n << ": in line at 155";
                click(n + "Mode2");
                click(n + "Mode1");
                click(n + "OnOff");
                click(n + "Plus");
                click(n + "Value");
            });
            // The first three requests are the same for both rows; only the amount's id and its
            // step differ, 6 to 7 on 621 and 2 to 3 on 622.
            EXPECT_EQ(requests(),
                (Texts { "change 620=1", "change 620=2", "change 620=0",
                    "change " + id + "=" + std::to_string(std::stoi(r.text) + 1), "change " + id + "=4" }))
                << n;
        }
        onUi([this] {
            EXPECT_EQ(place("backkickCut"), PegRect(295, 305, 364, 374));
            EXPECT_EQ(place("backkickFootUp"), PegRect(380, 305, 449, 374));
            EXPECT_EQ(built("backkickCut")->getHelpId(), std::string("w4943"));
            EXPECT_EQ(built("backkickFootUp")->getHelpId(), std::string("w4734"));
            EXPECT_TRUE(built("backkickFootUp")->isSelected());
            // The two switches start from opposite values, cut off and foot-up on, so the requests
            // show each toggling its own flag.
            click("backkickCut");
            click("backkickFootUp");
        });
        EXPECT_EQ(requests(), (Texts { "change 623=1", "change 624=0" }));
    }

} // namespace
} // namespace UIMRX
