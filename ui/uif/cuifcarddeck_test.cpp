/*
 * Drives a card deck through its value model, button actions and hand-delivered timer messages,
 * then checks which card is current and which widget is the deck's first child. In most tests the
 * path is a write to the model, a new choice by the deck and a swap of its children. The cards are
 * filled and attached before the deck goes on the root. Several tests take the deck off the root
 * and put it back, because being shown is itself a moment at which it chooses a card or restarts
 * its advance.
 */
#include "ui/uif/cuifcarddeck.h"

#include <gtest/gtest.h>

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifactionselectvalue.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifpopuppanel.h"

namespace UIF {
namespace {

    // A card with a look of its own: a deck shows no empty card.
    template <class T = CUIFPanel> T* filled(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height)
    {
        auto* card = new T(x, y, width, height);
        card->getVisualAspect(0)->getFillColor() = CUIFColor(0x808080u);
        return card;
    }

    // The model member points at the value model of the deck made last, so a second makeDeck call
    // replaces it and later writes reach the new deck, not the older one.
    class UIFCardDeck : public test::CUIFKitFixture {
    protected:
        // A deck on the root over a value model of min..max with count cards
        // tagged 10, 11, ...
        CUIFCardDeck* makeDeck(float min, float max, int count, std::int32_t mode)
        {
            model = new CUIFDefaultValueModel();
            model->setMin(min);
            model->setMax(max);
            model->setValue(min);
            auto* deck = new CUIFCardDeck(0, 0, 200, 100, model);
            deck->setSelectionMode(mode);
            for (int i = 0; i < count; ++i) {
                auto* card = filled(0, 0, 200, 100);
                // Tags start at 10 so that a tag cannot be mistaken for an index: value 12 picks
                // card 2 by tag, while by index from a minimum of 0 it would lie past four cards.
                card->setTag(static_cast<float>(10 + i));
                deck->addCard(card);
            }
            root->addChild(deck, false);
            return deck;
        }
        // Hands the deck its timer message directly, so a test needs no waiting. The queue is not
        // touched by this, so what hasTimer reports afterwards is the deck's own doing.
        void timer(CUIFCardDeck* deck, std::uint16_t id) { deck->message(PegMessage(PegMessage::timer, deck, id)); }

        CUIFDefaultValueModel* model = nullptr;
    };

    TEST_F(UIFCardDeck, ChoosesTheCardByMode)
    {
        // By index the card is the value less the minimum, fraction dropped: 3.7 - 1 gives card 2.
        // Past the end it stays on the last card (9 - 1 = 8 gives 3), below the minimum there is
        // none. In proportion, the maximum gives the last card, a range of zero width gives card
        // 0, and a value beyond the range gives none. With tags 10 to 13, value 3 matches nothing:
        // mode 2 falls back to the last card, mode 1 shows none.
        const struct {
            std::int32_t mode;
            float min, max, value;
            int card; // -1: none
        } cases[] = {
            { 0, 1, 4, 1.0F, 0 },
            { 0, 1, 4, 3.7F, 2 },
            { 0, 1, 4, 9.0F, 3 },
            { 0, 1, 4, 0.0F, -1 },
            { 3, 0, 10, 10.0F, 3 },
            { 3, 0, 10, 5.0F, 2 },
            { 3, 0, 10, 0.0F, 0 },
            { 3, 5, 5, 5.0F, 0 },
            { 3, 0, 10, 30.0F, -1 },
            { 2, 0, 20, 12.0F, 2 },
            { 2, 0, 20, 3.0F, 3 },
            { 1, 0, 20, 3.0F, -1 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " value " << c.value);
            CUIFCardDeck* deck = makeDeck(c.min, c.max, 4, c.mode);
            model->setValue(c.value);
            EXPECT_EQ(deck->getCurrentIndex(), c.card);
            EXPECT_EQ(deck->isVisible(), c.card >= 0);
            // The check keeps -1 from being cast to a huge index, on which getCard would throw.
            if (c.card >= 0)
                EXPECT_EQ(deck->first(), deck->getCard(static_cast<std::size_t>(c.card))->getWidget());
            else
                EXPECT_EQ(deck->first(), nullptr);
            root->removeChild(deck, false);
            delete deck;
        }
        // With no cards there is no last card to fall back on and nothing to divide the range
        // among, so each mode must end with no current card.
        for (std::int32_t mode = 0; mode <= 3; ++mode) {
            CUIFCardDeck* empty = makeDeck(0, 10, 0, mode);
            model->setValue(1.0F);
            EXPECT_EQ(empty->getCurrentCard(), nullptr) << mode;
            root->removeChild(empty, false);
            delete empty;
        }
    }

