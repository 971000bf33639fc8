// The embroidery window's skeleton as its builder makes it over a binder
// that hands plain value models: the decks, their models, ranges and modes,
// the cards with their looks, and what the decks show as their models move.
#include "ui/uimrx/uimrxscreens_gen.h"

#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "platform/testing/Screenshot.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cscreentablefixture.h"
#include "ui/testing/widgetpools.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifbitmapdescriptor.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/uimrx/uimrxlooks_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using EBinding = embroidery::EBinding;

    // Each test starts from a freshly built tree: SetUp hands the builder and three plain-coloured
    // bitmaps to the table fixture. After that the tests reach widgets by table name and models by
    // binding, both through the binder, so no real control has to run behind them.
    class UIMRXEmbroideryTree : public test::CScreenTableFixture {
    protected:
        // These three repeat the colours given to the bitmaps in SetUp, packed as red, green,
        // blue: 0x3C, 0x8C, 0x3C becomes 0x3C8C3C. They have to change together, and they have to
        // stay distinct, since a single pixel is how the drawing test tells which bitmap lies
        // there.
        static constexpr std::uint32_t kBackground = 0x3C8C3C;
        static constexpr std::uint32_t kAdvice = 0x8C3C3C;
        static constexpr std::uint32_t kMatrix = 0x3C3C8C;
        void SetUp() override
        {
            setUpTree({ { "SWGBACKGROUND", 800, 480, 0x3C, 0x8C, 0x3C },
                          { "PANELMAINMENUSOLVARONORMAL", 800, 480, 0x8C, 0x3C, 0x3C },
                          { "PANELMAINMENUSOLVAROMATRIX", 600, 300, 0x3C, 0x3C, 0x8C } },
                buildEmbroidery);
        }
        UIF::CUIFWidget* w(const char* name) const { return binder[name]; }
        // The cast yields null both for a name that is not in the table and for a widget that is
        // no card deck, so one check of the result covers both.
        UIF::CUIFCardDeck* deck(const char* name) const { return dynamic_cast<UIF::CUIFCardDeck*>(w(name)); }
        UIF::CUIFDefaultValueModel* model(EBinding binding) { return binder.model(binding); }
        // The table name of the card a deck shows, "none" without one.
        std::string shown(const char* name) const
        {
            // A name that is no deck and a deck without a current card give the same answer. A
            // test that expects "none" therefore proves something only where the deck itself is
            // known to exist, as the view deck test makes sure first.
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "none";
            // The index maps names to widgets, so finding the name of a card means walking it and
            // comparing pointers. "unnamed" is left for a current card whose widget has no entry,
            // which keeps it apart from a deck showing nothing.
            for (const auto& [key, widget] : binder.index)
                if (widget == d->getCurrentCard()->getWidget())
                    return key;
            return "unnamed";
        }
        void tick()
        {
            // One timer step and then whatever it queued, so the caller sees the state after the
            // tick's messages have been handled.
            queue->timerTick();
            drain();
        }
    };

    // Whether a widget carries a look: the same states, border styles,
    // colours and bitmap providers as a panel given that look.
    ::testing::AssertionResult hasLook(UIF::CUIFWidget* widget, std::int32_t look, const char* lookName)
    {
        // The expected aspects are not written down here: applyLook puts the look on a throwaway
        // panel and the widget is compared with that. A changed look definition thus moves both
        // sides, and the check is about which look was assigned, not about what the look contains.
        UIF::CUIFPanel reference(0, 0, 10, 10);
        applyLook(&reference, look);
        for (std::int32_t state = 0; state <= 9; ++state) {
            UIF::CUIFVisualAspect* a = widget->findVisualAspect(state);
            UIF::CUIFVisualAspect* b = reference.findVisualAspect(state);
            // An aspect that exists on one side only is a difference in itself, and it has to be
            // ruled out before the pointers are used. When both are missing the state is simply
            // skipped, so past that point both pointers are valid.
            if ((a == nullptr) != (b == nullptr))
                return ::testing::AssertionFailure() << "state " << state << " of " << lookName;
            if (a == nullptr)
                continue;
            // A missing descriptor counts as a null provider, so two widgets without a bitmap
            // compare equal. Bitmaps are matched by provider, not by descriptor, because the
            // widget and the reference panel may hold separate descriptors of the same picture.
            auto provider = [](UIF::CUIFBitmapDescriptor* d) { return d != nullptr ? d->getProvider() : nullptr; };
            // The fill colour takes part only through hasRGB() and the second text only through
            // being there or not. Looks that differ in nothing but a shade or a text attribute
            // compare equal here; the pixel and reference image checks cover what is drawn.
            if (a->getBorderStyle() != b->getBorderStyle()
                || a->getFillColor().hasRGB() != b->getFillColor().hasRGB()
                || provider(a->findBackgroundBitmap()) != provider(b->findBackgroundBitmap())
                || provider(a->findIconBitmap()) != provider(b->findIconBitmap())
                || (a->findSecondTextDescriptor() == nullptr) != (b->findSecondTextDescriptor() == nullptr))
                return ::testing::AssertionFailure() << "state " << state << " differs from " << lookName;
        }
        return ::testing::AssertionSuccess();
    }
