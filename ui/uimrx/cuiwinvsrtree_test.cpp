// The stitch-regulator window's frame as its builder makes it over a binder
// that hands plain value models: the decks, their models, ranges and cards,
// the looks, the kick-start overlay and the help card, and what the whole
// screen shows as the frame's models move.
#include "ui/uimrx/uimrxscreens_gen.h"

#include "peg/PegMessage.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using EBinding = vsr::EBinding;

    // Tests reach a widget by its table name and a model by its binding, so they don't depend on
    // how deep a widget sits in the tree. The helpers below do the dereferencing and the draining,
    // and a test reads what the frame shows after them.
    class UIMRXVsrTree : public test::CScreenTableFixture {
    protected:
        void SetUp() override
        {
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C },
                          { "BACKGROUND_KICKSTART_START", 800, 480, 0x8C, 0x3C, 0x3C },
                          { "BACKGROUND_KICKSTART_STOP", 800, 480, 0x3C, 0x3C, 0x8C } },
                buildVsr);
        }
        UIF::CUIFWidget* w(const char* name) const { return binder[name]; }
        // Null for a widget that is no deck. The table test relies on that to tell a card's holder
        // from a plain parent.
        UIF::CUIFCardDeck* deck(const char* name) const { return dynamic_cast<UIF::CUIFCardDeck*>(w(name)); }
        // Setting a value on the returned model is how the tests move the frame, because the bound
        // decks hold this same object.
        UIF::CUIFDefaultValueModel* model(EBinding binding) { return binder.model(binding); }
        // The table name of the card a deck shows, "none" without one.
        std::string shown(const char* name) const
        {
            // A name that is no deck and a deck without a current card both give "none". "unnamed"
            // is different: a card is up, but its widget is not in the binder's index.
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            // The index maps names to widgets, so the way back is a search by widget address.
            for (const auto& [key, widget] : binder.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        // A deck shows no empty card: the cards whose content comes later
        // get one child each.
        void fill(std::initializer_list<const char*> names)
        {
            for (const char* name : names) {
                // One small panel with the plain frame look is enough content for the deck to
                // accept the card.
                auto* filler = new UIF::CUIFPanel(0, 0, 10, 10);
                applyLook(filler, styleFrame1);
                w(name)->addChild(filler, false);
            }
        }
        void press(const char* name, std::uint16_t type)
        {
            // The message goes straight to the button, so no hit test picks the target. The point
            // lies 5 pixels inside the top left corner of the clip rectangle: a button clipped at
            // 0, 0 gets 5, 5. The drain afterwards lets the caller check the result on its next
            // line.
            UIF::CUIFWidget* button = w(name);
            PegMessage m(type, button, 1);
            m.point = PegPoint { static_cast<std::int16_t>(button->clipRect().left + 5),
                static_cast<std::int16_t>(button->clipRect().top + 5) };
            button->message(m);
            drain();
        }
        void tick()
        {
            // A timer's effect may itself be queued, so the tick is followed by a drain before the
            // test looks at a deck.
            queue->timerTick();
            drain();
        }
    };

    // Whether a widget carries a look: the same states, border styles,
    // colours and bitmap providers as a panel given that look.
    ::testing::AssertionResult hasLook(UIF::CUIFWidget* widget, std::int32_t look, const char* lookName)
    {
        // The expected values come from applyLook itself and not from a second list. The check
        // therefore follows a changed look table: it tells that the widget carries this look, not
        // what the look contains.
        UIF::CUIFPanel reference(0, 0, 10, 10);
        applyLook(&reference, look);
        for (std::int32_t state = 0; state <= 9; ++state) {
            UIF::CUIFVisualAspect* a = widget->findVisualAspect(state);
            UIF::CUIFVisualAspect* b = reference.findVisualAspect(state);
            // An aspect on one side only is a difference. With none on either side the state is
            // equal and is skipped, which also keeps the code below from using a null aspect.
            if ((a == nullptr) != (b == nullptr))
                return ::testing::AssertionFailure() << "state " << state << " of " << lookName;
            if (a == nullptr)
                continue;
            // Compares what stands behind a descriptor and not the descriptor's address. A state
            // without a bitmap counts as a null provider, so two states without one are equal.
            auto provider = [](UIF::CUIFBitmapDescriptor* d) { return d != nullptr ? d->getProvider() : nullptr; };
            if (a->getBorderStyle() != b->getBorderStyle()
                || a->getFillColor().hasRGB() != b->getFillColor().hasRGB()
                || provider(a->findBackgroundBitmap()) != provider(b->findBackgroundBitmap())
                || provider(a->findIconBitmap()) != provider(b->findIconBitmap()))
                return ::testing::AssertionFailure() << "state " << state << " differs from " << lookName;
        }
        return ::testing::AssertionSuccess();
    }

    // Looks at the tree as built, before it is shown or a model is moved. It goes from the shared
    // models over the table of widgets and the table of decks to the few properties that only
    // single widgets have.
    TEST_F(UIMRXVsrTree, TheFrameHoldsItsDecksCardsAndLooks)
    {
        // A failed ASSERT returns from this lambda only, so the checks of the late bindings after
        // it still run.
        onUi([&] {
            ASSERT_EQ(tree, w("root"));
            // Right after the root: the placeholder model (disabled), the
            // function card's flag and page.
            ASSERT_EQ(binder.shared.size(), 3U);
            // The entries are read by index, so the order in which the builder asks for its shared
            // models is part of what is tested.
            EXPECT_EQ(binder.shared[0].first, vsr::ePlaceholder);
            EXPECT_FALSE(binder.shared[0].second->isEnabled());
            EXPECT_EQ(binder.shared[1].first, vsr::eFunctionCardShown);
            EXPECT_TRUE(binder.shared[1].second->isEnabled());
            EXPECT_EQ(binder.shared[2].first, vsr::eFunctionCardPage);
            // The blank deck is the root's one child, so its choice of card decides what the whole
            // window shows.
            EXPECT_EQ(tree->first(), w("screenBlankDeck"));
            EXPECT_EQ(tree->first()->next(), nullptr);

            // One expected widget. The position is relative to the parent: the mode cards stand at
            // 0, 0 in a deck at 370, 210. A null parent is for the root, and status is the
            // expected answer to hasStatus(0x8000).
            struct SRow {
                const char* name;
                const char* parent;
                std::int16_t x, y, width, height;
                std::int32_t look;
                const char* lookName;
                bool status;
            };
// Gives the look's value and its spelling from one argument, so the name in a failure text cannot
// differ from the look compared. LOOK(styleVsr201) becomes styleVsr201, "styleVsr201".
#define LOOK(l) l, #l
            // The order of the rows is free, as each widget is looked up by name. The numbers can
            // be checked against each other: on pageCard the frame ends at x 37 + 655 = 692, left
            // of the history buttons at 715, and helpClose ends at 726 + 74 = 800, the right edge.
            const SRow rows[] = {
                { "root", nullptr, 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "screenBlankDeck", "root", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "backgroundPanel", "screenBlankDeck", 0, 0, 800, 480, LOOK(styleVsr201), true },
                { "helpDeck", "backgroundPanel", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "normalCard", "helpDeck", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "backKickDeck", "normalCard", 0, 0, 800, 480, LOOK(styleVsr202), true },
                { "screenDeck", "backKickDeck", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "kickStartOverlay", "backKickDeck", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "helpCard", "helpDeck", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "blankCard", "screenBlankDeck", 0, 0, 800, 480, LOOK(styleFrame1), false },
                { "driveDeck", "kickStartOverlay", 0, 0, 800, 480, LOOK(styleVsr202), true },
                { "startPicture", "driveDeck", 0, 0, 800, 480, LOOK(styleVsr208), false },
                { "stopPicture", "driveDeck", 0, 0, 800, 480, LOOK(styleVsr209), false },
                { "modeDeck", "kickStartOverlay", 370, 210, 60, 40, LOOK(styleFrame1TextBlackCentred), true },
                { "noModeCard", "modeDeck", 0, 0, 60, 40, LOOK(styleFrame1), false },
                { "mode1Card", "modeDeck", 0, 0, 60, 40, LOOK(styleVsr210), false },
                { "mode2Card", "modeDeck", 0, 0, 60, 40, LOOK(styleVsr211), false },
                { "mode3Card", "modeDeck", 0, 0, 60, 40, LOOK(styleVsr212), false },
                { "mode4Card", "modeDeck", 0, 0, 60, 40, LOOK(styleVsr213), false },
                { "leaveButton", "kickStartOverlay", 0, 0, 800, 480, LOOK(styleVsr205), false },
                { "helpPageDeck", "helpCard", 0, 0, 800, 480, LOOK(styleFrame1), true },
                { "waitingCard", "helpPageDeck", 0, 0, 800, 480, LOOK(styleVsr203), false },
                { "pageCard", "helpPageDeck", 0, 0, 800, 480, LOOK(styleVsr204), true },
                { "pageFrame", "pageCard", 37, 28, 655, 425, LOOK(styleFrame1), true },
                { "helpPage", "pageFrame", 0, 0, 655, 425, LOOK(styleFrame1), false },
                { "pageBack", "pageCard", 715, 395, 70, 70, LOOK(styleVsr009), false },
                { "pageForward", "pageCard", 715, 320, 70, 70, LOOK(styleVsr008), false },
                { "helpClose", "pageCard", 726, 0, 74, 70, LOOK(styleVsr206), false },
            };
#undef LOOK
            for (const SRow& r : rows) {
                SCOPED_TRACE(r.name);
                UIF::CUIFWidget* widget = w(r.name);
                // Stops the lambda at a missing widget, because the checks below dereference it.
                ASSERT_NE(widget, nullptr);
                // Three cases: a parent that is a deck is searched for the card, another parent is
                // compared directly, and the root, without a parent name, gets no parent check.
                if (UIF::CUIFCardDeck* holder = r.parent != nullptr ? deck(r.parent) : nullptr) {
                    // A card is its deck's while it is not shown too.
                    bool found = false;
                    // The search runs over the deck's card list instead of asking the widget for
                    // its parent, which for a card depends on whether it is on show.
                    for (std::size_t i = 0; i < holder->getCardCount(); ++i)
                        found = found || holder->getCard(i)->getWidget() == widget;
                    EXPECT_TRUE(found);
                } else if (r.parent != nullptr) {
                    EXPECT_EQ(widget->parent(), w(r.parent));
                }
                EXPECT_EQ(widget->getPosition().x, r.x);
                EXPECT_EQ(widget->getPosition().y, r.y);
                EXPECT_EQ(widget->getWidth(), r.width);
                EXPECT_EQ(widget->getHeight(), r.height);
                EXPECT_TRUE(hasLook(widget, r.look, r.lookName));
                // An equality, so a row with false demands that the status is absent.
                EXPECT_EQ(widget->hasStatus(0x8000), r.status);
            }

            // The range is the distance from the lowest to the highest value, one less than the
            // number of cards: 6 for the seven screens, 4 for the five mode cards, 1 for a pair.
            struct SDeck {
                const char* name;
                int binding; // -1: a model of its own
                float range;
                std::vector<const char*> cards;
            };
            const SDeck decks[] = {
                { "screenBlankDeck", vsr::eScreenBlank, 1, { "backgroundPanel", "blankCard" } },
                { "helpDeck", vsr::eTutorialActive, 1, { "normalCard", "helpCard" } },
                { "backKickDeck", vsr::eBackKick, 1, { "screenDeck", "kickStartOverlay" } },
                { "screenDeck", vsr::eScreen, 6,
                    { "screen0", "screen1", "screen2", "screen3", "screen4", "screen5", "screen6" } },
                { "driveDeck", vsr::eDriveRunning, 1, { "startPicture", "stopPicture" } },
                { "modeDeck", vsr::eVsrMode, 4, { "noModeCard", "mode1Card", "mode2Card", "mode3Card", "mode4Card" } },
                { "helpPageDeck", -1, 1, { "waitingCard", "pageCard" } },
            };
            for (const SDeck& d : decks) {
                SCOPED_TRACE(d.name);
                UIF::CUIFCardDeck* deckWidget = deck(d.name);
                ASSERT_NE(deckWidget, nullptr);
                UIF::CUIFValueModel* m = deckWidget->getValueModel();
                // A bound deck must hold exactly the binder's model, so that a change of the model
                // moves the deck. The help page deck has no binding to compare with and must only
                // have some model.
                if (d.binding >= 0)
                    EXPECT_EQ(m, model(static_cast<EBinding>(d.binding)));
                else
                    EXPECT_NE(m, nullptr);
                EXPECT_EQ(deckWidget->getSelectionMode(), 0);
                // Measured from the model's own minimum, so the check holds for a model that does
                // not start at 0.
                EXPECT_EQ(m->getMax(), m->getMin() + d.range);
                // The count is asserted first because the loop below indexes the deck by the
                // expected list.
                ASSERT_EQ(deckWidget->getCardCount(), d.cards.size());
                // The order counts as well as the content, since a deck picks its card by value:
                // the fourth card, screen3, belongs to the value 3.
                for (std::size_t i = 0; i < d.cards.size(); ++i)
                    EXPECT_EQ(deckWidget->getCard(i)->getWidget(), w(d.cards[i])) << d.cards[i];
            }
            // The seven screen cards are not in the table of widgets, so their status and look are
            // checked here.
            for (int i = 0; i < 7; ++i) {
                UIF::CUIFWidget* card = w(("screen" + std::to_string(i)).c_str());
                EXPECT_TRUE(card->hasStatus(0x8000)) << i;
                EXPECT_TRUE(hasLook(card, styleFrame1, "styleFrame1")) << i;
            }

            // The background follows the background-image model.
            EXPECT_EQ(w("backgroundPanel")->getPresentationModel(), binder.presentation(vsr::eBackground));
            // The help page: named, "sewing.htm" loaded and recorded.
            auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(w("helpPage"));
            // The cast gives null for another kind of widget, and the next lines use the pointer.
            ASSERT_NE(page, nullptr);
            EXPECT_STREQ(page->getName(), "_box");
            EXPECT_EQ(page->getHistory(), (std::vector<std::string> { "sewing.htm" }));
            // Its history buttons repeat while held; the close acts on release.
            for (const char* name : { "pageBack", "pageForward" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(w(name))->getRepeatMode(), 1) << name;
            EXPECT_STREQ(w("helpClose")->getHelpId(), "w0266");
            // A style of 0 has no flag set, so firing on press is excluded too.
            EXPECT_EQ(w("helpClose")->getStyle(), 0);
            // Only this one bit matters here; other style bits of the button may be set.
            EXPECT_EQ(w("leaveButton")->getStyle() & UIF::CUIFClickable::kStyleFireOnPress, 0);
        });
        // Each entry is a line of text. The last three are counted from the end, so entries added
        // further up don't disturb the check. The size is asserted first because it is unsigned:
        // with two entries, size minus 3 would wrap to a huge index.
        const auto& late = vsr::kLateBindings;
        ASSERT_GE(late.size(), 3U);
        EXPECT_STREQ(late[late.size() - 3], "helpPage history back pageBack");
        EXPECT_STREQ(late[late.size() - 2], "helpPage history forward pageForward");
        // The +0 is the offset from the lowest value of the deck's model, the one that shows
        // normalCard.
        EXPECT_STREQ(late[late.size() - 1], "helpClose selects helpDeck+0");
    }

    // (screen-blank, tutorial-active, back-kick toggle) -> what the whole
    // screen shows.
    TEST_F(UIMRXVsrTree, TheWholeScreenStatesFollowTheirModels)
    {
        onUi([&] {
            // Just the cards this test expects to see and that have no content yet get a filler.
            // The screens 1, 2, 4, 5 and 6 stay empty.
            fill({ "blankCard", "screen0", "screen3" });
            show();
            // The screen deck picks its filled card again.
            model(vsr::eScreen)->setValue(1);
            // The detour over 1 makes the return to 0 a real change of value, made after screen0
            // got its content.
            model(vsr::eScreen)->setValue(0);
            // An empty name means that the deck is not checked in this case, because an outer deck
            // shows a card that doesn't contain it.
            struct SCase {
                float blank, tutorial, kick;
                const char* screenBlankDeck;
                const char* helpDeck;
                const char* backKickDeck;
            };
            // The decks are nested, so the outer one wins: with 1 1 1 the blank card shows
            // although help and kick-start are on too, with 0 1 1 the help shows, and only 0 0 1
            // reaches the overlay. The last row, all off, leaves the screens up for the check
            // after the loop.
            const SCase cases[] = {
                { 1, 0, 0, "blankCard", "", "" },
                { 1, 1, 1, "blankCard", "", "" },
                { 0, 1, 0, "backgroundPanel", "helpCard", "" },
                { 0, 1, 1, "backgroundPanel", "helpCard", "" },
                { 0, 0, 1, "backgroundPanel", "normalCard", "kickStartOverlay" },
                { 0, 0, 0, "backgroundPanel", "normalCard", "screenDeck" },
            };
            for (const SCase& c : cases) {
                SCOPED_TRACE(testing::Message() << c.blank << " " << c.tutorial << " " << c.kick);
                // The three models are set before a single drain, so the result is that of the
                // combination and not of a step on the way.
                model(vsr::eScreenBlank)->setValue(c.blank);
                model(vsr::eTutorialActive)->setValue(c.tutorial);
                model(vsr::eBackKick)->setValue(c.kick);
                drain();
                EXPECT_EQ(shown("screenBlankDeck"), c.screenBlankDeck);
                EXPECT_TRUE(w(c.screenBlankDeck)->isShown());
                // Tests the first character, which is 0 for an empty name.
                if (*c.helpDeck != 0) {
                    EXPECT_TRUE(w(c.helpDeck)->isShown());
                }
                if (*c.backKickDeck != 0) {
                    EXPECT_TRUE(w(c.backKickDeck)->isShown());
                }
            }
            // The screen deck shows the card of its value.
            model(vsr::eScreen)->setValue(3);
            drain();
            EXPECT_EQ(shown("screenDeck"), "screen3");
        });
    }

    // The test moves the drive and mode models itself. The toggle it only switches on: switching
    // it off is the button's work and the point of the last part.
    TEST_F(UIMRXVsrTree, TheKickStartOverlayShowsTheDriveAndTheModeAndLeavesOnRelease)
    {
        onUi([&] {
            // The test ends back on the screens, so the screen of value 0 needs content.
            fill({ "screen0" });
            show();
            model(vsr::eScreen)->setValue(1);
            model(vsr::eScreen)->setValue(0);
            // The blank deck lies outside the kick deck, so it must be off for the overlay to be
            // visible.
            model(vsr::eScreenBlank)->setValue(0);
            model(vsr::eBackKick)->setValue(1);
            drain();
            EXPECT_EQ(shown("backKickDeck"), "kickStartOverlay");
            model(vsr::eDriveRunning)->setValue(0);
            drain();
            EXPECT_EQ(shown("driveDeck"), "startPicture");
            model(vsr::eDriveRunning)->setValue(1);
            drain();
            EXPECT_EQ(shown("driveDeck"), "stopPicture");
            // Indexed by the mode value. Mode 0 expects "none" and not "noModeCard": that card is
            // in the deck, but it has no content here, and a deck shows no empty card.
            const char* modes[] = { "none", "mode1Card", "mode2Card", "mode3Card", "mode4Card" };
            // Runs downwards so that the empty card comes last. The deck has then just shown
            // mode1Card and must give it up instead of keeping it.
            for (int mode = 4; mode >= 0; --mode) {
                model(vsr::eVsrMode)->setValue(static_cast<float>(mode));
                drain();
                EXPECT_EQ(shown("modeDeck"), modes[mode]) << "mode " << mode;
            }
            // Held: nothing; released: the toggle off and the screens back.
            press("leaveButton", PegMessage::pointerDown);
            // The press alone must leave the toggle on; this would fail if the button fired on
            // pointer down.
            EXPECT_EQ(model(vsr::eBackKick)->getValue(), 1.0F);
            press("leaveButton", PegMessage::pointerUp);
            // The value is read from the binder's model, so the button must have written to the
            // model and not merely changed the deck's card.
            EXPECT_EQ(model(vsr::eBackKick)->getValue(), 0.0F);
            EXPECT_EQ(shown("backKickDeck"), "screenDeck");
        });
    }

    // The help page deck has a model of its own that no binding reaches, so the test can move it
    // only by showing the help card and letting timer ticks pass.
    TEST_F(UIMRXVsrTree, TheHelpCardShowsTheHourglassForOneTickThenThePageAndClosesOnRelease)
    {
        onUi([&] {
            show();
            model(vsr::eScreenBlank)->setValue(0);
            model(vsr::eTutorialActive)->setValue(1);
            drain();
            EXPECT_EQ(shown("helpDeck"), "helpCard");
            // Checked after the drain but before a tick, so the waiting card is really there for a
            // moment and not skipped.
            EXPECT_EQ(shown("helpPageDeck"), "waitingCard");
            tick();
            EXPECT_EQ(shown("helpPageDeck"), "pageCard");
            // Further ticks must not turn the deck back to the waiting card, as a timer that keeps
            // running would.
            for (int i = 0; i < 5; ++i)
                tick();
            EXPECT_EQ(shown("helpPageDeck"), "pageCard") << "it stays on the page";
            // Shown again: the hourglass first again.
            model(vsr::eTutorialActive)->setValue(0);
            // The hiding is drained before the card is shown again, so that the frame handles two
            // changes and not just the final value, which equals the old one.
            drain();
            model(vsr::eTutorialActive)->setValue(1);
            drain();
            EXPECT_EQ(shown("helpPageDeck"), "waitingCard");
            // The close button sits on pageCard, so the page must be up before it is pressed.
            tick();
            press("helpClose", PegMessage::pointerDown);
            EXPECT_EQ(model(vsr::eTutorialActive)->getValue(), 1.0F) << "nothing while held";
            press("helpClose", PegMessage::pointerUp);
            // Compared with the minimum because the button selects the deck's lowest value,
            // written helpDeck+0 in the late bindings.
            EXPECT_EQ(model(vsr::eTutorialActive)->getValue(), model(vsr::eTutorialActive)->getMin());
            EXPECT_EQ(shown("helpDeck"), "normalCard");
        });
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // The stitch-regulator screens' white-fill look is a copy of the shared
    // one: both give a widget the same faces.
    TEST(UIMRXVsrLooks, TheWhiteFillTwinStaysTheSharedLook)
    {
        // Both lists keep the order of the table, and the faces are then compared pair by pair.
        // The two looks must therefore list their faces in the same order.
        std::vector<const SFace*> shared;
        std::vector<const SFace*> twin;
        for (const SFace& face : kFaces) {
            if (face.look == styleFrame2WhiteFillState2)
                shared.push_back(&face);
            if (face.look == styleFrame2States024WhiteState2)
                twin.push_back(&face);
        }
        // Equal sizes keep twin[i] in range below, and the check for an empty list keeps the test
        // from passing when neither look has a face.
        ASSERT_EQ(shared.size(), twin.size());
        ASSERT_FALSE(shared.empty());
        // Turns a colour into a list of numbers, which can be compared in one step and is printed
        // in full when it differs.
        auto colour = [](const SFaceColour& c) { return std::vector<int> { c.written, c.unset, c.red, c.green, c.blue, c.hasAlpha, c.alpha }; };
        for (std::size_t i = 0; i < shared.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shared[i]->state, twin[i]->state);
            EXPECT_EQ(shared[i]->border, twin[i]->border);
            EXPECT_EQ(colour(shared[i]->fill), colour(twin[i]->fill));
            EXPECT_EQ(colour(shared[i]->borderColour), colour(twin[i]->borderColour));
            // A std::string must not be made from a null pointer, so a face without a background
            // name is compared as an empty one.
            EXPECT_EQ(std::string(shared[i]->background.name != nullptr ? shared[i]->background.name : ""),
                std::string(twin[i]->background.name != nullptr ? twin[i]->background.name : ""));
            EXPECT_EQ(shared[i]->labelText.written, twin[i]->labelText.written);
            EXPECT_EQ(shared[i]->modelText.written, twin[i]->modelText.written);
        }
    }

} // namespace
} // namespace UIMRX
