// The full-screen edit screen of the sewing window: its deck of seven cards,
// the card changes of its buttons, the knob items of its pages and the
// models its widgets show.
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cparameter.h"
#include "peg/PegMessageQueue.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/ccombinationpreviewparts.h"
#include "ui/testing/cfacearchive.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuifavoritefunction.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    // One item on a knob's stack: the parameter, its degrees and step.
    struct SKnobItem {
        // A value of -1 marks an item that was not pushed for a parameter, such as a callback, a
        // value model or a null push. Those items still count in the depth of the stack.
        std::int32_t parameter;
        float degrees;
        float step;
        // Compares the floats exactly. That works here because the tests write the expected steps
        // as the same kind of literal, such as 0.01F, and nothing is computed on the way.
        bool operator==(const SKnobItem&) const = default;
    };

    // A knob map that keeps its stacks for the test to read.
    class CKnobMap : public UICI::IMIEMapAction {
    public:
        // One class serves both directions: with an item it pushes, without one it pops. It keeps
        // a reference to the map, so the map has to outlive the actions that the screens hold.
        class CAction : public UICI::IUIAction {
        public:
            CAction(CKnobMap& map, std::int16_t code, std::optional<SKnobItem> item)
                : mMap(map)
                , mCode(code)
                , mItem(item)
            {
            }
            // The stacks change here and not when the action is made, so a test sees what the
            // screen really ran and in what order.
            void execute(UIF::CUIFWidget*) override
            {
                // The lookup creates an empty stack the first time a knob code is used. A pop on
                // an empty stack does nothing, so one pop too many shows up only through the depth
                // or the items that a test checks.
                std::vector<SKnobItem>& stack = mMap.stacks[mCode];
                if (mItem)
                    stack.push_back(*mItem);
                else if (!stack.empty())
                    stack.pop_back();
            }
            void doAction(UICI::CUIConfirmationTokenPtr) override {}

        private:
            CKnobMap& mMap;
            std::int16_t mCode;
            std::optional<SKnobItem> mItem;
        };
        // The missing item is what turns the action into a pop.
        UICI::IUIAction* popAction(std::int16_t code) override { return new CAction(*this, code, std::nullopt); }
        UICI::IUIAction* pushAction(std::int16_t code, UIF::IUIFActionCB*, float) override
        {
            // The callback and its degrees are dropped. The item only records that something now
            // lies on top of the knob's stack.
            return new CAction(*this, code, SKnobItem { -1, 0, 0 });
        }
        UICI::IUIAction* pushNullAction(std::int16_t code) override
        {
            return new CAction(*this, code, SKnobItem { -1, 0, 0 });
        }
        UICI::IUIAction* pushParamAction(
            std::int16_t code, UICI::CUIParamAdapter* adapter, float degrees, float step) override
        {
            // Reads the parameter's number while the action is built and keeps no pointer to the
            // adapter, so the recorded item stays valid after the screen is gone.
            return new CAction(*this, code, SKnobItem { adapter->getParameterId(), degrees, step });
        }
        UICI::IUIAction* pushValueAction(std::int16_t code, UIF::CUIFValueModel*, float, float) override
        {
            return new CAction(*this, code, SKnobItem { -1, 0, 0 });
        }
        // Keyed by knob code, with the last element of each vector as the top of the stack. The
        // tests read back() for the mapping in force and size() for leftovers.
        std::map<std::int16_t, std::vector<SKnobItem>> stacks;
    };

    // The least main application that the screens need: it supplies the recording knob map and
    // answers null for any sub-application.
    class CMainApp : public UICI::IUIMainApp {
    public:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
        // Hands out the address of a member, so the pointer is good only as long as this object
        // lives. TearDown therefore takes the window down first.
        UICI::IMIEMapAction* getEncoderMapping() override { return &knobs; }
        CKnobMap knobs;
    };

    // Drives the real sewing window. A test publishes its parameters, calls start() on the UI
    // thread, then moves with showScreen and showCard and reads the decks, models and knob stacks.
    // Screen 11 is the edit screen and screen 0 the main one.
    class UIMRXSewingEditScreen : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            CSewingWindowFixture::SetUp();
            // Made on the UI thread, where TearDown also destroys it, and before start(), so that
            // the knob map is there when the screen is built.
            onUi([this] { main = std::make_unique<CMainApp>(); });
        }
        void TearDown() override
        {
            // The listener was made on the peer's thread, so it is destroyed there too, and before
            // the base fixture is torn down.
            if (requests)
                runOn(peer, [this] { requests.reset(); });
            onUi([this] {
                // A test or a derived fixture may have taken the window down already, so the root
                // is checked before deinit.
                if (window != nullptr && window->getRoot() != nullptr)
                    sewing->deinit();
                // Whatever deinit left in the queue is handled while the main application and its
                // knob map still exist.
                drain();
                main.reset();
            });
            CSewingWindowFixture::TearDown();
        }
        // The frame up and shown, with the sewing screens over the blank card.
        void start()
        {
            // The order matters: init builds the tree, the root is then hung on the test's screen,
            // and only after that does run mode start, so the first cards shown already have a
            // parent.
            sewing->init();
            // On the test's screen, so that shown cards run their callbacks.
            if (window->getRoot()->parent() == nullptr)
                root->addChild(window->getRoot(), true);
            sewing->onStartRunMode(0, 1);
            drain();
        }
        // Drains after each single tick, so messages raised by one tick are handled before the
        // next one. Running all the ticks first would change when the slides end.
        void tick(int count = 1)
        {
            for (int i = 0; i < count; ++i) {
                queue->timerTick();
                drain();
            }
        }
        UIF::CUIFValueModel* editDeck() const { return deck("editDeck")->getValueModel(); }
        // Subtracts the model's minimum, so the tests can count cards from 0 whatever range the
        // deck's model uses. shownScreen does the same for the screens.
        float editCard() const { return editDeck()->getValue() - editDeck()->getMin(); }
        float shownScreen() const { return window->getScreenModel()->getValue() - window->getScreenModel()->getMin(); }
        // Goes through the screen model as the buttons do, so the callbacks for hiding and showing
        // run. The 12 ticks leave time for the slides that follow.
        void showScreen(int k)
        {
            window->getScreenModel()->setValue(window->getScreenModel()->getMin() + static_cast<float>(k));
            tick(12);
        }
        // Card k of the edit-screen deck, after any slide-out and the slides
        // in have ended.
        void showCard(int k)
        {
            // Runs twice the ticks of showScreen, since a slide-out can come before the card
            // changes and the new card's slide-in follows it.
            editDeck()->setValue(editDeck()->getMin() + static_cast<float>(k));
            tick(24);
        }
        // Returns a copy, so a stack read earlier does not change with later actions. A code that
        // was never used gives an empty stack.
        std::vector<SKnobItem> knob(std::int16_t code) { return main->knobs.stacks[code]; }
        // Null when the model has no text provider. EXPECT_STREQ reports that as a mismatch with
        // the expected text and does not crash on it.
        const char* text(const char* name) const
        {
            UIF::IUIFTextProvider* provider = built(name)->getPresentationModel()->getTextProvider();
            return provider != nullptr ? provider->getText() : nullptr;
        }
        // Every widget under the widget, the cards of its decks included.
        static void walk(UIF::CUIFWidget* widget, std::vector<UIF::CUIFWidget*>& out)
        {
            // Lists a widget before its children. For a deck it takes the cards from the card
            // list, which includes hidden ones, and returns before the child loop so that a card
            // is not counted twice.
            out.push_back(widget);
            if (auto* d = dynamic_cast<UIF::CUIFCardDeck*>(widget)) {
                for (std::size_t i = 0; i < d->getCardCount(); ++i)
                    walk(d->getCard(i)->getWidget(), out);
                return;
            }
            // A child that is not a widget is passed over together with whatever lies below it.
            for (PegThing* child = widget->first(); child != nullptr; child = child->next())
                if (auto* w = dynamic_cast<UIF::CUIFWidget*>(child))
                    walk(w, out);
        }

        // Publishes the same value for each id and gives no limits. A test that needs a range
        // builds the parameter itself.
        void publishFloats(std::initializer_list<std::int32_t> ids, float value = 0.0F)
        {
            for (std::int32_t id : ids)
                publish(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(id), new PARI::CVariant(value))));
        }

        // What the machine has before the screen is built and its buttons
        // show by: combination mode (in single mode the enlarged view's
        // guard leaves the screen), the length type, the functions, the
        // balance, the sizes and their texts, the offsets and the all-patterns
        // rotation.
        void publishMachineState()
        {
            // Combination mode has to be on before the edit screen is shown, otherwise the guard
            // of card 0 would send the test straight back to the main screen.
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(22), 1, 0, 1));
            for (std::int32_t id : { 385, 555, 562 })
                publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(id), 0, 0, 1));
            publishFloats({ 3, 4, 12, 13, 215, 216, 327, 338, 382, 383, 552, 553, 554 });
        }
        // The length type (parameter 555) from the test's thread.
        void publishLengthType(std::int32_t type)
        {
            // Must be called outside onUi, like the other publishing helpers, so that the UI
            // thread is free to take the parameter in.
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(555), type, 0, 1));
        }
        // Whether all patterns are selected, as the all-patterns page or a
        // pattern chosen on the stage sets it.
        void selectAll(bool all)
        {
            // The cards share one selection model, so setting it through the width deck of card 0
            // reaches the others as well. The drain lets their decks follow before the test goes
            // on.
            deck("edit0WidthDeck")->getValueModel()->setValue(all ? 1.0F : 0.0F);
            drain();
        }

        std::unique_ptr<CMainApp> main;
        // The change requests the screen sends, when a test listens.
        std::unique_ptr<PARI::test::COwner> requests;
    };

    // Checks the built tree without showing the screen: the cards in order, the named views, the
    // status bit of parents and the presence of the guard.
    TEST_F(UIMRXSewingEditScreen, TheScreenHoldsItsDeckViewsAndFlags)
    {
        onUi([this] {
            start();
            EXPECT_EQ(cards("screenDeck")[11], built("screen11"));
            std::vector<UIF::CUIFWidget*> cardsOfDeck;
            for (int c = 0; c < 7; ++c)
                cardsOfDeck.push_back(built(("edit" + std::to_string(c)).c_str()));
            EXPECT_EQ(cards("editDeck"), cardsOfDeck);
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(editDeck()), nullptr);
            // Seven cards numbered 0 to 6 give a span of 6 between the limits.
            EXPECT_FLOAT_EQ(editDeck()->getMax() - editDeck()->getMin(), 6.0F);

            std::vector<UIF::CUIFWidget*> all;
            walk(built("screen11"), all);
            std::map<std::string, int> views;
            for (UIF::CUIFWidget* w : all) {
                if (w->getName() != nullptr && *w->getName() != '\0')
                    ++views[w->getName()];
                // A deck counts as a parent when it has cards, even if none of them hangs below it
                // as a child. The bit has to be set on parents and clear on the rest, so both
                // directions are checked.
                bool parent = w->first() != nullptr;
                if (auto* d = dynamic_cast<UIF::CUIFCardDeck*>(w))
                    parent = d->getCardCount() > 0;
                EXPECT_EQ(w->hasStatus(0x8000), parent) << (w->getName() != nullptr ? w->getName() : "");
            }
            // Each of the seven cards has its own widget with this view name. The counts come out
            // right only because walk also goes into cards that are not shown.
            EXPECT_EQ(views["ModifyView"], 7);
            EXPECT_EQ(views["ModifyPreviewView"], 7);
            EXPECT_EQ(views["CombiActionView"], 42);
            EXPECT_EQ(views["BalanceView"], 1);
            EXPECT_EQ(views["BalanceViewSideWay"], 1);
            EXPECT_EQ(built("edit0Stage")->getStyle(), 0x20A8) << "its own word and the fire-on-press bit";
            auto* list = dynamic_cast<UIF::CUIFList*>(built("edit0List"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getStyle(), 0x4000);
            // The guard only on the enlarged view.
            EXPECT_NE(built("edit0Guard"), nullptr);
            for (const char* other : { "edit1Guard", "edit2Guard", "edit5Guard" })
                EXPECT_EQ(built(other), nullptr) << other;
        });
        // Seven mode switches, their combination-mode buttons and the guard
        // return to the main screen.
        int toMain = 0;
        // Counts the generated bindings by their text: the name must start with "edit" and end
        // with the change to the main screen. Seven mode switches, seven combination buttons and
        // one guard make 15.
        for (const char* late : sewing::kLateBindings)
            if (std::string(late).rfind("edit", 0) == 0 && std::string(late).ends_with(" selects screenDeck+0"))
                ++toMain;
        EXPECT_EQ(toMain, 15);
    }

    TEST_F(UIMRXSewingEditScreen, EveryEntryOpensTheEnlargedViewAtZoom08WithTheOffsetKnobs)
    {
        publishFloats({ 12, 13 });
        onUi([this] {
            start();
            UIF::CUIFValueModel* zoom = UICSew::CUICSewStitchView::getOrCreateView("ModifyView")->getZoom();
            // Set away from 0.8 first, so that the value read after the screen is shown must come
            // from the entry and not from an earlier state.
            zoom->setValue(2.0F);
            showScreen(11);
            EXPECT_FLOAT_EQ(zoom->getValue(), 0.8F);
            EXPECT_EQ(knob(1), (std::vector { SKnobItem { 382, 0, 100 } }));
            EXPECT_EQ(knob(2), (std::vector { SKnobItem { 383, 0, -100 } }));

            // The balance card's items go on top and come off when it goes.
            showCard(1);
            // Goes through the settings card to the balance card. Only the top item of each knob
            // is compared, since the offsets stay below it on the stack.
            showCard(2);
            EXPECT_FLOAT_EQ(editCard(), 2.0F);
            EXPECT_EQ(knob(1).back(), (SKnobItem { 12, 0, 0.01F }));
            EXPECT_EQ(knob(2).back(), (SKnobItem { 13, 0, 0.01F }));

            // Changes the zoom before leaving, so that the second entry has something to reset as
            // well.
            zoom->setValue(3.0F);
            showScreen(0);
            EXPECT_FLOAT_EQ(shownScreen(), 0.0F);
            EXPECT_FLOAT_EQ(editCard(), 0.0F) << "leaving the screen returns the deck to the enlarged view";
            // Only the main screen's own mappings are left.
            for (int k : { 1, 2 })
                for (const SKnobItem& item : knob(k))
                    EXPECT_TRUE(item.parameter != 382 && item.parameter != 383 && item.parameter != 12
                        && item.parameter != 13)
                        << "knob " << k << " keeps " << item.parameter;

            showScreen(11);
            EXPECT_FLOAT_EQ(editCard(), 0.0F);
            EXPECT_FLOAT_EQ(zoom->getValue(), 0.8F);
            // One item again after the second entry: the first visit has left nothing on the stack
            // and the entry has pushed its mapping once.
            EXPECT_EQ(knob(1).size(), 1U);
            showScreen(0);
        });
    }

    // Card shown, with all patterns selected or not and the length type,
    // button touched, card or screen that follows.
    TEST_F(UIMRXSewingEditScreen, TheButtonsChangeCardsAsTheTableSays)
    {
        // One row is a full trip: open the edit screen, go to the card, set the selection, press
        // the button and look at the result. For example, card 0 with all patterns selected leads
        // from edit0Width1 to card 5, without the selection from edit0Width0 to card 3.
        struct SCase {
            int card;
            bool all;
            std::int32_t lengthType;
            const char* button;
            int editCard; // -1: the main screen shows
        };
        // Cards 5 and 6 select all patterns while they show.
        const SCase cases[] = {
            { 0, false, 0, "edit0Settings", 1 },
            { 1, false, 0, "edit1Settings", 0 },
            { 4, false, 0, "edit4Settings", 0 },
            { 0, false, 0, "edit0Width0", 3 },
            { 0, true, 0, "edit0Width1", 5 },
            { 1, false, 0, "edit1Width0", 3 },
            { 2, true, 0, "edit2Width1", 5 },
            { 4, false, 0, "edit4Width0", 3 },
            { 6, true, 0, "edit6Width1", 3 },
            { 3, false, 0, "edit3Width0", 3 },
            { 5, true, 0, "edit5Width1", 5 },
            { 0, false, 0, "edit0Length0", 4 },
            { 0, false, 1, "edit0LengthAlt", 4 },
            { 0, true, 0, "edit0Length1", 6 },
            { 3, true, 0, "edit3Length1", 6 },
            { 5, false, 1, "edit5LengthAlt", 4 },
            { 4, false, 0, "edit4Length0", 4 },
            { 6, true, 0, "edit6Length1", 6 },
            { 1, false, 0, "edit1Balance", 2 },
            { 1, false, 0, "edit1GridClose", 0 },
            { 2, false, 0, "edit2Close", 0 },
            { 6, true, 0, "edit6Close", 0 },
            { 2, false, 0, "edit2Back", 1 },
            { 3, false, 0, "edit3Back", 1 },
            { 6, true, 0, "edit6Back", 1 },
            { 0, false, 0, "edit0Mode", -1 },
            { 3, false, 0, "edit3Mode", -1 },
            { 0, false, 0, "edit0Combi", -1 },
            { 6, true, 0, "edit6Combi", -1 },
            { 1, false, 0, "edit1Combi", -1 },
        };
        publishMachineState();
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            // Published from the test's thread before the UI block, so the length deck already
            // shows the button that the row presses.
            publishLengthType(c.lengthType);
            onUi([this, &c] {
                showScreen(11);
                showCard(c.card);
                // Comes after showCard because cards 5 and 6 select all patterns as they appear.
                // Set earlier, a row such as card 5 with all false would lose its setting.
                selectAll(c.all);
                // Makes sure that the new selection did not itself move the deck. A failed ASSERT
                // leaves only this lambda, so the loop carries on with the next row.
                ASSERT_FLOAT_EQ(editCard(), static_cast<float>(c.card)) << c.button;
                click(c.button);
                tick(12);
                // A value of -1 means that the button leaves the edit screen, so the screen is
                // checked in place of the card.
                if (c.editCard < 0) {
                    EXPECT_FLOAT_EQ(shownScreen(), 0.0F) << c.button;
                } else {
                    EXPECT_FLOAT_EQ(shownScreen(), 11.0F) << c.button;
                    EXPECT_FLOAT_EQ(editCard(), static_cast<float>(c.editCard)) << c.button;
                }
                // Goes back to the main screen so that the next row enters afresh on card 0.
                showScreen(0);
            });
        }
    }

    // Enters in combination mode and switches it off while card 1 is up. Only the step back to
    // card 0 makes the guard visible, and it then acts without a touch.
    TEST_F(UIMRXSewingEditScreen, TheSingleModeGuardLeavesTheScreenFromTheEnlargedViewOnly)
    {
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
        onUi([this] {
            start();
            showScreen(11);
            showCard(1);
        });
        // Published between the two UI blocks, so the mode changes while the screen stands open.
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 0, 0, 1));
        onUi([this] {
            tick();
            EXPECT_FLOAT_EQ(shownScreen(), 11.0F) << "no guard on the stitch-settings card";
            showCard(0);
            EXPECT_FLOAT_EQ(shownScreen(), 0.0F) << "the guard shows and clicks itself";
        });
    }

    // A press sets the new card, but the deck holds it back until the panel has slid out. After
    // one tick card 1 still shows, and after ten in all card 0 does.
    TEST_F(UIMRXSewingEditScreen, ACardChangeWaitsForTheSlideOutOfTheLastShownPanel)
    {
        publishMachineState();
        onUi([this] {
            start();
            showScreen(11);
            showCard(1);
            click("edit1Settings");
            tick();
            EXPECT_FLOAT_EQ(editCard(), 1.0F) << "the side panel slides out first";
            tick(9);
            EXPECT_FLOAT_EQ(editCard(), 0.0F);

            // The balance card's panel registered last; hidden, it ends at once.
            showCard(2);
            // Back on card 0 the balance panel is hidden, so there is nothing to slide out and the
            // press takes effect within a single tick.
            showCard(0);
            click("edit0Width0");
            tick();
            EXPECT_FLOAT_EQ(editCard(), 3.0F);
            showScreen(0);
        });
    }

    TEST_F(UIMRXSewingEditScreen, SizePagesFollowTheAllPatternsSelection)
    {
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
        // The value 0.5 makes the scaled labels easy to check: 0.5 x 9 reads "4.5" and 0.5 x 6
        // reads "3.00".
        publishFloats({ 3, 4, 215, 216 }, 0.5F);
        onUi([this] {
            start();
            EXPECT_STREQ(text("edit5CombiWidthDialLabel"), "4.5");
            EXPECT_STREQ(text("edit6CombiLengthDialLabel"), "3.00");
            showScreen(11);
            UIF::CUIFValueModel* all = deck("edit5SizeDeck")->getValueModel();
            showCard(5);
            EXPECT_FLOAT_EQ(all->getValue(), 1.0F);
            EXPECT_EQ(deck("edit5SizeDeck")->getCurrentIndex(), 1) << "the combination's width";
            // With all patterns selected knob 1 turns the combination's width, parameter 3. Once a
            // pattern is deselected the same knob turns parameter 215, so the mapping has to
            // change while the page stays up.
            EXPECT_EQ(knob(1).back(), (SKnobItem { 3, 380, 0 }));
            all->setValue(0.0F);
            drain();
            EXPECT_EQ(deck("edit5SizeDeck")->getCurrentIndex(), 0) << "a pattern deselected: its own width";
            EXPECT_EQ(knob(1).back(), (SKnobItem { 215, 380, 0 }));
            showCard(6);
            EXPECT_EQ(knob(2).back(), (SKnobItem { 4, 380, 0 }));
            showCard(0);
            EXPECT_FLOAT_EQ(all->getValue(), 0.0F) << "leaving the page deselects the patterns";
            // Back on card 0 the size mappings are gone and the offset items lie alone on both
            // knobs.
            EXPECT_EQ(knob(1).size(), 1U);
            EXPECT_EQ(knob(2).size(), 1U);
            showScreen(0);
        });
    }

    TEST_F(UIMRXSewingEditScreen, TheAllPatternsPageSelectsAllWhileShownAndItsGuardReturnsToTheGrid)
    {
        publishMachineState();
        onUi([this] {
            start();
            showScreen(11);
            showCard(1);
            // The dialog inside card 1 is a deck of its own. Counted from its minimum, 0 is the
            // grid, 1 the move page and 3 the page for all patterns.
            UIF::CUIFValueModel* dialog = deck("edit1Dialog")->getValueModel();
            UIF::CUIFValueModel* all = deck("edit1AllGuard")->getValueModel();
            click("edit1CombiFunctions");
            tick(12);
            EXPECT_FLOAT_EQ(dialog->getValue() - dialog->getMin(), 3.0F);
            EXPECT_FLOAT_EQ(all->getValue(), 1.0F);
            EXPECT_EQ(deck("edit1WidthDeck")->getCurrentIndex(), 1) << "the indicators show the combination";
            EXPECT_EQ(deck("edit1AllDelete")->getCurrentIndex(), 1) << "delete is delete-all";

            // Leaving by the back button deselects again.
            click("edit1AllFunctionsBack");
            tick(12);
            EXPECT_FLOAT_EQ(dialog->getValue() - dialog->getMin(), 0.0F);
            EXPECT_FLOAT_EQ(all->getValue(), 0.0F);

            // A pattern deselected while the page is up: the guard shows,
            // clicks itself and the grid comes back.
            click("edit1CombiFunctions");
            tick(12);
            // Clearing the selection behind the page's back stands for a pattern picked on the
            // stage. No button is pressed, so the return to the grid is the guard's work.
            all->setValue(0.0F);
            tick(12);
            EXPECT_FLOAT_EQ(dialog->getValue() - dialog->getMin(), 0.0F);

            // The dialog opens on its grid at every show.
            click("edit1Move");
            tick(12);
            EXPECT_FLOAT_EQ(dialog->getValue() - dialog->getMin(), 1.0F);
            // Leaving card 1 with the move page open and coming back checks that the dialog does
            // not keep its last page.
            showCard(0);
            showCard(1);
            EXPECT_FLOAT_EQ(dialog->getValue() - dialog->getMin(), 0.0F);
            showScreen(0);
        });
    }

    // A parameter published, the card a deck of the screen shows.
    TEST_F(UIMRXSewingEditScreen, DecksOfTheScreenFollowTheirParameters)
    {
        // The limits are part of a row because some decks follow the maximum: parameter 562 with a
        // maximum of 1 means two siblings, with 2 it means three.
        struct SCase {
            const char* what;
            std::int32_t parameter, value, min, max;
            const char* deck;
            std::int32_t card;
        };
        // The rows run in order on one screen and keep the parameters set before them. Parameter
        // 120 must be back at 0 before the last row, or combination mode alone would not be what
        // shows the sideways view.
        const SCase cases[] = {
            { "length type 1: the alternative indicator", 555, 1, 0, 1, "edit0LengthDeckType", 1 },
            { "length type 0: the stitch-length indicator", 555, 0, 0, 1, "edit0LengthDeckType", 0 },
            { "multi-pattern move on: the disabled faces", 385, 1, 0, 1, "edit1Functions", 1 },
            { "multi-pattern move off: the functions", 385, 0, 0, 1, "edit1Functions", 0 },
            { "two siblings", 562, 1, 0, 1, "edit1SiblingDeck", 0 },
            { "the second of two", 562, 1, 0, 1, "edit1SiblingDeckTwo", 1 },
            { "three siblings", 562, 2, 0, 2, "edit1SiblingDeck", 1 },
            { "the third of three", 562, 2, 0, 2, "edit1SiblingDeckThree", 2 },
            { "sideways motion: the sideways view", 120, 1, 0, 1, "edit2ViewDeck", 1 },
            { "no sideways motion", 120, 0, 0, 1, "edit2ViewDeck", 0 },
            { "combination mode: the sideways view", 81, 1, 0, 1, "edit2ViewDeck", 1 },
        };
        // Present before the screen is built, as on the machine.
        for (std::int32_t id : { 81, 120, 385, 555, 562 })
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(id), 0, 0, 1));
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            publish(
                PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(c.parameter), c.value, c.min, c.max));
            onUi([this, &c] { EXPECT_EQ(deck(c.deck)->getCurrentIndex(), c.card) << c.what; });
        }
        // No selection possible: the balance deck's empty card, which shows
        // nothing; any other type: the balance background.
        onUi([this] {
            UIF::CUIFValueModel* type = window->getSelectionTypeModel();
            // The value is read back before the deck is checked, so a model that refused the value
            // would not be mistaken for a wrong deck.
            type->setValue(6);
            ASSERT_FLOAT_EQ(type->getValue(), 6.0F);
            EXPECT_NE(deck("edit2BalanceDeck")->getCurrentIndex(), 1);
            type->setValue(1);
            ASSERT_FLOAT_EQ(type->getValue(), 1.0F);
            EXPECT_EQ(deck("edit2BalanceDeck")->getCurrentIndex(), 1);
        });
    }

    TEST_F(UIMRXSewingEditScreen, ButtonsOfTheStageAndTheGrid)
    {
        publishFloats({ 213, 334, 338, 382, 383 });
        for (std::int32_t id : { 22, 385, 562 })
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(id), 0, 0, 1));
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(325), 1, 0, 1));
        std::unique_ptr<UICUtil::CUIFavoriteFunction> favourites;
        onUi([this, &favourites] {
            // Has to exist before the screen starts, since the skip button registers itself with
            // it when its card is shown.
            favourites = std::make_unique<UICUtil::CUIFavoriteFunction>();
            start();
            showScreen(11);
            // The overlay lies on the stage: the button at 643, 113 of the screen.
            EXPECT_EQ(built("edit0Stage")->outerRect(), PegRect(140, 0, 712, 479));
            EXPECT_EQ(built("edit0Settings")->outerRect().left, 643);
            EXPECT_EQ(built("edit0Settings")->outerRect().top, 113);
            EXPECT_FALSE(built("edit0Settings")->getPresentationModel()->isSelected()) << "nothing changed";

            // The zoom pair clamps at the zoom model's limits.
            UIF::CUIFValueModel* zoom = UICSew::CUICSewStitchView::getOrCreateView("ModifyView")->getZoom();
            // The entry has set the zoom to 0.8, so the presses bring it down by 0.7 and it then
            // rests at 0.1. The way up takes more presses, as the range above is wider.
            for (int i = 0; i < 20; ++i)
                click("edit0ZoomOut");
            EXPECT_NEAR(zoom->getValue(), 0.1F, 1e-4F);
            for (int i = 0; i < 120; ++i)
                click("edit0ZoomIn");
            EXPECT_NEAR(zoom->getValue(), zoom->getMax(), 1e-4F);

            // The grid: the skip-stitches button is favourite function 1
            // while shown; with the upper feed on no rotation.
            showCard(1);
            // The entry is found by its widget. It is there only while card 1 is shown, which the
            // lookup after the return to card 0 confirms.
            const UICUtil::CUIFavoriteFunction::CEntry* entry = favourites->find(built("edit1Skip"));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->mKind, 1U);
            // Parameter 325 is still 1 here. Once 0 is published the rotation button is enabled,
            // with no need to show the card again.
            EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(built("edit1Rotation"))->isEnabled());
            EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(built("edit1AllRotation"))->isEnabled());
            showCard(0);
            EXPECT_EQ(favourites->find(built("edit1Skip")), nullptr);
            showScreen(0);
        });
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(325), 0, 0, 1));
        onUi([this, &favourites] {
            EXPECT_TRUE(dynamic_cast<UIF::CUIFClickable*>(built("edit1Rotation"))->isEnabled());
            // The screen goes before the favourites object, so its widgets can still reach it
            // while they are taken down.
            sewing->deinit();
            favourites.reset();
        });
    }

    // The size pages register their slide-out with the main screen's
    // right-hand deck: a later change of that deck, on this screen or the
    // main one, moves no widget of this screen and applies within a tick.
    TEST_F(UIMRXSewingEditScreen, TheRightHandDeckChangesAtOnceAfterASizePage)
    {
        publishFloats({ 215 }, 1.0F);
        onUi([this] {
            start();
            showScreen(11);
            showCard(3);
            showCard(0);
            UIF::CUIFValueModel* right = deck("rightDeck")->getValueModel();
            // Taken while the page is hidden. If a slide of this screen ran along with the other
            // deck, the rectangle would differ afterwards.
            const PegRect page = built("edit3Page")->outerRect();
            right->setValue(right->getMin() + 1);
            tick();
            EXPECT_FLOAT_EQ(right->getValue() - right->getMin(), 1.0F);
            EXPECT_EQ(built("edit3Page")->outerRect(), page);
            // Back on the main screen the stitch-settings dialog's own slide
            // runs first, and nothing of this screen.
            showScreen(0);
            right->setValue(right->getMin());
            ticks(12);
            EXPECT_FLOAT_EQ(right->getValue() - right->getMin(), 0.0F);
            EXPECT_EQ(built("edit3Page")->outerRect(), page);
        });
    }

    // Faces of a fixture archive for the screen's backgrounds.
    class UIMRXSewingEditFrames : public UIMRXSewingEditScreen {
    protected:
        // Each colour matches the last three numbers of a face in the archive, highest byte first:
        // 160 is A0, so 0, 0, 160 becomes 0x0000A0 and 160, 0, 160 becomes 0xA000A0. One colour
        // per face tells a test which background it has hit.
        static constexpr std::uint32_t kEmboss = 0x0000A0u;
        static constexpr std::uint32_t kColumn = 0x00A000u;
        static constexpr std::uint32_t kSidePanel = 0xA000A0u;
        static constexpr std::uint32_t kBalance = 0xA0A000u;
        void SetUp() override
        {
            // The archive stands before the base fixture and the factory comes after it on the UI
            // thread, so the factory finds the faces when it is initialized and is ready when
            // start() builds the screen.
            faces = std::make_unique<UICI::test::CFaceArchive>(
                std::initializer_list<UICI::test::CFaceArchive::SFace> { { "MODIFYPREVIEWEMBOSS", 126, 480, 0, 0, 160 },
                    { "BUTTONSAAACTIONWINDOWBACKGROUND", 70, 480, 0, 160, 0 },
                    { "PANELIDIALOGSMALLALTERNATE", 290, 480, 160, 0, 160 },
                    { "BALANCEBACKGROUND", 280, 220, 160, 160, 0 } });
            UIMRXSewingEditScreen::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                // Takes the window down here, ahead of the base fixture, because the factory must
                // go in between. The archive is freed last of all.
                if (window != nullptr && window->getRoot() != nullptr)
                    sewing->deinit();
                drain();
                factory.reset();
            });
            UIMRXSewingEditScreen::TearDown();
            faces.reset();
        }
        void frame(const char* reference)
        {
            // Paints afresh and compares the whole screen, with 799 and 479 as the last column and
            // row.
            paint();
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), reference, ZEL_UIMRX_REFERENCE_DIR));
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXSewingEditFrames, TheCardsShowTheirBackgroundsWhereTheyStand)
    {
        onUi([this] {
            start();
            showScreen(11);
            paint();
            // The samples lie a little inside the stated edges, so that a pixel of border does not
            // matter. The column from 720 to 790, for one, is searched from 722 over a width of
            // 66.
            EXPECT_TRUE(anyIn(12, 2, 4, 470, kEmboss)) << "the preview strip at the left edge";
            EXPECT_TRUE(anyIn(722, 2, 66, 6, kColumn)) << "the pattern column at 720 ... 790";
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kSidePanel));
            frame("sewing_edit_enlarged");

            showCard(1);
            paint();
            // The panel is 290 wide and ends at the right edge of 800, so it starts at 510 and the
            // sample lies two pixels in.
            EXPECT_EQ(pixel(512, 240), kSidePanel) << "the side panel at 510 ... 800";
            EXPECT_EQ(pixel(797, 470), kSidePanel);
            EXPECT_TRUE(anyIn(522, 2, 66, 6, kColumn)) << "its pattern column";
            frame("sewing_edit_settings");

            showCard(2);
            paint();
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kSidePanel)) << "the side panel has slid out";
            EXPECT_EQ(pixel(484, 82), kBalance) << "the balance background at 482, 80";
            // The background is 280 by 220 and starts at 482, 80, so it ends before 762, 300. This
            // sample lies just inside the far corner, the one above just inside the near one.
            EXPECT_EQ(pixel(759, 297), kBalance);
            frame("sewing_edit_balance");

            showCard(5);
            paint();
            EXPECT_EQ(pixel(377, 5), kColumn) << "the size card's pattern column at 375";
            frame("sewing_edit_all_widths");
            showScreen(0);
        });
    }

    // The sewing control with its combination preview: the screen binds the
    // preview's own models; an empty combination fails nothing.
    class UIMRXSewingEditPreview : public UIMRXSewingEditScreen {
    protected:
        void SetUp() override
        {
            // The factory has to be set before the sewing control is created. It is cleared only
            // after the base fixture is down, as the parts belong to this object.
            UICSew::CUICSewControl::setPartsFactory(&parts);
            UIMRXSewingEditScreen::SetUp();
        }
        void TearDown() override
        {
            UIMRXSewingEditScreen::TearDown();
            UICSew::CUICSewControl::setPartsFactory(nullptr);
        }
        UICSew::test::CCombinationPreviewParts parts;
    };

    TEST_F(UIMRXSewingEditPreview, TheScreenStandsOnThePreviewsModels)
    {
        publishMachineState();
        onUi([this] {
            start();
            UICSew::CUICSewStitchSnapshotCombination* preview = parts.preview;
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(built("edit0Stage")->getPresentationModel(), preview);
            EXPECT_EQ(deck("edit0WidthDeck")->getValueModel(), preview->getAllPatternsSelectedModel());
            EXPECT_EQ(dynamic_cast<UIF::CUIFValueButton*>(built("edit0Up"))->getValueModel(),
                preview->getPatternPositionModel());
            EXPECT_EQ(built("edit2View1")->getPresentationModel(), preview->getSelectedPatternModel());

            showScreen(11);
            // Walks through the cards with an empty combination and paints at the end. The only
            // demand is that nothing fails on the way.
            for (int c : { 0, 1, 2, 3, 5, 0 })
                showCard(c);
            paint();
            // Its action while card 1 is not up (no touch reaches it then).
            clickDirect("edit1CombiFunctions");
            EXPECT_FLOAT_EQ(preview->getAllPatternsSelectedModel()->getValue(), 0.0F) << "not on card 1";
            showCard(1);
            click("edit1CombiFunctions");
            tick(12);
            EXPECT_FLOAT_EQ(preview->getAllPatternsSelectedModel()->getValue(), 1.0F);
            showScreen(0);
            // Leaving the whole screen, and not only the page, has to clear the selection too.
            EXPECT_FLOAT_EQ(preview->getAllPatternsSelectedModel()->getValue(), 0.0F);
        });
    }

    // What the buttons ask of the machine's parameters.
    TEST_F(UIMRXSewingEditScreen, ButtonsAskForTheirParameterChanges)
    {
        // One row is a button, the card it stands on, and the parameter and value that the peer
        // should be asked for.
        struct SCase {
            const char* button;
            int card;
            std::int32_t parameter;
            double value;
        };
        // The balance values start at 0.25 with a default of 0. A press on the dial asks for 0,
        // and the plus button adds one step of 0.01 and asks for 0.26.
        const SCase cases[] = {
            { "edit0Combi", 0, 81, 0 }, // out of combination mode
            { "edit2X", 2, 12, 0 }, // a dial press: the default
            { "edit2YPlus", 2, 13, 0.26 },
            { "edit5CombiWidthSame", 5, 583, 1 },
            { "edit6CombiLengthSame", 6, 584, 1 },
        };
        // The listener lives on the peer's thread and is in place before anything is published or
        // pressed, so no request can slip past it.
        runOn(peer, [this] {
            requests = std::make_unique<PARI::test::COwner>();
            for (std::int32_t id : { 12, 13, 81, 583, 584 })
                requests->listenToParameter(id, true);
        });
        publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(81), 1, 0, 1));
        for (std::int32_t id : { 583, 584 })
            publish(PARI::test::CParameterMessagesTest::intParameter(PARI::PARAM_ID(id), 0, 0, 1));
        for (std::int32_t id : { 12, 13 }) {
            PARI::CParameterPtr balance(new PARI::CParameter(
                PARI::PARAM_ID(id), new PARI::CVariant(0.0F), new PARI::CVariant(-1.0F), new PARI::CVariant(1.0F)));
            // The user value differs from the default of 0, so a request for 0 can only come from
            // the reset and not from an unchanged value.
            balance->setUserValue(new PARI::CVariant(0.25F));
            publish(balance);
        }
        onUi([this] { start(); });
        for (const SCase& c : cases) {
            onUi([this, &c] {
                showScreen(11);
                showCard(c.card);
                click(c.button);
            });
            // Waits outside the UI block, so that both threads are free to pass the request on
            // before it is read.
            oxf::test::settle();
            const std::vector<PARI::test::CSeen> seen = requests->take();
            // This ASSERT stands in the test's own body, so a button that asks for nothing ends
            // the test here, before front() is called on an empty list.
            ASSERT_FALSE(seen.empty()) << c.button;
            EXPECT_EQ(seen.front().id, c.parameter) << c.button;
            // The value arrives as text and is compared with a tolerance, since 0.25 plus 0.01 is
            // not exact in floating point.
            EXPECT_NEAR(std::stod(seen.front().value), c.value, 1e-5) << c.button;
            onUi([this] { showScreen(0); });
        }
    }

} // namespace
} // namespace UIMRX