// The look is also turned into text, so a failure prints the constant's name. That needs the
// constant itself as the argument; given a variable it would print the variable's name, which is
// why the tables below carry the name beside the value and call hasLook directly.
#define EXPECT_LOOK(widget, look) EXPECT_TRUE(hasLook(widget, look, #look))

    TEST_F(UIMRXEmbroideryTree, TheSkeletonHoldsItsDecksCardsAndLooks)
    {
        // A failing ASSERT returns from the function it stands in, here the lambda, not the test
        // body. With the whole test inside one lambda the effect is the same; code placed after an
        // onUi call would still run.
        onUi([&] {
            ASSERT_EQ(tree, w("root"));
            EXPECT_EQ(tree->getWidth(), 800);
            EXPECT_EQ(tree->getHeight(), 480);
            EXPECT_LOOK(tree, styleFrame1);
            // The size is asserted rather than expected because the entries are indexed right
            // after it. The order is checked as well: the disabled placeholder comes first, the
            // colour navigator second.
            ASSERT_EQ(binder.shared.size(), 2u);
            EXPECT_EQ(binder.shared[0].first, embroidery::eDisabledPlaceholder);
            EXPECT_FALSE(binder.shared[0].second->isEnabled());
            EXPECT_EQ(binder.shared[1].first, embroidery::eColourNavigator);
            EXPECT_TRUE(binder.shared[1].second->isEnabled());
            EXPECT_EQ(tree->first(), w("mainDeck"));
            EXPECT_EQ(tree->first()->next(), nullptr) << "the main deck is the root's only child";

            // One row per deck whose skeleton is checked in full. The range is the distance from
            // the model's minimum to its maximum, so it is one less than the number of cards:
            // twelve result cards go with a range of 11, eight side-panel cards with 7.
            struct SDeck {
                const char* name;
                int binding; // -1: a model of its own
                // The selection mode decides how a value becomes a card. In the tests that move
                // the models, mode 0 takes the card by its place in the deck, mode 1 by its tag,
                // and the mode 2 deck shows its first card at 214 and its second at other values
                // tried.
                std::int32_t mode;
                float range;
                std::vector<const char*> cards;
            };
            const SDeck decks[] = {
                { "mainDeck", embroidery::eSetupActive, 0, 1, { "mainCard", "blankCard" } },
                { "modeDeck", embroidery::eSubMode, 2, 1, { "adviceCard", "embroideryCard" } },
                { "adviceViewDeck", embroidery::eAdviceView, 0, 2, { "techniqueCard", "fabricCard", "adviceResultCard" } },
                { "adviceResultDeck", -1, 0, 11,
                    { "summaryCard", "detail1Card", "detail2Card", "detail3Card", "detail4Card", "detail5Card",
                        "detail6Card", "detail7Card", "detail8Card", "detail9Card", "detail10Card",
                        "detail11Card" } },
                { "tutorialDeck", embroidery::eTutorialActive, 0, 1, { "normalCard", "tutorialCard" } },
                { "tutorialPageDeck", -1, 0, 1, { "hourglassPage", "helpPage" } },
                { "sidePanelDeck", -1, 0, 7,
                    { "viewCard", "sidePanel1", "sidePanel2", "sidePanel3", "sidePanel4", "sidePanel5", "sidePanel6",
                        "sidePanel7" } },
            };
            for (const SDeck& d : decks) {
                SCOPED_TRACE(d.name);
                UIF::CUIFCardDeck* deckWidget = deck(d.name);
                ASSERT_NE(deckWidget, nullptr);
                UIF::CUIFValueModel* m = deckWidget->getValueModel();
                // A bound deck must hold the very model the binder handed out, compared by
                // pointer, since a copy with equal values would not follow the control. For a deck
                // with a model of its own there is nothing to compare with, so only its presence
                // is checked.
                if (d.binding >= 0)
                    EXPECT_EQ(m, model(static_cast<EBinding>(d.binding)));
                else
                    EXPECT_NE(m, nullptr);
                EXPECT_EQ(deckWidget->getSelectionMode(), d.mode);
                // The maximum is checked relative to the minimum, so this does not fix where a
                // model starts. Code that selects a card by its place has to add the minimum for
                // the same reason.
                EXPECT_EQ(m->getMax(), m->getMin() + d.range);
                EXPECT_TRUE(deckWidget->hasStatus(0x8000));
                // The count must match before the loop indexes the deck. Together with the pointer
                // comparison in the loop this pins both the set of cards and their order, which
                // matters because the position is what a value selects in the decks of mode 0.
                ASSERT_EQ(deckWidget->getCardCount(), d.cards.size());
                for (std::size_t i = 0; i < d.cards.size(); ++i) {
                    EXPECT_EQ(deckWidget->getCard(i)->getWidget(), w(d.cards[i])) << d.cards[i];
                    EXPECT_TRUE(w(d.cards[i])->hasStatus(0x8000)) << d.cards[i];
                }
            }
            // The side-panel deck does not sit on a plain model but on the fader's, which wraps an
            // inner one. The exit value 0 selects the first card, the view card, so leaving a
            // panel runs through the fader, and tests have to let some ticks pass after a close.
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(deck("sidePanelDeck")->getValueModel());
            ASSERT_NE(fader, nullptr);
            EXPECT_NE(fader->getInner(), nullptr);
            EXPECT_EQ(fader->getExitValue(), 0.0F);

            EXPECT_EQ(w("mainCard")->getPresentationModel(), binder.presentation(embroidery::eBackground));
            EXPECT_LOOK(w("mainCard"), styleEby429);
            EXPECT_LOOK(w("blankCard"), styleFrame1);
            EXPECT_LOOK(w("modeDeck"), styleFrame2TextBlackCentred);
            EXPECT_LOOK(w("adviceViewDeck"), styleFrame2TextBlackCentred);
            EXPECT_LOOK(w("adviceResultDeck"), styleFrame1);
            EXPECT_LOOK(w("tutorialPageDeck"), styleFrame1);
            EXPECT_LOOK(w("viewDeck"), styleFrame1);
            // The name of the look is stored beside its value because the loop passes a runtime
            // value, from which no macro could recover the constant's name for the failure text.
            struct SCard {
                const char* name;
                std::int32_t look;
                const char* lookName;
                float tag;
            };
            // Of the eleven detail cards only the first and the last are compared for look and tag
            // here; that all of them exist, in order, is covered by the deck table above. A tag of
            // 214 is also the sub mode value at which the mode deck shows its advice card.
            const SCard cards[] = {
                { "adviceCard", styleFrame2, "styleFrame2", 214 },
                { "embroideryCard", styleFrame2, "styleFrame2", 214 },
                { "techniqueCard", styleEby431, "styleEby431", 214 },
                { "fabricCard", styleEby431, "styleEby431", 214 },
                { "adviceResultCard", styleEby430, "styleEby430", 0 },
                { "summaryCard", styleEby431, "styleEby431", 214 },
                { "detail1Card", styleEby435, "styleEby435", 0 },
                { "detail11Card", styleEby435, "styleEby435", 0 },
                { "hourglassPage", styleEby053, "styleEby053", 0 },
                { "helpPage", styleEby006, "styleEby006", 0 },
            };
            for (const SCard& c : cards) {
                EXPECT_TRUE(hasLook(w(c.name), c.look, c.lookName)) << c.name;
                EXPECT_EQ(w(c.name)->getTag(), c.tag) << c.name;
            }
            for (const char* name : { "normalCard", "tutorialCard", "viewCard", "sidePanel1", "sidePanel2",
                     "sidePanel3", "sidePanel4", "sidePanel5", "sidePanel6", "sidePanel7" }) {
                // The name is looked up once and asserted, because each of the following checks
                // goes through the pointer and a missing card would otherwise end the whole run
                // instead of this test.
                UIF::CUIFWidget* card = w(name);
                ASSERT_NE(card, nullptr) << name;
                EXPECT_EQ(card->getPosition().x, 0) << name;
                EXPECT_EQ(card->getPosition().y, 0) << name;
                EXPECT_EQ(card->getWidth(), 800) << name;
                EXPECT_EQ(card->getHeight(), 480) << name;
                EXPECT_TRUE(hasLook(card, styleFrame1, "styleFrame1")) << name;
                EXPECT_TRUE(card->hasStatus(0x8000)) << name;
            }
            // No look on the main, tutorial and side-panel decks.
            for (const char* name : { "mainDeck", "tutorialDeck", "sidePanelDeck" })
                EXPECT_EQ(w(name)->findVisualAspect(0), nullptr) << name;
            // Containers carry the bit; the view cards without it are the
            // view deck's own check, the hoop-name decks and the rotate page
            // clear it again and the status bar's level cards are the bar's
            // own (on view 26 too).
            for (const auto& [name, widget] : binder.index) {
                // Only widgets with children are containers, hence the test of first(). Calling
                // rfind with position 0 asks whether the name begins with "view", so viewDeck and
                // viewCard are passed over too; both have their bit checked by name elsewhere in
                // these tests.
                if (widget->first() != nullptr && name.rfind("view", 0) != 0
                    && name.find("HoopDeck") == std::string::npos && name.find("BarLevel") == std::string::npos
                    && name != "toolRotateCard") {
                    EXPECT_TRUE(widget->hasStatus(0x8000)) << name;
                }
            }
        });
    }

    // The view deck selects by tag, so a card's place in the deck and its view number are
    // independent: view00Card stands second and is still shown for 0. The place matters only where
    // two cards share a tag, as view04Card and view04bCard do with 4.
    TEST_F(UIMRXEmbroideryTree, TheViewDeckHoldsItsCardsInOrderAndShowsTheFirstOfTheViewsTag)
    {
        // One row per card in deck order. The last field says whether the card carries the
        // container bit; five of the cards, those of views 11, 18, 19, 22 and 28, do not.
        struct SView {
            const char* name;
            float tag;
            std::int32_t look;
            const char* lookName;
            bool container;
        };
// The macro writes the look once and derives its printed name from it, so the two can't drift
// apart. It is undefined again after the table to keep so short a name from leaking into the rest
// of the file.
#define VIEW(name, tag, look, container) { name, tag, look, #look, container }
        // The 34 rows cover the numbers 0 to 34 without 17 and 29, which makes 33, and number 4
        // twice. A new view needs its row at the place where the builder adds the card, since row
        // and card are compared by index.
        const SView views[] = {
            VIEW("view04Card", 4, styleEby037, true), VIEW("view00Card", 0, styleEby038, true),
            VIEW("view08Card", 8, styleEby039, true), VIEW("view09Card", 9, styleFrame1, true),
            VIEW("view10Card", 10, styleFrame1, true), VIEW("view11Card", 11, styleEby040, false),
            VIEW("view14Card", 14, styleEby041, true), VIEW("view15Card", 15, styleFrame1, true),
            VIEW("view01Card", 1, styleEby038, true), VIEW("view19Card", 19, styleEby045, false),
            VIEW("view02Card", 2, styleEby038, true), VIEW("view20Card", 20, styleEby041, true),
            VIEW("view21Card", 21, styleFrame1, true), VIEW("view22Card", 22, styleEby046, false),
            VIEW("view16Card", 16, styleEby041, true), VIEW("view23Card", 23, styleEby047, true),
            VIEW("view07Card", 7, styleEby039, true), VIEW("view24Card", 24, styleEby007, true),
            VIEW("view05Card", 5, styleEby038, true), VIEW("view03Card", 3, styleFrame1, true),
            VIEW("view28Card", 28, styleEby053, false), VIEW("view27Card", 27, styleEby008, true),
            VIEW("view25Card", 25, styleEby039, true), VIEW("view26Card", 26, styleEby039, true),
            VIEW("view18Card", 18, styleEby011, false), VIEW("view06Card", 6, styleFrame1, true),
            VIEW("view13Card", 13, styleEby012, true), VIEW("view31Card", 31, styleEby013, true),
            VIEW("view04bCard", 4, styleEby037, true), VIEW("view12Card", 12, styleEby134, true),
            VIEW("view33Card", 33, styleEby134, true), VIEW("view30Card", 30, styleEby134, true),
            VIEW("view32Card", 32, styleEby008, true), VIEW("view34Card", 34, styleEby021, true),
        };
#undef VIEW
        onUi([&] {
            UIF::CUIFCardDeck* viewDeck = deck("viewDeck");
            ASSERT_NE(viewDeck, nullptr);
            EXPECT_EQ(viewDeck->getValueModel(), model(embroidery::eViewNumber));
            EXPECT_EQ(viewDeck->getSelectionMode(), 1);
            EXPECT_TRUE(viewDeck->hasStatus(0x8000));
            // Both the comparison by index and the later walk over the tags rely on equal counts,
            // so a surplus or missing card stops the test here with a clear message instead of a
            // run of shifted mismatches.
            ASSERT_EQ(viewDeck->getCardCount(), std::size(views));
            for (std::size_t i = 0; i < std::size(views); ++i) {
                const SView& v = views[i];
                UIF::CUIFWidget* card = w(v.name);
                ASSERT_NE(card, nullptr) << v.name;
                EXPECT_EQ(viewDeck->getCard(i)->getWidget(), card) << v.name;
                EXPECT_EQ(card->getTag(), v.tag) << v.name;
                EXPECT_TRUE(hasLook(card, v.look, v.lookName)) << v.name;
                EXPECT_EQ(card->hasStatus(0x8000), v.container) << v.name;
                EXPECT_EQ(card->getWidth(), 800) << v.name;
                EXPECT_EQ(card->getHeight(), 480) << v.name;
            }
            // Sets the view number, lets the queue empty and only then reads the deck, so anything
            // the change had to post first has arrived. The models of this fixture take any
            // number, including ones that no card is tagged with.
            auto showing = [&](float view) {
                model(embroidery::eViewNumber)->setValue(view);
                drain();
                return shown("viewDeck");
            };
            // No card is tagged -1, so nothing is current. This is also the value the drawing test
            // uses for the time before a first screen.
            EXPECT_EQ(showing(-1), "none");
            // A card whose look has no face shows nothing until its screen
            // gives it content (the notice cards have theirs).
            for (const SView& v : views) {
                // Two conditions have to meet for a card to count as blank: a look without a face
                // and no child. As soon as a screen gives such a card content, it is no longer
                // skipped and its row is tested like the others, without a change here.
                const bool blank = (v.look == styleFrame1 || v.look == styleEby134) && w(v.name)->first() == nullptr;
                if (std::string(v.name) != "view04bCard" && !blank) {
                    EXPECT_EQ(showing(v.tag), v.name);
                }
            }
            // 17 and 29 are the two gaps in the tag sequence. An unknown number inside the range
            // must leave the deck empty, not at its previous card or at a neighbour.
            EXPECT_EQ(showing(17), "none");
            EXPECT_EQ(showing(29), "none");
            EXPECT_EQ(showing(4), "view04Card") << "the first card of view 4, never the second";
        });
    }

    TEST_F(UIMRXEmbroideryTree, TheDecksFollowTheirModels)
    {
        onUi([&] {
            // A deck shows no empty card: the blank card and the side panel
            // whose contents come with their screens get one child each.
            for (const char* name : { "blankCard", "sidePanel3" }) {
                // The filler is given a look as well as a place, so the card has something to
                // draw. Both are added before show(), so the decks already find content when the
                // first values arrive.
                auto* filler = new UIF::CUIFPanel(0, 0, 10, 10);
                applyLook(filler, styleEby053);
                w(name)->addChild(filler, false);
            }
            show();
            // A model, the value it is given and the card its deck must then show. The deck is
            // named apart from the binding because the binding is what is moved and the deck is
            // only observed.
            struct SCase {
                EBinding binding;
                float value;
                const char* deckName;
                const char* card;
            };
            // The rows run in order on one tree, so each starts from the state the one before
            // left. 213 and 215 stand on both sides of 214 to show that only the exact value leads
            // to the advice. For the main deck 2 lies above the range and still gives the last
            // card, while -1 gives none; the following 0 brings the main card back for the
            // tutorial rows.
            const SCase cases[] = {
                { embroidery::eSubMode, 214, "modeDeck", "adviceCard" },
                { embroidery::eSubMode, 0, "modeDeck", "embroideryCard" },
                { embroidery::eSubMode, 213, "modeDeck", "embroideryCard" },
                { embroidery::eSubMode, 215, "modeDeck", "embroideryCard" },
                { embroidery::eSetupActive, 0, "mainDeck", "mainCard" },
                { embroidery::eSetupActive, 1, "mainDeck", "blankCard" },
                { embroidery::eSetupActive, 2, "mainDeck", "blankCard" },
                { embroidery::eSetupActive, -1, "mainDeck", "none" },
                { embroidery::eSetupActive, 0, "mainDeck", "mainCard" },
                { embroidery::eTutorialActive, 1, "tutorialDeck", "tutorialCard" },
                { embroidery::eTutorialActive, 0, "tutorialDeck", "normalCard" },
            };
            for (const SCase& c : cases) {
                model(c.binding)->setValue(c.value);
                drain();
                EXPECT_EQ(shown(c.deckName), c.card) << c.deckName << " at " << c.value;
            }

            // This deck has no binding of its own in the binder, so its model is taken from the
            // deck. Value 3 is the fourth card, sidePanel3, because the view card holds place 0;
            // that panel is one of the two given a filler above.
            UIF::CUIFValueModel* side = deck("sidePanelDeck")->getValueModel();
            side->setValue(3);
            drain();
            EXPECT_EQ(shown("sidePanelDeck"), "sidePanel3");
            // Chosen again it returns to the view card once its page has slid
            // out (the side-panel tests run that on the kit's clock).

            model(embroidery::eSubMode)->setValue(214);
            drain();
            // The result deck sits on the advice result card, so the advice view has to stand at 2
            // before a value chosen here can be seen. The summary is card 0, so 5 is the fifth
            // detail card.
            UIF::CUIFValueModel* result = deck("adviceResultDeck")->getValueModel();
            model(embroidery::eAdviceView)->setValue(2);
            drain();
            result->setValue(5);
            drain();
            EXPECT_EQ(shown("adviceResultDeck"), "detail5Card");
            // Going to the technique card hides the result deck and coming back shows it again.
            // The value 5 set before must not survive that round trip: the model itself has to be
            // back at 0, not just the card on display.
            model(embroidery::eAdviceView)->setValue(0);
            drain();
            model(embroidery::eAdviceView)->setValue(2);
            drain();
            EXPECT_EQ(result->getValue(), 0.0F) << "hidden and shown again: the summary";
            EXPECT_EQ(shown("adviceResultDeck"), "summaryCard");

            // The mode deck is still on the advice from the steps above and is sent back to the
            // embroidery card first, then the tutorial is switched on, so its page deck starts
            // from its first page.
            model(embroidery::eSubMode)->setValue(0);
            model(embroidery::eTutorialActive)->setValue(1);
            drain();
            EXPECT_EQ(shown("tutorialPageDeck"), "hourglassPage");
            // Nothing but the timer moves the pages here. The first tick takes the deck from the
            // hourglass to the help page, which is the end of its range of 1, and the ten ticks
            // after it would reveal a wrap at any of them, had one brought the hourglass back for
            // good.
            tick();
            EXPECT_EQ(shown("tutorialPageDeck"), "helpPage");
            for (int i = 0; i < 10; ++i)
                tick();
            EXPECT_EQ(shown("tutorialPageDeck"), "helpPage") << "the pages advance without wrapping";
        });
    }

    // Checks the drawing on two levels: single pixels at places chosen to tell the bitmaps apart,
    // and then the whole screen against a stored picture. The pixels say quickly which layer is
    // wrong, the picture catches the rest.
    TEST_F(UIMRXEmbroideryTree, TheBackgroundAndTheAdvicePanelDraw)
    {
        onUi([&] {
            // No view yet, as before the control's first screen.
            model(embroidery::eViewNumber)->setValue(-1);
            // Called after the view number is set to -1, so the view deck has no card when the
            // tree first appears and nothing of a view covers the background sampled below.
            show();
            model(embroidery::eSubMode)->setValue(0);
            model(embroidery::eSetupActive)->setValue(0);
            drain();
            paint();
            EXPECT_EQ(pixel(400, 240), kBackground) << "the screen background on the main card";
            // The rectangle's corners are inclusive, so 0 to 799 and 0 to 479 cover the full 800
            // by 480 pixels.
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_main_card", ZEL_UIMRX_REFERENCE_DIR));
            model(embroidery::eSetupActive)->setValue(1);
            drain();
            paint();
            // Only the absence of the background is asked for, since the blank card's own fill is
            // no part of the colours this fixture defines.
            EXPECT_NE(pixel(400, 240), kBackground) << "the blank card while the set-up runs";
            model(embroidery::eSetupActive)->setValue(0);
            // The set-up flag is cleared before this, as the blank card would otherwise still hide
            // the mode deck. Sub mode 214 then picks the advice card and advice view 0 its
            // technique card.
            model(embroidery::eSubMode)->setValue(214);
            model(embroidery::eAdviceView)->setValue(0);
            drain();
            paint();
            // The matrix is 600 wide on a screen of 800, so centred it covers columns 100 to 699.
            // Column 10 is left of it and shows the panel; row 88 at the middle is three rows
            // inside its top edge at 85, and row 84 is the last one above it.
            EXPECT_EQ(pixel(10, 10), kAdvice) << "the advice list card's panel";
            EXPECT_EQ(pixel(400, 88), kMatrix) << "its matrix centred, 85 pixels down";
            EXPECT_EQ(pixel(400, 84), kAdvice);
            EXPECT_TRUE(platform::testing::matchesReference(
                *screen, PegRect(0, 0, 799, 479), "embroidery_advice_card", ZEL_UIMRX_REFERENCE_DIR));
        });
    }


    // The whole tree over the real embroidery sub-application: the buttons
    // that lead to another card, and the pools over repeated builds.
    class UIMRXEmbroideryWholeTree : public test::CEmbroideryWindowFixture {
    protected:
        // Gives the selection as a card's place, whatever the model's minimum is: with a minimum
        // of 2 and a value of 5 the answer is 3. The numbers in the selection table are meant in
        // this sense, and select() is the inverse.
        float card(const std::string& name) const
        {
            UIF::CUIFValueModel* m = deck(name)->getValueModel();
            return m->getValue() - m->getMin();
        }
        // Writes the model directly, without a button, to bring a deck into a known state. The
        // ticks afterwards let a slide or fade that the change starts come to its end before the
        // caller looks.
        void select(const std::string& name, float k)
        {
            UIF::CUIFValueModel* m = deck(name)->getValueModel();
            m->setValue(m->getMin() + k);
            ticks(20);
        }
        // Runs a button's actions past the hit test (a button the fixture
        // cannot show), long enough for a side panel's exit fader to slide
        // it out.
        void pressDirectAndSettle(const std::string& name)
        {
            pressDirect(name);
            ticks(20);
        }
        // A touch on the button through the kit's hit test, at a point of
        // its own, once what slides in has come to rest, and as long after
        // it as press waits.
        void touchButton(const std::string& name)
        {
            // Waiting comes before the search for a point, because a panel still sliding would be
            // hit at a place that has moved on by the time the touch arrives.
            ticks(20);
            auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
            // A failed ASSERT here leaves only this helper, and the calling test goes on. The
            // caller's next check then usually fails as well, so the first message is the one to
            // read.
            ASSERT_NE(button, nullptr) << name;
            // The point is searched for rather than taken from the middle, since a neighbour lying
            // on top may cover part of a button. No result means that no point inside the button
            // leads to it.
            const std::optional<PegPoint> at = test::pointReaching(root, button);
            ASSERT_TRUE(at.has_value()) << name << ": no touch inside it reaches it";
            // Down and up go to the same point, which makes one complete press. The ticks after it
            // give the action and a side panel's exit fader their time.
            touchAt(*at, PegMessage::pointerDown);
            touchAt(*at, PegMessage::pointerUp);
            ticks(20);
        }
        // Shows the widget, where the decks above it take the cards, by
        // choosing them through their models as the buttons leading there
        // would; whether it shows then. UI thread.
        bool reveal(const std::string& name)
        {
            UIF::CUIFWidget* widget = built(name);
            // The callback runs between the steps of the walk, so a deck has settled on its new
            // card before what lies beneath it is dealt with.
            test::reveal(widget, window->getRoot(), [this] { ticks(20); });
            ticks(20);
            // Choosing all cards on the way is not enough: a model may still hide the button
            // itself, or it may lie outside the screen. Callers use the answer to decide between a
            // real touch and running the actions directly.
            return onScreen(*widget) && widget->isShown();
        }
        void TearDown() override
        {
            // The service was made on the peer and is destroyed there too, before the base class
            // takes its part of the fixture down. In tests that never called serve() the pointer
            // is null and the reset does nothing.
            runOn(peer, [this] { service.reset(); });
            CEmbroideryWindowFixture::TearDown();
        }
        // The parameter service of one id: it answers each change request
        // by publishing the value asked for; the requests stay readable.
        void serve(std::int32_t id)
        {
            // The id is captured by value, since the lambda runs on the peer. A second call
            // replaces the earlier service, so one id is served at a time.
            runOn(peer, [this, id] {
                service = std::make_unique<PARI::test::COwner>();
                // The answer is set up before listening begins, so no request can come in and stay
                // unanswered. It sends back the parameter of the request itself, which makes every
                // change asked for succeed with exactly that value.
                service->onSeen = [](const PARI::CMsgPARChangeParameter& request) {
                    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                    sender.send(request.getParameter());
                };
                service->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
        }
        // A parameter's new value as the parameter service publishes it.
        void announce(std::int32_t id, PARI::CVariant* value)
        {
            // The value goes straight into the new parameter; callers pass a freshly made variant
            // and don't touch it afterwards.
            publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
        }
        // Stays null until serve() is called. Its take() returns the requests seen so far, which
        // is how a test checks what a button asked for.
        std::unique_ptr<PARI::test::COwner> service;
    };

    // A button, the deck it acts on and the place of the card it must select there. The button's
    // name is a string of its own because many rows put it together at run time, while the decks
    // are literals.
    struct SSelect {
        std::string button;
        const char* deck;
        float k;
    };

    std::vector<SSelect> selections()
    {
        // Several buttons may lead to one card: needle, punch, cut, stump and pen all open detail
        // page 1. As the summary has place 0, the number of a detail page is also its place, so
        // the cord's 10 and the basting's 11 are right although their rows stand the other way
        // round.
        std::vector<SSelect> out = {
            { "fabricStart", "adviceViewDeck", 0 },
            { "needleMore", "adviceResultDeck", 1 },
            { "punchMore", "adviceResultDeck", 1 },
            { "cutMore", "adviceResultDeck", 1 },
            { "stumpMore", "adviceResultDeck", 1 },
            { "penMore", "adviceResultDeck", 1 },
            { "threadMore", "adviceResultDeck", 2 },
            { "footMore", "adviceResultDeck", 3 },
            { "lowerThreadMore", "adviceResultDeck", 4 },
            { "stabilizerMore", "adviceResultDeck", 5 },
            { "underneathMore", "adviceResultDeck", 6 },
            { "adhesiveMore", "adviceResultDeck", 7 },
            { "starchMore", "adviceResultDeck", 8 },
            { "hoopMore", "adviceResultDeck", 9 },
            { "bastingMore", "adviceResultDeck", 11 },
            { "cordMore", "adviceResultDeck", 10 },
            { "summaryStart", "adviceViewDeck", 0 },
            { "summaryTechnique", "adviceViewDeck", 1 },
            { "editBigOverview", "sidePanelDeck", 1 },
            { "editToolsButton", "editModeDeck", 1 },
            { "toolBigOverview", "sidePanelDeck", 1 },
            { "toolMoveTile", "toolDeck", 1 },
            { "toolRotateTile", "toolDeck", 2 },
            { "toolResizeTile", "toolDeck", 3 },
            { "toolLetteringButton", "toolDeck", 5 },
            { "toolArrangeTile", "toolDeck", 7 },
            { "toolGroupTile", "toolDeck", 6 },
            { "toolGridClose", "editModeDeck", 0 },
            // The resize page's link buttons have their own test: their
            // deck follows the link parameter the buttons write.
            { "toolClose", "editModeDeck", 0 },
            { "checkPageClose", "editModeDeck", 0 },
            { "checkClose", "editModeDeck", 0 },
            { "positionOverview", "sidePanelDeck", 1 },
            { "positionPageClose", "editModeDeck", 0 },
            { "positionClose", "editModeDeck", 0 },
            { "colourLayerSwitch1", "colourDeck", 1 },
            { "colourLayerSwitch2", "colourDeck", 1 },
            { "colourLayerSwitch3", "colourDeck", 1 },
            { "colourLayerSwitch4", "colourDeck", 1 },
            { "colourLayerSwitch5", "colourDeck", 1 },
            { "colourLayerWheel", "colourDeck", 3 },
            { "colourChartBack", "colourDeck", 0 },
            { "colourChartSearch", "colourDeck", 2 },
            { "colourResultRow", "colourDeck", 1 },
            { "colourSearchShown", "colourDeck", 1 },
            { "colourSearchLayers", "colourDeck", 0 },
            { "colourSearchChart", "colourDeck", 1 },
            { "colourWheelBack", "colourDeck", 0 },
            { "colourWheelShown", "colourDeck", 0 },
            { "colourLayersButton", "colourDeck", 0 },
            { "sidePanel1Close", "sidePanelDeck", 0 },
            { "sidePanel2Close", "sidePanelDeck", 0 },
            { "sidePanel2ReminderButton", "sidePanel2Deck", 1 },
            { "sidePanel2ReminderBack", "sidePanel2Deck", 0 },
            { "sidePanel2ReminderClose", "sidePanelDeck", 0 },
            { "sidePanel3ExpertClose", "sidePanelDeck", 0 },
            { "sidePanel3Close", "sidePanelDeck", 0 },
            { "sidePanel3DebugClose", "sidePanelDeck", 0 },
            { "sidePanel4Close", "sidePanelDeck", 0 },
            { "sidePanel5Close", "sidePanelDeck", 0 },
            { "sidePanel6Close", "sidePanelDeck", 0 },
            { "sidePanel6SearchClose", "sidePanelDeck", 0 },
            { "sidePanel6Search", "sidePanel6Deck", 1 },
            { "sidePanel6SearchOff", "sidePanel6Deck", 0 },
            { "sidePanel7Close", "sidePanelDeck", 0 },
        };
        // Three rows for each of the eleven detail pages: back to the technique choice, on to the
        // fabric choice, and back to the summary. The first two move the outer advice deck, the
        // last only the result deck inside it.
        for (int page = 1; page <= 11; ++page) {
            const std::string prefix = "detail" + std::to_string(page);
            out.push_back({ prefix + "Start", "adviceViewDeck", 0 });
            out.push_back({ prefix + "Fabric", "adviceViewDeck", 1 });
            out.push_back({ prefix + "Back", "adviceResultDeck", 0 });
        }
        // Each tool page has two ways out. The crumb returns to the tool grid within the tool
        // deck, the close button leaves the tools altogether through the deck above it.
        // Proportional has a page of its own here though no tile in the table leads to it.
        for (const char* tool : { "Move", "Rotate", "Resize", "Proportional", "Lettering", "Group", "Arrange" }) {
            out.push_back({ std::string("tool") + tool + "Crumb", "toolDeck", 0 });
            out.push_back({ std::string("tool") + tool + "Close", "editModeDeck", 0 });
        }
        // Two layouts of the same column, six buttons for the embroidery-only one and seven for
        // the full one, which adds the feed dog. Buttons with the same ending open the same side
        // panel in both, and the loop below makes the rows for both screens, 26 in all.
        const std::pair<const char*, float> column[] = { { "EmbOnlyTension", 3 }, { "EmbOnlyNeedle", 2 },
            { "EmbOnlyFoot", 6 }, { "EmbOnlyHoop", 1 }, { "EmbOnlyPlate", 2 }, { "EmbOnlyBobbin", 5 },
            { "FullPlate", 2 }, { "FullBobbin", 5 }, { "FullFeedDog", 4 }, { "FullHoop", 1 }, { "FullFoot", 6 },
            { "FullNeedle", 2 }, { "FullTension", 3 } };
        for (const char* screen : { "moveColumn", "referenceColumn" })
            for (const auto& [button, k] : column)
                out.push_back({ std::string(screen) + button, "sidePanelDeck", k });
        return out;
    }

    // Walks the whole table on one window. Every button is checked for its target card, by a touch
    // if it can be shown and otherwise by running its actions; which buttons needed the second way
    // is compared with a fixed list at the end.
    TEST_F(UIMRXEmbroideryWholeTree, EachNavigationButtonSelectsItsCard)
    {
        onUi([&] {
            start();
            // Each button shown and touched; those the fixture cannot show
            // have their actions run and are listed below.
            std::set<std::string> notShown;
            // Remembers the sub mode the window is in, so it is switched only where the table
            // passes from an advice button to another one or back, and not for every row.
            bool inAdvice = false;
            // The edit tools act on a selected design.
            loadDesign();
            ticks(20);
            for (const SSelect& s : selections()) {
                // Ends the test at a misspelt deck name, before select() and card() go through its
                // model.
                ASSERT_NE(deck(s.deck), nullptr) << s.deck;
                // The advice's buttons show in its sub mode, which the
                // machine announces.
                bool advice = false;
                // Lists the decks above the button, each with the place of the card the button
                // stands on. If one of those cards is the advice card, the button can be seen only
                // in the advice sub mode, however the other decks stand.
                for (const auto& [d, k] : test::cardsAbove(built(s.button), window->getRoot()))
                    advice = advice || d->getCard(k)->getWidget() == built("adviceCard");
                if (advice != inAdvice) {
                    // 214 is the value at which the mode deck shows the advice card, and 0 leads
                    // to the embroidery card. It goes through the window's sub mode model because
                    // reveal() could set the deck alone, while the window would still be in the
                    // other mode.
                    window->getModelSYMSubMode()->setSubMode(advice ? 214 : 0);
                    ticks(20);
                    inAdvice = advice;
                }
                // From another card, so that the button's own selection
                // shows, unless the button stands on a card of that deck.
                select(s.deck, s.k == 0 ? 1 : 0);
                // Without the start from another card the check below would pass for a button that
                // does nothing. For toolMoveTile, place 1, the tool deck starts at 0; for
                // toolMoveCrumb, place 0, it starts at 1.
                if (reveal(s.button)) {
                    touchButton(s.button);
                } else {
                    // The button is noted and its actions still run, so the target card is tested
                    // for the hidden ones too. Only the touch path is left out for them.
                    notShown.insert(s.button);
                    pressDirectAndSettle(s.button);
                }
                EXPECT_EQ(card(s.deck), s.k) << s.button;
            }
            // The advice may be the last thing visited; the checks after the loop concern the
            // tension panel and the tutorial, which belong to the embroidery card.
            if (inAdvice) {
                window->getModelSYMSubMode()->setSubMode(0);
                ticks(20);
            }
            std::set<std::string> expected = {
                // Only over a lettering design, or over several designs.
                "toolLetteringButton",
                "toolArrangeTile",
                "toolGroupTile",
                // Only for a design of that many colours (the fixture's has
                // one), and a thread search's result.
                "colourLayerSwitch2",
                "colourLayerSwitch3",
                "colourLayerSwitch4",
                "colourLayerSwitch5",
                "colourResultRow",
                // The tension panel's expert and debug variants: the service
                // run mode and debug mode.
                "sidePanel3ExpertClose",
                "sidePanel3DebugClose",
            };
            // The move and reference screens' columns: the full machine's
            // layout, which the fixture's embroidery-only machine does not
            // choose, and the needle and tension buttons, which their models
            // hide here.
            for (const char* screen : { "moveColumn", "referenceColumn" }) {
                // The names are taken from the selection table, so a new button of the full layout
                // joins the expected set by itself. The range-based loop keeps the returned
                // temporary vector alive until it ends.
                for (const SSelect& s : selections())
                    if (s.button.starts_with(std::string(screen) + "Full"))
                        expected.insert(s.button);
                expected.insert(std::string(screen) + "EmbOnlyNeedle");
                expected.insert(std::string(screen) + "EmbOnlyTension");
            }
            // Only beside an item the chosen technique advises.
            for (const SSelect& s : selections())
                if (s.button.ends_with("More"))
                    expected.insert(s.button);
            // set_difference needs both ranges sorted, which std::set provides. It runs in both
            // directions, so a button that has become visible fails the test just as one that has
            // disappeared does, and the two lists say which is which.
            std::vector<std::string> onlyShownNow, onlyHiddenNow;
            std::ranges::set_difference(expected, notShown, std::back_inserter(onlyShownNow));
            std::ranges::set_difference(notShown, expected, std::back_inserter(onlyHiddenNow));
            EXPECT_TRUE(onlyShownNow.empty() && onlyHiddenNow.empty())
                << "shown though expected hidden: " << ::testing::PrintToString(onlyShownNow)
                << "; hidden though expected shown: " << ::testing::PrintToString(onlyHiddenNow);
            // The tension panel's breadcrumb touch areas change nothing; they
            // stand on its expert and debug variants, which the fixture does
            // not show.
            const std::string runCard = showing("sidePanel3RunDeck");
            for (const char* crumb : { "sidePanel3ExpertCrumbTouch", "sidePanel3DebugCrumbTouch" }) {
                // Should a crumb become visible, this fails and its text asks for a real touch
                // instead. Until then the actions are run directly, and the card of the run deck,
                // noted before the loop, must be the same afterwards.
                EXPECT_FALSE(reveal(crumb)) << crumb << " shows: touch it";
                pressDirectAndSettle(crumb);
                EXPECT_EQ(showing("sidePanel3RunDeck"), runCard) << crumb;
            }
            // Both tutorial closes clear the tutorial flag.
            for (const char* close : { "hourglassClose", "helpClose" }) {
                // The tutorial is switched on anew for each button, since the first close has just
                // cleared it. Without this the second button would find the deck at 0 already and
                // prove nothing.
                select("tutorialDeck", 1);
                ASSERT_TRUE(reveal(close)) << close;
                touchButton(close);
                EXPECT_EQ(card("tutorialDeck"), 0) << close;
            }
        });
    }

    // The lists and help panels with their stepping buttons, as the
    // navigation rows name them: the list or panel by its place, each
    // button by its place, look and help id, under every root the screen's
    // table is built into.
    struct SPlace {
        // Position and size as the widget reports them itself, compared exactly by isAt().
        std::int16_t x, y, w, h;
    };
    // What identifies a stepping button. Place alone is not enough: the back buttons of the
    // presser-foot grid and of its search grid both stand at 41, 396 with the same size and look,
    // and only their help ids keep them apart.
    struct SStepButton {
        SPlace place;
        std::int32_t look;
        const char* lookName;
        const char* help;
    };
    // One list or help panel with its two buttons. The flag picks the widget class to search for,
    // and more than one root means the same arrangement is built under each of them and is checked
    // there separately.
    struct SStepping {
        const char* what;
        std::vector<const char*> roots;
        bool html;
        SPlace target;
        SStepButton back, forward;
    };
#define STEP(x, y, w, h, look, help) { { x, y, w, h }, look, #look, help }
    // Small differences count: the colour layer list and the thread chart list share a root, and
    // their back buttons are one pixel apart in height, 356 against 355. As the comparison is
    // exact, a button moved in the layout must be moved here too.
    const SStepping kSteppings[] = {
        { "colour layer list", { "view30Card" }, false, { 0, 0, 420, 358 }, STEP(6, 356, 69, 40, styleEby079, ""),
            STEP(346, 356, 69, 40, styleEby082, "") },
        { "thread chart list", { "view30Card" }, false, { 0, 54, 418, 293 }, STEP(6, 355, 69, 40, styleEby079, "w5033"),
            STEP(345, 355, 69, 40, styleEby082, "w5034") },
        { "needle list", { "sidePanel2" }, false, { 0, 10, 605, 210 }, STEP(2, 211, 64, 64, styleEby277, "w4724"),
            STEP(528, 211, 64, 64, styleEby278, "w4724") },
        { "needle type list", { "sidePanel2" }, false, { 0, 5, 512, 339 }, STEP(3, 342, 70, 58, styleEby263, "w4724"),
            STEP(611, 342, 70, 58, styleEby280, "w4724") },
        { "help page of panels 4 and 5", { "sidePanel4", "sidePanel5" }, true, { 0, 0, 600, 425 },
            STEP(635, 395, 70, 70, styleEby033, ""), STEP(635, 320, 70, 70, styleEby032, "") },
        { "presser-foot grid", { "sidePanel6" }, false, { 36, 76, 654, 331 },
            STEP(41, 396, 70, 60, styleEby263, "w5044"), STEP(601, 396, 70, 60, styleEby280, "w5043") },
        { "presser-foot search grid", { "sidePanel6" }, false, { 36, 76, 331, 331 },
            STEP(41, 396, 70, 60, styleEby263, "w0326"), STEP(286, 396, 70, 60, styleEby280, "w0219") },
        { "both tutorial pages", { "hourglassPage", "helpPage" }, true, { 0, 0, 655, 425 },
            STEP(715, 395, 70, 70, styleEby033, ""), STEP(715, 320, 70, 70, styleEby032, "") },
        { "design browser list", { "view00Card" }, false, { 40, 85, 650, 267 }, STEP(35, 397, 85, 60, styleEby079, ""),
            STEP(612, 397, 85, 60, styleEby082, "") },
        { "design search list", { "view01Card" }, false, { 40, 85, 396, 267 },
            STEP(35, 397, 85, 60, styleEby079, "w4724"), STEP(354, 397, 85, 60, styleEby082, "w4724") },
        { "design save list", { "view02Card" }, false, { 40, 85, 650, 267 },
            STEP(35, 340, 85, 60, styleEby079, "w0117"), STEP(612, 340, 85, 60, styleEby082, "w0117") },
        { "design delete list", { "view05Card" }, false, { 40, 85, 664, 267 }, STEP(35, 397, 85, 60, styleEby079, ""),
            STEP(612, 397, 85, 60, styleEby082, "") },
    };
#undef STEP

    bool isAt(UIF::CUIFWidget* widget, const SPlace& p)
    {
        return widget->getPosition().x == p.x && widget->getPosition().y == p.y && widget->getWidth() == p.w
            && widget->getHeight() == p.h;
    }
    // Turns a null help id into an empty string, so that callers can compare with == and need no
    // special case.
    std::string helpOf(UIF::CUIFWidget* widget)
    {
        const char* help = widget->getHelpId();
        return help != nullptr ? help : "";
    }
    // Every list (or help panel) under the root at the place.
    std::vector<UIF::CUIFWidget*> targetsAt(UIF::CUIFWidget* root, bool html, const SPlace& p)
    {
        // The set removes duplicates but orders the widgets by address, so the order of the result
        // means nothing. Callers require exactly one match, which also guards against two widgets
        // at the same place.
        std::set<UIF::CUIFWidget*> all;
        test::collect(root, all);
        std::vector<UIF::CUIFWidget*> out;
        for (UIF::CUIFWidget* w : all) {
            const bool kind
                = html ? dynamic_cast<UIF::CUIFHTMLPanel*>(w) != nullptr : dynamic_cast<UIF::CUIFList*>(w) != nullptr;
            if (kind && isAt(w, p))
                out.push_back(w);
        }
        return out;
    }
    // Every clickable under the root at the button's place with its look
    // and help id.
    std::vector<UIF::CUIFWidget*> buttonsAt(UIF::CUIFWidget* root, const SStepButton& b)
    {
        // The look is compared last, after the cheap checks, since hasLook builds a reference
        // panel on each call.
        std::set<UIF::CUIFWidget*> all;
        test::collect(root, all);
        std::vector<UIF::CUIFWidget*> out;
        for (UIF::CUIFWidget* w : all)
            if (dynamic_cast<UIF::CUIFClickable*>(w) != nullptr && isAt(w, b.place) && helpOf(w) == b.help
                && hasLook(w, b.look, b.lookName))
                out.push_back(w);
        return out;
    }
    // The button a list or help panel steps with that way.
    UIF::CUIFWidget* steppingButton(UIF::CUIFWidget* target, bool forward)
    {
        // A list and a help panel name their buttons differently, scrolling against history, and
        // this hides that from the tests. The target has to be one of the two kinds, as those
        // found by targetsAt() are.
        if (auto* list = dynamic_cast<UIF::CUIFList*>(target))
            return forward ? list->getScrollForwardButton() : list->getScrollBackButton();
        auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(target);
        return forward ? html->getHistoryForwardButton() : html->getHistoryBackButton();
    }

    // Finds the target and each of its buttons independently by place, then asks the target which
    // buttons it was given. Comparing pointers shows that it holds its own pair and not a
    // lookalike from another list under the same root.
    TEST_F(UIMRXEmbroideryWholeTree, EachListAndHelpPanelStepsWithItsOwnButtons)
    {
        onUi([&] {
            start();
            // Counts the roots visited, not the table rows: twelve rows, two of which have two
            // roots, make 14. The final check notices a row or root dropped from the table.
            std::size_t registrations = 0;
            for (const SStepping& s : kSteppings) {
                for (const char* rootName : s.roots) {
                    SCOPED_TRACE(std::string(s.what) + " in " + rootName);
                    UIF::CUIFWidget* root = built(rootName);
                    ASSERT_NE(root, nullptr);
                    const std::vector<UIF::CUIFWidget*> targets = targetsAt(root, s.html, s.target);
                    ASSERT_EQ(targets.size(), 1U);
                    for (const bool forward : { false, true }) {
                        const std::vector<UIF::CUIFWidget*> buttons = buttonsAt(root, forward ? s.forward : s.back);
                        ASSERT_EQ(buttons.size(), 1U) << (forward ? "forward" : "back");
                        EXPECT_EQ(steppingButton(targets[0], forward), buttons[0]) << (forward ? "forward" : "back");
                    }
                    ++registrations;
                }
            }
            EXPECT_EQ(registrations, 14U) << "ten lists and four help panels";
        });
    }

    // A registered forward button steps a list with more than a page of
    // items and a help panel with a page after the one it shows.
    TEST_F(UIMRXEmbroideryWholeTree, ARegisteredForwardButtonStepsItsListOrHelpPanel)
    {
        // Twenty entries, N0 to N19, are enough to leave more than a page for a list that steps by
        // 14. They are published before the window starts, so the list finds them when it is
        // built.
        std::vector<std::string> needles;
        for (int i = 0; i < 20; ++i)
            needles.push_back("N" + std::to_string(i));
        announce(533, new PARI::CVariant(needles));
        onUi([&] {
            start();
            // The step is what one touch must add to the position, in the target's own unit: items
            // for the list, history entries for the help panel. The open function brings the
            // target on screen and into a state in which a step forward is possible.
            struct SCase {
                const SStepping& stepping;
                const char* root;
                std::function<void(UIF::CUIFWidget*)> open;
                std::int32_t step;
            };
            // The text has to match a row's description exactly, so renaming a row means renaming
            // it here as well. The explicit return type makes this a reference into the table;
            // without it the lambda would return a copy.
            auto stepping = [](const std::string& what) -> const SStepping& {
                return *std::find_if(
                    std::begin(kSteppings), std::end(kSteppings), [&](const SStepping& s) { return s.what == what; });
            };
            const SCase cases[] = {
                { stepping("needle list"), "sidePanel2", [&](UIF::CUIFWidget*) { select("sidePanelDeck", 2); }, 14 },
                { stepping("both tutorial pages"), "helpPage",
                    [&](UIF::CUIFWidget* target) {
                        select("tutorialDeck", 1);
                        auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(target);
                        // Forward needs an entry after the current one. Loading a page adds one to
                        // the history and moving back steps off it, so the touch on the forward
                        // button can raise the index by 1.
                        html->loadPage("t155", true);
                        html->moveInHistory(UIF::CUIFHTMLPanel::CScrollHistoryItem::eBack);
                    },
                    1 },
            };
            for (const SCase& c : cases) {
                SCOPED_TRACE(c.stepping.what);
                const std::vector<UIF::CUIFWidget*> targets
                    = targetsAt(built(c.root), c.stepping.html, c.stepping.target);
                ASSERT_EQ(targets.size(), 1U);
                UIF::CUIFWidget* target = targets[0];
                c.open(target);
                // Reads the position of either kind of target. The return type is deduced, so both
                // branches must yield the same type; casting one of them would be needed if either
                // getter changed.
                auto at = [&] {
                    if (auto* list = dynamic_cast<UIF::CUIFList*>(target))
                        return list->getScrollPosition();
                    return dynamic_cast<UIF::CUIFHTMLPanel*>(target)->getHistoryIndex();
                };
                // Taken after the target has been opened, because opening the help page itself
                // moves the history index.
                const std::int32_t before = at();
                auto* forward = dynamic_cast<UIF::CUIFClickable*>(steppingButton(target, true));
                ASSERT_NE(forward, nullptr);
                ticks(20);
                const std::optional<PegPoint> point = test::pointReaching(root, forward);
                ASSERT_TRUE(point.has_value()) << "no touch inside the forward button reaches it";
                touchAt(*point, PegMessage::pointerDown);
                touchAt(*point, PegMessage::pointerUp);
                drain();
                EXPECT_EQ(at(), before + c.step);
            }
        });
    }

    // The resize page's deck follows the link parameter; each link button
    // asks for the other value and the page shows the other card once the
    // parameter service has published it.
    TEST_F(UIMRXEmbroideryWholeTree, TheResizePageFollowsTheLinkParameterAndItsButtonsSwitchIt)
    {
        constexpr std::int32_t kLink = 806;
        // The service listens before the window is started, so a request made during the start
        // would already be answered and recorded.
        serve(kLink);
        onUi([&] {
            start();
            loadDesign();
            // View 6 is chosen first because the edit tools are reached from there; then the two
            // buttons are touched in the order a user would, tools and then the resize tile.
            window->getBoundValueModel(embroidery::eViewNumber)->setValue(6);
            drain();
            ASSERT_TRUE(reveal("editToolsButton"));
            touchButton("editToolsButton");
            ASSERT_TRUE(reveal("toolResizeTile"));
            touchButton("toolResizeTile");
        });
        // The card shown, and which link button shows on it.
        auto shownWith = [&](const char* button) {
            // The text is filled in on the UI side and read here afterwards, which relies on onUi
            // returning only when its lambda has finished.
            std::string card;
            onUi([&] {
                card = showing("toolResizeDeck");
                // The expected button must be in the subtree of the card now showing and be
                // visible. If it is not, its name is added to the result, so one string comparison
                // in the caller covers both facts and the failure text tells which was wrong.
                std::set<UIF::CUIFWidget*> under;
                test::collect(deck("toolResizeDeck")->getCurrentCard()->getWidget(), under);
                if (under.count(built(button)) == 0 || !built(button)->isVisible())
                    card += " without " + std::string(button);
            });
            return card;
        };
        struct SValue {
            float value;
            const char* card;
            const char* button;
        };
        // The parameter is a float but the page has two cards: 0.1 still counts as separate and
        // 0.5 as combined. The last row goes back to 0, which shows the way back and leaves the
        // separate card up for the presses that follow.
        const SValue values[] = {
            { 0.0F, "toolSeparateCard", "toolSeparateLink" },
            { 0.1F, "toolSeparateCard", "toolSeparateLink" },
            { 0.5F, "toolCombinedCard", "toolCombinedUnlink" },
            { 0.0F, "toolSeparateCard", "toolSeparateLink" },
        };
        for (const SValue& v : values) {
            announce(kLink, new PARI::CVariant(v.value));
            EXPECT_EQ(shownWith(v.button), v.card) << v.value;
        }
        // The page has followed four published values by now, and none of them may have been
        // echoed as a change request. Taking the requests here also means the presses below start
        // from an empty record.
        EXPECT_TRUE(service->take().empty()) << "showing asks for nothing";

        struct SPress {
            const char* button;
            const char* request;
            float card;
        };
        // The order matters: the first press moves the page to the combined card, where the second
        // button stands. Each asks for the value that is not set, and the service's answer, not
        // the press, switches the card.
        const SPress presses[] = {
            { "toolSeparateLink", "1 ", 1 },
            { "toolCombinedUnlink", "0 ", 0 },
        };
        for (const SPress& p : presses) {
            onUi([&] {
                ASSERT_TRUE(reveal(p.button)) << p.button;
                touchButton(p.button);
            });
            // A separate round on the UI side, so that the value published in answer to the press
            // can be handled before the card is checked.
            onUi([&] { ticks(1); });
            // Compares the complete list, so a press that sent its request twice, or one for
            // another parameter, fails as well.
            EXPECT_EQ(service->take(), (std::vector<PARI::test::CSeen> { { kLink, p.request } })) << p.button;
            onUi([&] { EXPECT_EQ(card("toolResizeDeck"), p.card) << p.button; });
        }
    }

    TEST_F(UIMRXEmbroideryWholeTree, TwentyThreeStatusBarsAndTwoStatusColumns)
    {
        // The name must be longer than the ending, so a widget called exactly "Bar" does not
        // count. The length check also keeps the subtraction of the unsigned sizes from wrapping
        // around.
        auto endsWith = [](const std::string& name, const std::string& end) {
            return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        onUi([&] {
            start();
            std::size_t bars = 0;
            std::size_t columns = 0;
            // The bars are found through the naming rule alone: a name X ending in "Bar" counts if
            // there is also an XTensionButton. A new bar that follows the rule raises the count
            // and needs the number below changed.
            for (const auto& [name, w] : window->getBuiltIndex()) {
                // A bar's own panel holds its tension button; a column is
                // its 2-card layout deck.
                if (endsWith(name, "Bar") && built(name + "TensionButton") != nullptr) {
                    ++bars;
                    EXPECT_EQ(w->getWidth(), 80) << name;
                    EXPECT_EQ(w->getHeight(), 480) << name;
                }
                if (endsWith(name, "ColumnLayoutDeck")) {
                    ++columns;
                    ASSERT_NE(deck(name), nullptr) << name;
                    EXPECT_EQ(deck(name)->getCardCount(), 2U) << name;
                }
            }
            EXPECT_EQ(bars, 23U);
            EXPECT_EQ(columns, 2U);
        });
    }

    // A selecting button works out its value when the tree is built. If the minimum were read at
    // the press instead, moving it later would send the button to another value.
    TEST_F(UIMRXEmbroideryWholeTree, ASelectionKeepsTheMinimumItsDeckHadAtTheBuild)
    {
        onUi([&] {
            start();
            UIF::CUIFValueModel* m = deck("sidePanel6Deck")->getValueModel();
            const float min = m->getMin();
            // With a minimum of 0 at the build it is now -5, and selecting place 5 puts the value
            // at 0. The button must then write 0 + 1 = 1; reading the minimum at the press would
            // give -5 + 1 = -4.
            m->setMin(min - 5);
            select("sidePanel6Deck", 5);
            ASSERT_TRUE(reveal("sidePanel6Search"));
            touchButton("sidePanel6Search");
            EXPECT_EQ(m->getValue(), min + 1);
            // Puts the minimum back, so the window is taken down with the range it was built with.
            m->setMin(min);
        });
    }

    TEST_F(UIMRXEmbroideryWholeTree, RebuildingThreeTimesTakesNoHeapWidgetAndEndsWithTheFirstBuildsCounts)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        onUi([&] {
            // The window is closed and the queue emptied before the first count, so the baseline
            // holds no widgets of an earlier build still waiting to be released.
            window->close();
            drain();
            const test::SPoolCounts before = test::poolCounts();
            test::SPoolCounts first;
            // Four rounds: the first build sets the reference and three rebuilds are measured
            // against it. Each round closes its window again, so growth from one build to the next
            // would show in the counts.
            for (int build = 0; build < 4; ++build) {
                start();
                ASSERT_NE(window->getRoot(), nullptr);
                std::set<UIF::CUIFWidget*> all;
                // Gathers every widget reachable from the root. It serves two checks: none may
                // come from the heap, and each entry of the name index must point into this tree,
                // not at a widget left from an earlier build.
                test::collect(window->getRoot(), all);
                int heap = 0;
                for (UIF::CUIFWidget* w : all)
                    if (const char* kind = test::heapWidget(w)) {
                        ++heap;
                        ADD_FAILURE() << "build " << build << ": a " << kind << " from the heap, named "
                                      << (w->getName() != nullptr ? w->getName() : "");
                    }
                for (const auto& [name, w] : window->getBuiltIndex())
                    EXPECT_EQ(all.count(w), 1U) << "build " << build << ": " << name;
                EXPECT_EQ(heap, 0) << "build " << build;
                // The figures of the first build are taken as they are, with no fixed numbers, so
                // the test needs no change when the tree grows; only a difference between builds
                // is an error.
                if (build == 0)
                    first = test::poolCounts();
                else
                    EXPECT_EQ(test::poolCounts(), first) << "build " << build;
                // Closing must bring the pools back to the count taken before the loop. The drain
                // comes first, as widgets may be released only when queued messages are handled.
                window->close();
                drain();
                EXPECT_EQ(test::poolCounts(), before) << "closed after build " << build;
            }
        });
        // One trace line for each of the four builds. This works only while the trace level is
        // raised, so the counts are read before it is reset; the reset keeps the setting from
        // reaching other tests.
        EXPECT_EQ(traced("UIWinEmbroidery: tree built"), 4U);
        // Each build traces its widgets per class.
        EXPECT_EQ(traced(" widgets (panels "), 4U);
        UICUtil::getTraceArea().resetLevel();
    }

} // namespace
} // namespace UIMRX