    // A model given while the deck is off the screen chooses its card as
    // the deck shows again: the card of the model it had stays no longer.
    TEST_F(UIFCardDeck, AModelGivenWhileHiddenChoosesTheCardAsTheDeckShows)
    {
        CUIFCardDeck* deck = makeDeck(0, 3, 3, 0);
        ASSERT_EQ(deck->getCurrentIndex(), 0);
        auto* holder = new CUIFPanel(0, 0, 200, 100);
        // The holder is not on the root yet, so moving the deck into it keeps the deck off the
        // screen while its model is replaced.
        root->removeChild(deck, false);
        holder->addChild(deck, false);
        auto* other = new CUIFDefaultValueModel();
        other->setMin(0);
        other->setMax(3);
        other->setValue(2);
        deck->setValueModel(other);
        // The deck is shown through its parent here, not by being added itself; the choice put off
        // until then must still be made, giving 2 - 0 = card 2.
        root->addChild(holder, false);
        EXPECT_EQ(deck->getCurrentIndex(), 2);
        EXPECT_EQ(deck->first(), deck->getCard(2)->getWidget());
        // Shown, a new model chooses at once, as before.
        auto* third = new CUIFDefaultValueModel();
        third->setMax(3);
        third->setValue(1);
        deck->setValueModel(third);
        EXPECT_EQ(deck->getCurrentIndex(), 1);
        // The deck is still a child of the holder, so it is not deleted separately.
        root->removeChild(holder, false);
        delete holder;
    }

    // A button that draws nothing until held (a touch area over a status
    // panel) is a card the deck shows and a touch reaches; an empty panel
    // is not.
    TEST_F(UIFCardDeck, AButtonThatDrawsNothingIsShownAndTouchedAnEmptyPanelIsNot)
    {
        CUIFCardDeck* deck = makeDeck(0, 2, 0, 0);
        auto* button = new CUIFActionButton(0, 0, 200, 100);
        // A precondition: if the button drew something, the test would not tell an empty button
        // from an empty panel.
        ASSERT_TRUE(button->isEmpty());
        deck->addCard(button);
        deck->addCard(new CUIFPanel(0, 0, 200, 100));
        model->setValue(0);
        EXPECT_TRUE(deck->isVisible());
        // The point lies inside both cards. With the button chosen the touch ends there; with the
        // empty panel chosen the deck is hidden and the same point falls through to the root.
        EXPECT_EQ(root->findThingAt(PegPoint { 100, 50 }), button);
        model->setValue(1);
        EXPECT_FALSE(deck->isVisible());
        EXPECT_EQ(root->findThingAt(PegPoint { 100, 50 }), root);
        root->removeChild(deck, false);
        delete deck;
    }

    TEST_F(UIFCardDeck, ScrollButtonsOnlyStepByIndex)
    {
        CUIFCardDeck* deck = makeDeck(0, 3, 4, 0);
        // The enabled flag is read from the buttons' presentation models, which the test holds
        // itself.
        test::CHeld<CUIFDefaultPresentationModel> nextModel;
        test::CHeld<CUIFDefaultPresentationModel> previousModel;
        auto* next = new CUIFActionButton(0, 110, 40, 20, nextModel.get());
        auto* previous = new CUIFActionButton(50, 110, 40, 20, previousModel.get());
        root->addChild(next, false);
        root->addChild(previous, false);
        deck->setNextButton(next);
        deck->setPreviousButton(previous);
        // No model write has happened since the buttons were set, so setting them must already
        // bring their flags up to date: at index 0 there is a next card but no previous one.
        EXPECT_TRUE(nextModel->isEnabled());
        EXPECT_FALSE(previousModel->isEnabled());
        next->fireAction(0);
        EXPECT_EQ(deck->getCurrentIndex(), 1);
        EXPECT_TRUE(previousModel->isEnabled());
        previous->fireAction(0);
        EXPECT_EQ(deck->getCurrentIndex(), 0);

        for (std::int32_t mode = 1; mode <= 3; ++mode) {
            deck->setSelectionMode(mode);
            // setSelectionMode only stores the mode. The write from 0 to 1 makes the deck look
            // again, and outside index mode both buttons must be off.
            model->setValue(1.0F);
            EXPECT_FALSE(nextModel->isEnabled()) << mode;
            EXPECT_FALSE(previousModel->isEnabled()) << mode;
        }
    }

