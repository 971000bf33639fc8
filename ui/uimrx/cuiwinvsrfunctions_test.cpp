// The stitch-regulator function-button card over the real window: its flag
// and slides, close and back, the cells of the grid by mode, selection and
// feature, the repeat mark and sibling pictures, the long presses, and the
// length-control column.
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cvsrwindowfixture.h"
#include "ui/testing/widgetpools.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "peg/PegMessage.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/cuifavoritefunction.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // Builds a parameter whose current value is set apart from its default, so a test can tell a
    // step from a return to the default: ranged(23, 1, 1, 9, 5) stands at 5, steps to 6 and falls
    // back to 1.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // The on/off counterpart of ranged(): no limits, and false as the default unless the caller
    // says otherwise.
    PARI::CParameterPtr flag(std::int32_t id, bool value, bool defaultValue = false)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue)));
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }

    // Tests publish parameters to the window and read back what its widgets ask for through the
    // owner. Work on widgets goes inside onUi(), while publish() and requests() are called between
    // those blocks.
    class UIMRXVsrFunctions : public test::CVSRWindowFixture {
    protected:
        void SetUp() override
        {
            CVSRWindowFixture::SetUp();
            runOn(peer, [this] {
                // The owner stands in for the side that receives change requests. It listens to
                // the ids listed below, so a test that wants to check requests for a further
                // parameter has to add its id to this list.
                owner = std::make_unique<PARI::test::COwner>();
                for (std::int32_t id : std::initializer_list<std::int32_t> {
                         23, 34, 213, 562, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE })
                    owner->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
        }
        void TearDown() override
        {
            // The reverse of SetUp(): the owner goes first, on the peer it was created on, while
            // the base fixture is still up.
            runOn(peer, [this] { owner.reset(); });
            CVSRWindowFixture::TearDown();
        }
        // The main screen up with the function-button card shown.
        void start()
        {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
            ticks(12);
            // Card numbers count from the model's minimum, so minimum + 3 selects card 3, the
            // function-button card. The 24 ticks that follow cover the old card's way out as well
            // as this card's way in.
            side()->setValue(side()->getMin() + 3);
            ticks(24);
        }
        UIF::CUIFValueModel* side() const { return deck("sideDeck")->getValueModel(); }
        UIF::CUIFValueModel* shownFlag() { return window->getBoundValueModel(vsr::eFunctionCardShown); }
        // Gives nullptr for a widget of another type, so a wrong name in a test shows up as a null
        // pointer and not as a wrong cast.
        UIF::CUIFClickable* clickable(const char* name) const { return dynamic_cast<UIF::CUIFClickable*>(built(name)); }
        // The table name of the card a deck shows, "none" without one.
        std::string shown(const char* name) const
        {
            // Goes from the deck's current card to its widget, then searches the built index
            // backwards for the key that holds this widget. A card whose widget is missing from
            // the index yields "unnamed", which keeps it apart from an empty deck.
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            for (const auto& [key, widget] : window->getBuiltIndex())
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        int left(const char* name) const { return built(name)->outerRect().left; }
        // A touch at the middle of the widget, as the kit delivers it.
        void touch(const char* name, std::uint16_t type)
        {
            const PegRect r = built(name)->outerRect();
            PegMessage m(type, nullptr, 0);
            m.point = PegPoint { static_cast<std::int16_t>((r.left + r.right) / 2),
                static_cast<std::int16_t>((r.top + r.bottom) / 2) };
            // Dispatched from the root with no target widget, so whatever lies on top at that
            // point takes the touch. A rectangle from 100 to 160 is hit at 130. This is what lets
            // a test show that one widget covers another.
            root->dispatch(m);
            drain();
        }
        // A press or release given to the widget itself.
        void press(const char* name, std::uint16_t type)
        {
            UIF::CUIFWidget* widget = built(name);
            PegMessage m(type, widget, 1);
            m.point = PegPoint { static_cast<std::int16_t>(widget->clipRect().left + 5),
                static_cast<std::int16_t>(widget->clipRect().top + 5) };
            // Goes straight to the widget, past the search by position that touch() relies on. The
            // point lies 5 px inside the clip rectangle, so the widget sees the touch as within
            // itself.
            widget->message(m);
            drain();
        }
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            // A missing model, a model without a text provider and a null text all come back as an
            // empty string, so the callers can compare without checks of their own.
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // The change requests since the last call: id and value.
        std::vector<std::pair<std::int32_t, float>> requests()
        {
            // Requests reach the owner on the peer's side, so pending work has to settle before
            // the list is taken; otherwise a request still under way would turn up in the next
            // call.
            oxf::test::settle();
            std::vector<std::pair<std::int32_t, float>> out;
            // The owner records values as text. "true" and "false" become 1 and 0, and the rest
            // goes through std::stof, which stops at the first character that is not part of the
            // number: "1 " gives 1. Text that does not start with a number throws.
            for (const PARI::test::CSeen& seen : owner->take())
                out.emplace_back(seen.id,
                    seen.value == "true"        ? 1.0F
                        : seen.value == "false" ? 0.0F
                                                : std::stof(seen.value));
            return out;
        }
        std::unique_ptr<PARI::test::COwner> owner;
    };

    TEST_F(UIMRXVsrFunctions, TheCardSetsItsFlagSlidesInAndLeavesByCloseOrBack)
    {
        onUi([this] {
            // The steps of start() are spelled out here because the slide-in itself is under test,
            // and start() would return only after it has ended.
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            drain();
            ticks(12);
            EXPECT_FLOAT_EQ(shownFlag()->getValue(), 0.0F);
            EXPECT_EQ(deck("sideDeck")->getCard(3)->getWidget(), built("functionCard"));
            EXPECT_EQ(deck("fnPageDeck")->getValueModel(), window->getBoundValueModel(vsr::eFunctionCardPage));
            EXPECT_EQ(built("fnClose")->getStyle(), 0);
            // Home: the page deck at the side deck's left, the button panel
            // 18 px into it.
            const int pageHome = 0;
            const int buttonsHome = 18;

            side()->setValue(side()->getMin() + 3);
            // The pattern card slides out first, then this card shows.
            int waited = 0;
            // Bounded at 20 ticks, so a card that does not arrive fails the assertion below
            // instead of hanging the test.
            while (shown("sideDeck") != "functionCard" && waited < 20) {
                ticks(1);
                ++waited;
            }
            ASSERT_EQ(shown("sideDeck"), "functionCard");
            EXPECT_FLOAT_EQ(shownFlag()->getValue(), 1.0F);
            // The page deck from 350 px to the right in eight steps, the
            // button panel from 300 px to the left in ten.
            std::vector<int> pages, buttons;
            // Each position is read before its tick, so index 0 is the starting place and index n
            // the place after n steps. 450 is the page deck's left edge at home. With the page
            // deck at 800 and the panel at 818 the entries are 350 and 800 - 450 less than 818,
            // that is 818 - 450 - 350 = 18.
            for (int step = 0; step <= 10; ++step) {
                pages.push_back(left("fnPageDeck") - 450);
                buttons.push_back(left("fnButtons") - 450 - pages.back());
                ticks(1);
            }
            EXPECT_EQ(pages[0], pageHome + 350);
            EXPECT_GT(pages[3], pageHome) << "still sliding";
            EXPECT_EQ(pages[8], pageHome);
            for (int step = 1; step <= 8; ++step)
                EXPECT_LE(pages[step], pages[step - 1]) << step;
            // The page deck's slide carries the button panel (its own slide
            // gives way to the one that moves it already).
            EXPECT_EQ(buttons[10], buttonsHome);
            // The side deck's value model is a fader model too. While an exit fader is set, a new
            // value is held back until the slide-out has run, which is why the loop further down
            // still reads minimum + 3 halfway.
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(side());
            ASSERT_NE(fader, nullptr);
            EXPECT_NE(fader->getExitFader(), nullptr) << "the slide-out waits on the side deck";
            // Shown again alone, the button panel slides in from 300 px to
            // the left in ten steps.
            UIF::CUIFWidget* holder = built("fnHolder");
            // Taking the panel out and putting it back shows it again while the page deck stands
            // still, so its own slide runs this time. Positions are measured against the holder,
            // which makes home 0 here and not 18.
            holder->removeChild(built("fnButtons"));
            holder->addChild(built("fnButtons"));
            drain();
            std::vector<int> alone;
            for (int step = 0; step <= 11; ++step) {
                alone.push_back(left("fnButtons") - left("fnHolder"));
                ticks(1);
            }
            EXPECT_EQ(alone[0], -300);
            EXPECT_LT(alone[4], 0) << "still sliding";
            EXPECT_EQ(alone[10], 0);
            for (int step = 1; step <= 10; ++step)
                EXPECT_GE(alone[step], alone[step - 1]) << step;

            // Close acts on release; the card slides out, then card 0 shows.
            touch("fnClose", PegMessage::pointerDown);
            // Twelve ticks are more than the nine a slide-out needs, so a card that is still there
            // shows that the press started nothing.
            ticks(12);
            EXPECT_EQ(shown("sideDeck"), "functionCard") << "nothing on the press";
            touch("fnClose", PegMessage::pointerUp);
            int out = 0;
            // Counts the ticks until the card changes. The sample at the fourth tick catches the
            // slide in motion: the old value still stands while the page deck has moved more than
            // 100 px to the right.
            while (shown("sideDeck") == "functionCard" && out < 20) {
                ticks(1);
                ++out;
                if (out == 4) {
                    EXPECT_EQ(side()->getValue(), side()->getMin() + 3) << "sliding out";
                    EXPECT_GT(left("fnPageDeck") - 450, pageHome + 100);
                }
            }
            EXPECT_EQ(out, 9) << "the start, then eight steps of 50 ms";
            EXPECT_EQ(shown("sideDeck"), "patternCard");
            EXPECT_FLOAT_EQ(shownFlag()->getValue(), 0.0F);

            // Back acts on the press, the same way.
            side()->setValue(side()->getMin() + 3);
            ticks(24);
            ASSERT_EQ(shown("sideDeck"), "functionCard");
            EXPECT_FLOAT_EQ(shownFlag()->getValue(), 1.0F);
            touch("fnBack", PegMessage::pointerDown);
            ticks(12);
            EXPECT_EQ(shown("sideDeck"), "patternCard");
            EXPECT_FLOAT_EQ(shownFlag()->getValue(), 0.0F);
            // The press has already closed the card; this release ends the touch before the window
            // is taken down.
            touch("fnBack", PegMessage::pointerUp);
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrFunctions, TheCellsFollowModeSelectionAndTheLengthControlFeature)
    {
        // The card each cell shows, by the cell's deck.
        using CCards = std::map<std::string, std::string>;
        // What the grid shows outside combination mode. The nested deck fnRepeatCombi has no
        // entry, since fnRepeat shows its single card in this state.
        const CCards single { { "fnRepeat", "fnRepeatSingleCard" }, { "fnMirror", "fnMirrorPlainCard" },
            { "fnMirrorBy", "fnMirrorPatternCard" }, { "fnW4886", "fnW4886TwinCard" }, { "fnSave", "fnSaveButtonCard" },
            { "fnReset", "fnResetButtonCard" }, { "fnW4887", "fnW4887TwinCard" }, { "fnSkip", "fnSkipButtonCard" },
            { "fnSibling", "fnSiblingButtonCard" }, { "fnMirrorV", "fnMirrorVButtonCard" },
            { "fnDensity", "fnDensityButtonCard" }, { "fnBalanceCell", "fnBalanceButtonCard" },
            { "fnRotation", "fnRotationPatternCard" }, { "fnRemove", "fnRemoveOneCard" } };
        // Each further state starts as a copy of the one before and overrides the cells that
        // change, so a cell not named keeps its card: fnMirror shows fnMirrorPlainCard in all
        // three.
        CCards some = single;
        some["fnRepeat"] = "fnRepeatCombiCard";
        some["fnRepeatCombi"] = "fnRepeatTwinCard";
        some["fnW4886"] = "fnW4886ButtonCard";
        some["fnW4887"] = "fnW4887ButtonCard";
        some["fnSave"] = "fnSaveTwinCard";
        some["fnReset"] = "fnResetTwinCard";
        CCards all = some;
        all["fnRepeatCombi"] = "fnRepeatAllCard";
        all["fnMirrorBy"] = "fnMirrorCombiCard";
        all["fnSkip"] = "fnSkipTwinCard";
        all["fnSibling"] = "fnSiblingTwinCard";
        all["fnMirrorV"] = "fnMirrorVTwinCard";
        all["fnDensity"] = "fnDensityTwinCard";
        all["fnBalanceCell"] = "fnBalanceTwinCard";
        all["fnRotation"] = "fnRotationCombiCard";
        all["fnRemove"] = "fnRemoveAllCard";
        struct SCase {
            const char* what;
            bool combination;
            float allSelected;
            // A reference, so the three maps have to outlive the table of cases. The first and
            // last case share one map.
            const CCards& cards;
        };
        // The order matters: each case starts from the state the previous one left. The last has
        // -1 for the selection, meaning that the test does not set it, and so shows that going
        // back to single mode resets the 1 of the case before to 0.
        const SCase cases[] = { { "single", false, 0.0F, single }, { "combination", true, 0.0F, some },
            { "all selected", true, 1.0F, all }, { "single again", false, -1.0F, single } };
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            publish(flag(81, c.combination));
            onUi([&] {
                // The decks of the grid follow the same selection value, so setting it through
                // this one deck switches the cells of all of them.
                UIF::CUIFValueModel* selected = deck("fnRepeatCombi")->getValueModel();
                // Leaving combination mode drops the selection by itself.
                if (c.allSelected >= 0.0F)
                    selected->setValue(c.allSelected);
                drain();
                EXPECT_FLOAT_EQ(selected->getValue(), c.combination ? c.allSelected : 0.0F) << c.what;
                for (const auto& [cell, card] : c.cards)
                    EXPECT_EQ(shown(cell.c_str()), card) << c.what << ": " << cell;
            });
        }
        // With the length-control feature the cutting space stands over the
        // pattern mirror.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(PARI::SEW_LENGTH_CONTROL_MODE), new PARI::CVariant(0))));
        // Gives the mirror a current value of false, so that a touch on it has something to toggle
        // and asks for 1.
        publish(flag(34, false));
        onUi([this] {
            EXPECT_EQ(shown("fnMirror"), "fnMirrorCuttingCard");
            EXPECT_FALSE(built("fnCuttingSpace")->isVisible()) << "no cutting space: the mirror beneath shows";
            touch("fnMirrorUnder", PegMessage::pointerDown);
            touch("fnMirrorUnder", PegMessage::pointerUp);
        });
        // Read straight from the owner and not through requests(), so the recorded text "1 " is
        // compared as it is.
        oxf::test::settle();
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 34, "1 " } })) << "the mirror takes the touch";
        publish(ranged(128, 1.0F, 0.0F, 5.0F, 2.0F));
        // Parameter 128 now has a value, which makes the indicator visible on top of the mirror.
        // The same two touches at the same place therefore no longer reach the mirror, and the
        // owner must have seen nothing.
        onUi([this] {
            EXPECT_TRUE(built("fnCuttingSpace")->isVisible());
            // The indicator over it takes the touch and does nothing.
            touch("fnMirrorUnder", PegMessage::pointerDown);
            touch("fnMirrorUnder", PegMessage::pointerUp);
            vsr->deinit();
        });
        oxf::test::settle();
        EXPECT_EQ(owner->take(), std::vector<PARI::test::CSeen> {});
    }

    // Every widget of the card that holds others carries the kit's flag
    // 0x8000, no other does; the grid's cells at their places.
    TEST_F(UIMRXVsrFunctions, TheCardFlagsItsHoldersAndPlacesItsCells)
    {
        onUi([this] {
            start();
            std::set<UIF::CUIFWidget*> all;
            test::collect(built("functionCard"), all);
            int holders = 0;
            for (UIF::CUIFWidget* w : all) {
                auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w);
                // A deck counts as a holder as soon as it has cards, even when none is shown and
                // it has no child at that moment. Looking at first() alone would miss it.
                const bool holds = w->first() != nullptr || (d != nullptr && d->getCardCount() > 0);
                holders += holds ? 1 : 0;
                EXPECT_EQ(w->hasStatus(0x8000), holds) << (w->getName() != nullptr ? w->getName() : "?");
            }
            // Keeps the loop from passing on a set that is empty or cut short.
            EXPECT_GT(holders, 60);
            struct SCell {
                const char* name;
                std::int16_t x, y;
            };
            // Columns are 70 px apart, at 17, 87, 157 and 227. The upper rows follow the same
            // step, at 9, 79, 149 and 219, and the last row stands 85 px lower at 304.
            for (const SCell c : { SCell { "fnColumn", 17, 9 }, SCell { "fnRepeat", 87, 9 }, SCell { "fnSkip", 157, 9 },
                     SCell { "fnSibling", 227, 9 }, SCell { "fnMirror", 87, 79 }, SCell { "fnMirrorV", 157, 79 },
                     SCell { "fnDensity", 227, 79 }, SCell { "fnBalanceCell", 87, 149 },
                     SCell { "fnRotation", 157, 149 }, SCell { "fnW4886", 227, 149 }, SCell { "fnTapering", 87, 219 },
                     SCell { "fnRemove", 157, 219 }, SCell { "fnW4887", 227, 219 }, SCell { "fnReverse", 17, 304 },
                     SCell { "fnBackStep", 87, 304 }, SCell { "fnSave", 157, 304 }, SCell { "fnReset", 227, 304 } }) {
                EXPECT_EQ(built(c.name)->parent(), built("fnButtons")) << c.name;
                // Measured from the button panel, so the result does not depend on where the panel
                // itself stands on the screen.
                EXPECT_EQ(left(c.name) - left("fnButtons"), c.x) << c.name;
                EXPECT_EQ(built(c.name)->outerRect().top - built("fnButtons")->outerRect().top, c.y) << c.name;
            }
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrFunctions, PlaceholdersOptionsAndPressModes)
    {
        onUi([this] {
            start();
            // One model shared by the ten placeholder buttons. Comparing the pointers shows that
            // they hang on this binding and not merely on a model that looks alike.
            UIF::CUIFValueModel* placeholder = window->getBoundValueModel(vsr::ePlaceholder);
            for (const char* n : { "fnRepeatTwin", "fnW4886Twin", "fnSaveTwin", "fnResetTwin", "fnW4887Twin",
                     "fnSkipTwin", "fnSiblingTwin", "fnMirrorVTwin", "fnDensityTwin", "fnBalanceTwin" }) {
                UIF::CUIFClickable* c = clickable(n);
                ASSERT_NE(c, nullptr) << n;
                EXPECT_EQ(c->getPresentationModel(), placeholder) << n;
                EXPECT_FALSE(c->isEnabled()) << n << " never acts";
            }
            // Shown disabled: on screen with the disabled face while the
            // parameter has no value.
            for (const char* n : { "fnRepeatSingle", "fnRepeatAll", "fnMirrorPattern", "fnMirrorCombi", "fnMirrorUnder",
                     "fnReverse", "fnBackStep", "fnTapering", "fnW4887Button", "fnSkipButton", "fnSiblingButton",
                     "fnMirrorVButton", "fnMirrorVTwin", "fnDensityButton", "fnDensityTwin", "fnBalanceButton",
                     "fnBalanceTwin", "fnRotationPattern", "fnRotationCombi", "fnRemoveOne", "fnRemoveAll" }) {
                // The option keeps a button on screen when it cannot act, so the three checks
                // belong together: flag set, visible, not enabled. Without it a button without a
                // value disappears, as fnCuttingSpace does in the cell test.
                EXPECT_NE(clickable(n)->getOptionFlags() & UIF::CUIFClickable::kOptionShowInsteadOfHide, 0U) << n;
                EXPECT_TRUE(clickable(n)->isVisible()) << n;
                EXPECT_FALSE(clickable(n)->isEnabled()) << n;
            }
            for (const char* n : { "fnCuttingSpace", "fnSaveButton", "fnResetButton", "fnW4886Button", "fnCounter" })
                EXPECT_EQ(clickable(n)->getOptionFlags(), 0U) << n;
            // Long press means one step on a short touch and the default once held; the auto mode
            // below repeats the action for as long as the button is held. The timing of both is
            // traced in the long-press test.
            for (const char* n : { "fnRepeatSingle", "fnRepeatTwin", "fnRepeatAll", "fnSkipButton", "fnSkipTwin",
                     "fnSiblingButton", "fnSiblingTwin" })
                EXPECT_EQ(clickable(n)->getRepeatMode(), UIF::CUIFClickable::eRepeatLongPress) << n;
            for (const char* n : { "fnRemoveOne", "fnRemoveAll" })
                EXPECT_EQ(clickable(n)->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto) << n;
            // Gated on the pattern-selection type; the rotation on the upper feed.
            UIF::CUIFValueModel* gate = window->getSewControl()->getSelectionTypeModel();
            for (const char* n : { "fnRepeatSingle", "fnSaveButton", "fnResetButton", "fnSkipButton", "fnRemoveOne",
                     "fnBottomTaper", "fnBottomOther", "fnMirrorVTwin", "fnDensityTwin" })
                EXPECT_EQ(clickable(n)->getEnabledModel(), gate) << n;
            for (const char* n : { "fnReverse", "fnBackStep", "fnBalanceButton", "fnCounter", "fnTopTaper" })
                EXPECT_EQ(clickable(n)->getEnabledModel(), nullptr) << n;
        });
        // The rotation indicators are enabled while the upper feed is off.
        publish(ranged(334, 0.0F, -180.0F, 180.0F, 10.0F));
        // The rotation has its value from parameter 334 by now, so the upper feed is the one thing
        // that changes between the two checks: false enables the indicator, true disables it.
        publish(flag(325, false));
        onUi([this] { EXPECT_TRUE(clickable("fnRotationPattern")->isEnabled()); });
        publish(flag(325, true));
        onUi([this] {
            EXPECT_FALSE(clickable("fnRotationPattern")->isEnabled());
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrFunctions, TheRepeatMarkAndTheSiblingPictures)
    {
        onUi([this] { start(); });
        struct SRemainder {
            std::int32_t remainder;
            const char* card;
        };
        // The remainder below is read for a pattern with a repeat parameter, so 23 is published
        // before 26.
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(23), new PARI::CVariant(1), new PARI::CVariant(1), new PARI::CVariant(9))));
        // Remainder 0 shows the plain mark, any other the card with the number. The 3 has to come
        // last, because the text check after the loop reads what this last round left.
        for (const SRemainder r : { SRemainder { 0, "fnRepeatX" }, SRemainder { 3, "fnRepeatRestCard" } }) {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(26),
                new PARI::CVariant(r.remainder), new PARI::CVariant(0), new PARI::CVariant(9))));
            onUi([&] { EXPECT_EQ(shown("fnRepeatMark"), r.card) << r.remainder; });
        }
        onUi([this] {
            EXPECT_EQ(text(dynamic_cast<UIF::CUIFPanel*>(built("fnRepeatRest"))->getPresentationModel()), "3");
        });
        struct SSiblings {
            std::int32_t max;
            std::int32_t index;
            const char* pictures;
            const char* shownPicture;
        };
        // The maximum is the highest index, so 1 stands for two variants and 2 for three. The
        // picture names count from 0 as well: index 2 of three shows fnSiblingThree2. With a
        // maximum of 0 there is one variant and no deck, hence the null picture.
        for (const SSiblings s : { SSiblings { 1, 1, "fnSiblingTwoCard", "fnSiblingTwo1" },
                 SSiblings { 2, 2, "fnSiblingThreeCard", "fnSiblingThree2" }, SSiblings { 0, 0, "none", nullptr } }) {
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(562), new PARI::CVariant(0),
                new PARI::CVariant(0), new PARI::CVariant(s.max))));
            publish(ranged(562, 0.0F, 0.0F, static_cast<float>(s.max), static_cast<float>(s.index)));
            onUi([&] {
                EXPECT_EQ(shown("fnSiblingPictures"), s.pictures) << s.max;
                if (s.shownPicture != nullptr) {
                    EXPECT_EQ(shown(s.max == 1 ? "fnSiblingTwo" : "fnSiblingThree"), s.shownPicture) << s.max;
                }
            });
        }
        // A press steps to the next variant, from the last to the first.
        publish(ranged(562, 0.0F, 0.0F, 2.0F, 2.0F));
        // Drops what the owner has seen so far, so the comparison below holds the request of this
        // press alone.
        requests();
        onUi([this] {
            // The sibling button is gated on the selection type, so the gate is opened before the
            // press.
            window->getSewControl()->getSelectionTypeModel()->setValue(1);
            drain();
            press("fnSiblingButton", PegMessage::pointerDown);
            press("fnSiblingButton", PegMessage::pointerUp);
        });
        // From index 2 of 0 to 2 the next step would be 3, beyond the maximum, so the request
        // wraps to 0.
        EXPECT_EQ(requests(), (std::vector<std::pair<std::int32_t, float>> { { 562, 0.0F } }));
        onUi([this] { vsr->deinit(); });
    }

    TEST_F(UIMRXVsrFunctions, LongPressesStepOnceOrGoToTheDefaultAndRemoveRepeats)
    {
        publish(flag(81, false));
        // Default 1 and value 5 are kept apart on purpose of the checks below: 6 is one step up, 1
        // is the default.
        publish(ranged(23, 1.0F, 1.0F, 9.0F, 5.0F));
        publish(PARI::CParameterPtr(new PARI::CParameter(
            static_cast<PARI::PARAM_ID>(22), new PARI::CVariant(1), new PARI::CVariant(1), new PARI::CVariant(9))));
        onUi([this] {
            start();
            window->getSewControl()->getSelectionTypeModel()->setValue(1);
            drain();
            ASSERT_TRUE(clickable("fnRepeatSingle")->isEnabled());
            press("fnRepeatSingle", PegMessage::pointerDown);
            press("fnRepeatSingle", PegMessage::pointerUp);
        });
        EXPECT_EQ(requests(), (std::vector<std::pair<std::int32_t, float>> { { 23, 6.0F } })) << "one step";
        // Asks for 6 again and not 7: the earlier request was not published back, so the window
        // still works from 5. Nine ticks of 50 ms make 450 ms, just short of the long press.
        onUi([this] {
            press("fnRepeatSingle", PegMessage::pointerDown);
            ticks(9);
        });
        EXPECT_EQ(requests(), (std::vector<std::pair<std::int32_t, float>> { { 23, 6.0F } })) << "a step at once";
        onUi([this] {
            // The tenth tick completes 500 ms and triggers the return to the default, before the
            // release.
            ticks(1);
            press("fnRepeatSingle", PegMessage::pointerUp);
        });
        // Just the last request is compared, since what counts is where the long press ends.
        std::vector<std::pair<std::int32_t, float>> held = requests();
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(held.back(), (std::pair<std::int32_t, float> { 23, 1.0F })) << "held 500 ms: the default";
        onUi([this] {
            // Remove: one at once, another after 450 ms, then every 350 ms.
            int runs = 0;
            // Counts how often the button runs its actions. It refers to the local runs, so the
            // button must not be touched any more once this block has ended.
            struct CCount : UIF::IUIFActionCB {
                explicit CCount(int& n)
                    : count(n)
                {
                }
                void execute(UIF::CUIFWidget*) override { ++count; }
                int& count;
            };
            built("fnRemoveOne")->addActionCB(new CCount(runs));
            ASSERT_TRUE(clickable("fnRemoveOne")->isEnabled());
            touch("fnRemoveOne", PegMessage::pointerDown);
            EXPECT_EQ(runs, 1);
            // Eight ticks are 400 ms and still too early. The ninth reaches 450 ms and gives the
            // second run, and seven more, 350 ms, give the third.
            ticks(8);
            EXPECT_EQ(runs, 1);
            ticks(1);
            EXPECT_EQ(runs, 2) << "after 450 ms";
            ticks(7);
            EXPECT_EQ(runs, 3) << "350 ms later";
            touch("fnRemoveOne", PegMessage::pointerUp);
            // Fourteen ticks would be time for two more repeats, so an unchanged count shows that
            // the release stops them.
            ticks(14);
            EXPECT_EQ(runs, 3);
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrFunctions, TheSkipStitchesButtonIsFavouriteOneWhileShown)
    {
        onUi([this] {
            UICUtil::CUIFavoriteFunction favourites;
            start();
            // The entry is looked up by the widget, so it has to be fetched anew after each
            // change: it goes when the twin card takes the button's place and comes back with the
            // button.
            const UICUtil::CUIFavoriteFunction::CEntry* entry = favourites.find(built("fnSkipButton"));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->mKind, 1U);
            // All patterns selected: the placeholder shows instead.
            deck("fnSkip")->getValueModel()->setValue(1.0F);
            drain();
            EXPECT_EQ(favourites.find(built("fnSkipButton")), nullptr);
            deck("fnSkip")->getValueModel()->setValue(0.0F);
            drain();
            EXPECT_NE(favourites.find(built("fnSkipButton")), nullptr);
            // The selection is still 0 here, so the entry goes because the whole card leaves the
            // side deck, once the slide-out is through.
            side()->setValue(side()->getMin());
            ticks(24);
            EXPECT_EQ(favourites.find(built("fnSkipButton")), nullptr);
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrFunctions, TheLengthControlColumnFollowsTheFeatureTaperingAndDarning)
    {
        onUi([this] { start(); });
        onUi([this] { EXPECT_EQ(shown("fnColumn"), "fnColumnOff") << "none of the length-control parameters"; });
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(PARI::SEW_LENGTH_CONTROL_MODE), new PARI::CVariant(0))));
        publish(flag(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false));
        publish(flag(PARI::SEW_MANUAL_IS_ACTIVE, false));
        // The two lengths differ, 12.5 and 7.5, so the texts checked below tell which of the
        // parameters a panel shows.
        publish(ranged(304, 10.0F, 0.0F, 100.0F, 12.5F));
        publish(ranged(167, 10.0F, 0.0F, 100.0F, 7.5F));
        // Parameter 301 decides between the two faces of the column: true gives the tapering cards
        // with the text of 304, false the other cards with the text of 167.
        publish(flag(301, true));
        onUi([this] {
            EXPECT_EQ(shown("fnColumn"), "fnColumnOn");
            EXPECT_EQ(shown("fnLength"), "fnLengthOtherCard");
            EXPECT_EQ(shown("fnLengthKind"), "fnLengthTaperCard") << "tapering";
            EXPECT_EQ(shown("fnTopKind"), "fnTopTaperCard");
            EXPECT_EQ(shown("fnBottom"), "fnBottomTaperCard");
            // Compared with the adapter's own text and not with a fixed string, so the check does
            // not depend on how the number is formatted.
            EXPECT_EQ(text(dynamic_cast<UIF::CUIFPanel*>(built("fnLengthTaperText"))->getPresentationModel()),
                text(window->getParamAdapter(304)));
        });
        publish(flag(301, false));
        onUi([this] {
            EXPECT_EQ(shown("fnLengthKind"), "fnLengthHoleCard");
            EXPECT_EQ(shown("fnTopKind"), "fnTopOtherKindCard");
            EXPECT_EQ(shown("fnBottom"), "fnBottomOtherCard");
            EXPECT_EQ(text(dynamic_cast<UIF::CUIFPanel*>(built("fnLengthHoleText"))->getPresentationModel()),
                text(window->getParamAdapter(167)));
            // The stitch counter's row: one change per press.
            ASSERT_TRUE(clickable("fnCounter")->isEnabled());
            // Press and release on a counter that stands at false must add up to a single request
            // for 1.
            touch("fnCounter", PegMessage::pointerDown);
            touch("fnCounter", PegMessage::pointerUp);
        });
        EXPECT_EQ(
            requests(), (std::vector<std::pair<std::int32_t, float>> { { PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1.0F } }));
        // Giving parameter 395 a value is enough to turn the length and top rows to their darning
        // cards.
        publish(ranged(395, 10.0F, 0.0F, 100.0F, 5.0F));
        onUi([this] {
            EXPECT_EQ(shown("fnLength"), "fnLengthDarningCard") << "a darning stitch";
            EXPECT_EQ(shown("fnTop"), "fnTopDarningCard");
        });
        // Nothing of the column in combination mode.
        publish(flag(81, true));
        // The length-control parameters are still published at this point, so combination mode
        // alone switches the column off.
        onUi([this] {
            EXPECT_EQ(shown("fnColumn"), "fnColumnOff");
            vsr->deinit();
        });
    }

} // namespace
} // namespace UIMRX