    TEST_F(UIFCardDeck, AutoAdvanceWrapsOrStops)
    {
        CUIFCardDeck* deck = makeDeck(0, 2, 3, 0);
        // makeDeck has already shown the deck. It is taken off so that the advance is set up while
        // hidden and the return to the minimum can be seen as it shows.
        root->removeChild(deck, false);
        deck->setAutoAdvance(4);
        model->setValue(2.0F);
        root->addChild(deck, true);
        EXPECT_EQ(model->getValue(), 0.0F) << "shown with wrap: back to the minimum";
        EXPECT_TRUE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
        // Two ticks go from value 0 to 1 to 2, the last card; the third wraps to the minimum.
        timer(deck, CUIFCardDeck::kAdvanceTimer);
        timer(deck, CUIFCardDeck::kAdvanceTimer);
        EXPECT_EQ(deck->getCurrentIndex(), 2);
        timer(deck, CUIFCardDeck::kAdvanceTimer);
        EXPECT_EQ(model->getValue(), 0.0F) << "after the last card: the minimum";

        root->removeChild(deck, false);
        deck->setAutoAdvanceNoWrap(4);
        model->setValue(1.0F);
        root->addChild(deck, true);
        EXPECT_EQ(model->getValue(), 1.0F) << "no wrap keeps the value";
        timer(deck, CUIFCardDeck::kAdvanceTimer);
        EXPECT_EQ(deck->getCurrentIndex(), 2);
        timer(deck, CUIFCardDeck::kAdvanceTimer);
        EXPECT_EQ(deck->getCurrentIndex(), 2);
        // The helper leaves the queue alone, so a missing timer means that the deck stopped it
        // after reaching the last card.
        EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
        EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kAnimationTimer));
    }

    TEST_F(UIFCardDeck, SharedChildrenMoveToTheirPlaceOnTheNextCard)
    {
        model = new CUIFDefaultValueModel();
        model->setMax(1.0F);
        auto* deck = new CUIFCardDeck(0, 0, 300, 100, model);
        for (int x : { 10, 110 }) {
            auto* card = new CUIFPanel(0, 0, 300, 100);
            // The children differ in x alone, 10 and 110, and share id 7, which pairs them across
            // the two cards.
            card->addChild(new test::CTestWidget(static_cast<std::int16_t>(x), 10, 20, 20), false);
            static_cast<CUIFWidget*>(card->first())->setId(7);
            deck->addCard(card);
        }
        deck->setAutoAdvance(4);
        root->addChild(deck, true);
        EXPECT_TRUE(queue->hasTimer(deck, CUIFCardDeck::kAnimationTimer));
        PegThing* child = deck->getCard(0)->getWidget()->first();
        const int home = child->outerRect().left;
        // The way of 100 pixels is spread over the interval of 4 ticks, 25 a tick: 25, 50 and 75
        // from home. The loop ends one tick before the full distance.
        for (int tick = 1; tick <= 3; ++tick) {
            timer(deck, CUIFCardDeck::kAnimationTimer);
            EXPECT_EQ(child->outerRect().left, home + 25 * tick) << tick;
        }
    }

    TEST_F(UIFCardDeck, APopupCardShowsOverThePreviousCard)
    {
        model = new CUIFDefaultValueModel();
        model->setMin(1.0F);
        model->setMax(2.0F);
        model->setValue(1.0F);
        auto* deck = new CUIFCardDeck(0, 0, 200, 100, model);
        deck->addCard(filled(0, 0, 200, 100));
        auto* popup = filled<CUIFPopupPanel>(20, 20, 100, 50);
        deck->addCard(popup);
        root->addChild(deck, false);
        PegThing* beneath = deck->getCard(0)->getWidget();
        model->setValue(2.0F);
        EXPECT_EQ(deck->getCurrentIndex(), 1);
        EXPECT_EQ(beneath->parent(), deck) << "the card beneath stays";
        EXPECT_EQ(popup->parent(), deck);
        // 1.5 - 1 drops to index 0, so the first card is chosen and then the popup again. Removing
        // the popup must write 1 + 0 = 1.0, not bring back the 1.5 that last chose that card.
        model->setValue(1.5F); // a value the next selection does not change
        model->setValue(2.0F);
        deck->removeChild(popup);
        EXPECT_EQ(model->getValue(), 1.0F) << "the minimum and the index of the card left showing";
        EXPECT_EQ(deck->getCurrentIndex(), 0);
    }

    // A card whose hide or show callbacks write the deck's own model (a view
    // giving its zoom level back on hide) leaves the deck on the card of the
    // value they wrote, with that card alone in the deck; a hidden deck that
    // followed its model shows that model's card when it is shown again.
    TEST_F(UIFCardDeck, AModelWrittenWhileTheCardsSwitchIsFollowed)
    {
        CUIFCardDeck* deck = makeDeck(0, 2, 3, 0);
        CUIFWidget* card1 = deck->getCard(1)->getWidget();
        card1->addHideCB(new CUIFActionSelectValue(model, 1.0F));
        model->setValue(1.0F);
        ASSERT_EQ(deck->getCurrentIndex(), 1);
        // Choosing card 0 hides card 1, whose callback writes 1 in the middle of the switch. The
        // deck must choose again instead of finishing with card 0.
        model->setValue(0.0F);
        EXPECT_EQ(model->getValue(), 1.0F) << "the hide wrote its value back";
        EXPECT_EQ(deck->getCurrentIndex(), 1);
        EXPECT_EQ(deck->first(), card1);
        EXPECT_EQ(card1->next(), nullptr) << "one card in the deck";
        EXPECT_TRUE(card1->isShown());

        CUIFWidget* card0 = deck->getCard(0)->getWidget();
        card0->addShowCB(new CUIFActionSelectValue(model, 2.0F));
        root->removeChild(deck, false);
        // Card 0's show callback would write 2 at once if the card were shown now, so a value
        // still at 0 proves that a hidden deck shows no card.
        model->setValue(0.0F);
        EXPECT_EQ(model->getValue(), 0.0F) << "hidden: no card shows, so none writes";
        root->addChild(deck, false);
        EXPECT_EQ(model->getValue(), 2.0F) << "shown again, card 0's show ran and chose card 2";
        EXPECT_EQ(deck->getCurrentIndex(), 2);
        EXPECT_EQ(deck->first(), deck->getCard(2)->getWidget());
        EXPECT_EQ(deck->first()->next(), nullptr);

        // Two cards writing each other's value back: the deck stops switching.
        deck->getCard(2)->getWidget()->addShowCB(new CUIFActionSelectValue(model, 0.0F));
        // Card 0 writes 2 and card 2 writes 0, so no value settles. Which card remains is left
        // open; what must hold is that the current card is the deck's one child.
        model->setValue(0.0F);
        ASSERT_NE(deck->getCurrentCard(), nullptr);
        EXPECT_EQ(deck->first(), deck->getCurrentCard()->getWidget());
        EXPECT_EQ(deck->first()->next(), nullptr);
    }

    // A move sent to the deck goes up once and down to its card; one that
    // comes up from inside the card goes on up once, not back down into the
    // card (which sent it up again without end).
    TEST_F(UIFCardDeck, APointerMoveGoesUpOnceWhicheverWayItComes)
    {
        // Stands above the deck and counts the moves that reach it, then passes each message on so
        // that handling is otherwise unchanged.
        class CCount : public CUIFPanel {
        public:
            using CUIFPanel::CUIFPanel;
            int message(const PegMessage& msg) override
            {
                if (msg.type == PegMessage::pointerMove)
                    ++moves;
                return CUIFPanel::message(msg);
            }
            int moves = 0;
        };
        auto* above = new CCount(0, 0, 200, 100);
        model = new CUIFDefaultValueModel();
        auto* deck = new CUIFCardDeck(0, 0, 200, 100, model);
        auto* card = filled(0, 0, 200, 100);
        auto* inner = filled(10, 10, 20, 20);
        card->addChild(inner, false);
        deck->addCard(card);
        above->addChild(deck, false);
        root->addChild(above, false);
        // The casts give both pointers one type, which the braced list needs.
        for (PegThing* to : { static_cast<PegThing*>(deck), static_cast<PegThing*>(inner) }) {
            above->moves = 0;
            PegMessage move(PegMessage::pointerMove, to);
            // The point is inside the inner panel, which spans from 10 for 20 pixels each way, so
            // it suits both targets.
            move.point = PegPoint { 15, 15 };
            to->message(move);
            EXPECT_EQ(above->moves, 1) << (to == deck ? "sent to the deck" : "sent inside the card");
        }
    }

} // namespace
} // namespace UIF
