/*
 * Runs the main sewing screen in a test kit and checks that its decks, buttons and stitch views
 * follow the published parameters and models. A test publishes parameters, starts the window on
 * the UI thread, then changes a parameter or presses a button and compares the card a deck shows,
 * a model's value or a recorded call. Slides advance by explicit timer ticks, so a change behind a
 * fader needs ticks and a drained queue before it can be seen. Messages to or from the sewing
 * controller pass through a peer thread and have to settle first. Each test takes the sewing
 * screens down again at its end.
 */
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/crecordingstitcheditor.h"
#include "ui/testing/csewingwindowfixture.h"
#include "ui/testing/stitchsnapshottestsupport.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifgridpanel.h"
#include "ui/uif/cuifwidget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicsew/cuicsewwin.h"
#include "ui/uicsew/cuistitcheditor.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuiflist.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uici/imiemapaction.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodeltext.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uif/cuiffader.h"
#include "swc/swci/cmsgswcrewindtostart.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "drive/ussi/cmsgussset.h"
#include "peg/PegMessageQueue.h"

namespace UIMRX {
namespace {

    // The type of the value picks the variant's constructor, which is why callers wrap text in
    // std::string instead of passing a bare literal.
    template <class T> PARI::CParameterPtr at(std::int32_t id, T value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value)));
    }
    // A value over a default within limits.
    PARI::CParameterPtr ranged(std::int32_t id, float defaultValue, float min, float max, float value)
    {
        PARI::CParameterPtr p(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(defaultValue),
            new PARI::CVariant(min), new PARI::CVariant(max)));
        // The current value goes in as the temporary value, so the default stays as given. Tests
        // of modified settings need both: a tension of 9 over a default of 5, for instance.
        p->setTempValue(new PARI::CVariant(value));
        return p;
    }
    // Publishes the id with no value at all, which is how a test makes the item of an absent
    // feature disappear.
    PARI::CParameterPtr none(std::int32_t id)
    {
        return PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id)));
    }

    // The clock window as the alarm button finds it: it counts its openings
    // and closings.
    class CFakeClock : public CUIClock::IUIWinClock {
    public:
        // The tests look at the presses alone, so the fake builds no window.
        UIF::CUIFWidget* buildLayout() override { return nullptr; }
        // Opening and closing arrive through this same call, so one open and one close count as
        // two.
        void doAction(UICI::CUIConfirmationTokenPtr) override { ++toggles; }
        int toggles = 0;
    };

    using test::CKnobApp;
    using test::CEditorParts;
    using test::CRecordingEditor;

    // Adds the side bar's parameters, the start-up sequence and card lookup by name to the window
    // fixture. The helpers that touch widgets are called within onUi, as the widgets belong to the
    // UI thread.
    class UIMRXSewingMain : public test::CSewingWindowFixture {
    protected:
        // The side bar's parameters as a machine publishes them.
        void publishSideBar()
        {
            // Tension equals its default and the offset is 0, so the bar starts in its unmodified
            // state and a test can see each departure from it.
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
            publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 0.0F));
            publish(at(PARI::ZEL_NEEDLE_NAME, std::string("130_705")));
            publish(ranged(PARI::SEW_PRESSER_FOOT_PRESSURE, 50.0F, 0.0F, 100.0F, 50.0F));
            publish(ranged(PARI::ZEL_FEED_DOG_IS_UP, 1.0F, 0.0F, 1.0F, 1.0F));
            publish(ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 0.0F));
        }
        // The sewing screens shown, screen 0 up.
        void start()
        {
            // The order matters: the screens are initialised, the window is rebuilt under the
            // visible root, and only then does run mode start. The final drain handles the
            // messages this has queued, so callers see the finished state.
            sewing->init();
            // Built again into the kit's root, so that it is shown.
            window->close();
            window->buildLayout(root);
            sewing->onStartRunMode(0, 1);
            drain();
        }
        // The table name of the card a deck shows, "-" for none.
        std::string showing(const char* name)
        {
            // A deck that is not there reads the same as a deck without a current card: both give
            // "-".
            UIF::CUIFCardDeck* d = deck(name);
            if (d == nullptr || d->getCurrentCard() == nullptr)
                return "-";
            for (const auto& [card, widget] : namesOf(d))
                if (widget == d->getCurrentCard()->getWidget())
                    return card;
            // The deck does show a card, but its name is not in kCards. A test for a new card has
            // to add the name there first.
            return "?";
        }
        // Decks know their cards by widget, not by table name, so each card is matched by pointer
        // against the widgets built under the names in kCards.
        std::vector<std::pair<std::string, UIF::CUIFWidget*>> namesOf(UIF::CUIFCardDeck* d)
        {
            std::vector<std::pair<std::string, UIF::CUIFWidget*>> out;
            for (std::size_t i = 0; i < d->getCardCount(); ++i)
                for (const char* n : kCards)
                    if (built(n) == d->getCard(i)->getWidget())
                        out.emplace_back(n, built(n));
            return out;
        }
        // The names that showing() can report, for the cards of the side bar, the right-hand deck,
        // the home menu and the centre panel. The order has no meaning.
        static constexpr const char* kCards[] = { "mainSideTension0", "mainSideTension1", "mainSideTension2",
            "mainSideTension3", "mainSideTension4", "mainSideTension5", "mainSideTension6", "mainSideTension7",
            "mainSideTension8", "mainSideTension9", "mainSideWinderOff", "mainSideWinderOn", "mainSideBobbinPlain",
            "mainSideFillPanel", "mainSideLevel3", "mainSideLevel2", "mainSideLevel1", "mainSideLevel0",
            "mainSidePlateNames", "mainSidePlateWidths", "mainSidePlate0mm", "mainSidePlatePunch",
            "mainSidePlateNames55", "mainSidePlateNames9", "mainSidePlate55A", "mainSidePlate55B", "mainSidePlate9A",
            "mainSidePlate9B", "mainSidePlate9C", "homeMenu", "settingsDialog", "widthDialog", "lengthDialog",
            "combiWidthDialog", "combiLengthDialog", "categoryBackPractical", "categoryBackDecorative",
            "categoryBackAlphabets", "categoryBackButtonholes", "categoryBackQuilting", "categoryBackPersonal",
            "categoryBackHistory", "personalCard", "patternListCard", "fileMenu", "personalLists", "fileSingle",
            "fileCombi", "listPatterns", "listFolders", "listNumber", "listAlphabet", "listBanners", "listHistory", "singleCard",
            "combiCard", "singleNormal", "singleFitCard", "singleLength0", "singleLength1", "singleLength2",
            "lengthControl1", "lengthControl2", "lengthControl3", "lengthControl5", "lengthControl6", "lengthControl7",
            "lengthControl200", "repeatNone", "repeatButton", "segmentBack", "segmentNone", "actionDialogCard",
            "actionColumnCard", "actionDialogClosed", "actionDialogOpen", "combiModeNarrow", "combiModeWide",
            "combiNormal", "combiFitCard", "combiWidthOne", "combiWidthAll", "combiLengthOne", "combiLengthAll" };
        // Runs a button's press actions.
        // A touch on the button once the slides in have ended, as a user
        // waits for the menu to come in.
        void press(const char* name)
        {
            // A slide takes eight ticks and the change behind it one more, so twelve leave the
            // button at rest before the touch is aimed at it.
            ticks(12);
            click(name);
        }
        // Counts from the model's minimum, so that the result is a card or page index whatever the
        // range begins with.
        float valueOf(UIF::CUIFValueModel* model) const { return model->getValue() - model->getMin(); }
        // A widget's place within its parent.
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            // The right and bottom edges of a PegRect belong to the rectangle, hence the + 1:
            // edges 3 and 79 make a width of 77.
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
    };

    // Checks the position and height of each side bar item, and that the remaining items take over
    // the height of a hidden one.
    TEST_F(UIMRXSewingMain, TheSideBarLaysItsItemsOutInRows)
    {
        publishSideBar();
        struct Row {
            const char* item;
            int y, height;
        };
        // Each row begins where the previous one ends: 3 + 56 = 59, 59 + 56 = 115, and so on down
        // to 421. The two feed dog rows are lower, at 41.
        const std::vector<Row> rows { { "mainSideTensionButton", 3, 56 }, { "mainSideNeedleButton", 59, 56 },
            { "mainSideFootButton", 115, 56 }, { "mainSidePressureButton", 171, 56 },
            { "mainSidePlateButton", 227, 56 }, { "mainSideFeedDogButton", 283, 41 },
            { "mainSideFeedDogSwitch", 324, 41 }, { "mainSideBobbinButton", 365, 56 },
            { "mainSideClockDeck", 421, 56 } };
        onUi([&] {
            start();
            ASSERT_TRUE(built("mainSideGrid")->isShown());
            for (const Row& r : rows)
                EXPECT_EQ(placeOf(built(r.item)), (std::vector { 3, r.y, 77, r.height })) << r.item;
        });
        // Hiding one shares the height out among the others again.
        publish(none(PARI::SEW_PRESSER_FOOT_PRESSURE));
        // Published between two onUi blocks, so the next block drains first to let the grid lay
        // itself out again.
        onUi([&] {
            drain();
            EXPECT_FALSE(built("mainSidePressureButton")->isVisible());
            // With the pressure row gone three rows stand above the plate button. They have grown
            // from 56 to 63, which puts it at 3 + 3 * 63 = 192.
            EXPECT_EQ(placeOf(built("mainSidePlateButton")), (std::vector { 3, 192, 77, 63 }));
            sewing->deinit();
        });
    }

    // Checks that a change of screen or of the deck's card is held back until the slide out has
    // ended, and that no slide runs while the deck is hidden.
    TEST_F(UIMRXSewingMain, TheRightHandDeckSlidesOutBeforeTheScreenOrItsCardChanges)
    {
        onUi([this] {
            start();
            UIF::CUIFValueModel* right = deck("rightDeck")->getValueModel();
            // The deck is driven by a fader's model, which accepts a new value but keeps reporting
            // the old one until the slide is over.
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(right), nullptr);
            // The order of the cards is the index used elsewhere: 0 is the home menu and 1 the
            // settings dialog.
            EXPECT_EQ(cards("rightDeck"),
                (std::vector { built("homeMenu"), built("settingsDialog"), built("widthDialog"), built("lengthDialog"),
                    built("combiWidthDialog"), built("combiLengthDialog") }));
            EXPECT_EQ(right->getValue(), right->getMin());
            // Six cards make a range of 0 to 5.
            EXPECT_EQ(right->getMax() - right->getMin(), 5.0F);

            // Leaving screen 0: 350 px to the right in eight ticks, then the
            // screen changes with the next one.
            UIF::CUIFValueModel* screen = window->getScreenModel();
            // Taken before the slide, as the reference for how far the deck has moved.
            const int left = built("rightDeck")->outerRect().left;
            ASSERT_TRUE(built("rightDeck")->isShown());
            // While screen 0 is up the screen model must hold the deck's fader as its exit fader,
            // otherwise the screen would change at once.
            ASSERT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(screen)->getExitFader(), nullptr);
            screen->setValue(screen->getMin() + 7);
            drain();
            for (int tick = 1; tick <= 7; ++tick) {
                queue->timerTick();
                drain();
                // During the first seven ticks the request is pending and the model still reports
                // screen 0.
                EXPECT_EQ(screen->getValue(), screen->getMin()) << "tick " << tick;
            }
            // Seven of eight ticks over 350 px come to about 306 px at an even pace, just past the
            // bound of 300.
            EXPECT_GT(built("rightDeck")->outerRect().left, left + 300);
            // The eighth tick ends the slide and the ninth carries out the pending change.
            queue->timerTick();
            drain();
            queue->timerTick();
            drain();
            EXPECT_EQ(screen->getValue(), screen->getMin() + 7);
            // Screen 0 hidden: another change runs no fader of the deck.
            screen->setValue(screen->getMin() + 8);
            ticks(12);
            EXPECT_EQ(screen->getValue(), screen->getMin() + 8);

            // Back on screen 0, a card change waits for the home menu's slide.
            screen->setValue(screen->getMin());
            // Lets the deck slide in again, so that the card change below starts from a deck at
            // rest.
            ticks(12);
            right->setValue(right->getMin() + 1);
            drain();
            EXPECT_EQ(right->getValue(), right->getMin()) << "the home menu slides first";
            // Nine ticks again: eight for the slide and one for the change of card.
            for (int tick = 0; tick < 9; ++tick) {
                queue->timerTick();
                drain();
            }
            EXPECT_EQ(right->getValue(), right->getMin() + 1);
            sewing->deinit();
        });
    }

    // Presses each category button and checks the category, the background and the content card,
    // then goes through the personal file menu in single and in combination mode.
    TEST_F(UIMRXSewingMain, TheHomeMenuStripSetsTheCategoryAndItsCardsFollow)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        onUi([this] { start(); });
        onUi([this] {
            // The control takes choices once its main catalogue reports to it
            // (its initialisation does that on the machine).
            UICSew::CUICSewControl* control = window->getSewControl();
            control->getMainCatalog()->setCatalogCB(control);
            UIF::CUIFValueModel* category = control->getStitchCategoryModel();
            UIF::CUIFValueModel* page = window->getBoundValueModel(sewing::ePersonalPage);
            struct Strip {
                const char* button;
                float category;
                const char* background;
                const char* content;
            };
            // Each row changes the category: practical comes last, so its press starts from
            // history, 8, and has to bring the value back to 1.
            for (const Strip c : { Strip { "categoryDecorative", 2, "categoryBackDecorative", "patternListCard" },
                     Strip { "categoryAlphabets", 3, "categoryBackAlphabets", "patternListCard" },
                     Strip { "categoryButtonholes", 4, "categoryBackButtonholes", "patternListCard" },
                     Strip { "categoryQuilting", 5, "categoryBackQuilting", "patternListCard" },
                     Strip { "categoryPersonal", 6, "categoryBackPersonal", "personalCard" },
                     Strip { "categoryHistory", 8, "categoryBackHistory", "patternListCard" },
                     Strip { "categoryPractical", 1, "categoryBackPractical", "patternListCard" } }) {
                // Puts the personal page on the lists before each press, so that the 0 expected
                // below can only come from the press.
                page->setValue(page->getMin() + 1);
                press(c.button);
                EXPECT_EQ(category->getValue(), c.category) << c.button;
                EXPECT_EQ(showing("categoryBackDeck"), c.background) << c.button;
                EXPECT_EQ(showing("contentDeck"), c.content) << c.button;
                // Every background but the personal one reopens the file
                // menu, and so does the personal button itself.
                EXPECT_EQ(valueOf(page), 0.0F) << c.button;
            }
            // No background card for 7 or 9; the lists show.
            for (const float none : { 7.0F, 9.0F }) {
                // These two categories are set on the model directly, as no button in the strip
                // table above sets them.
                category->setValue(none);
                drain();
                EXPECT_EQ(showing("categoryBackDeck"), "-") << none;
                EXPECT_EQ(showing("contentDeck"), "patternListCard") << none;
            }
            // The personal program: its lists open, the personal button and
            // the back button return to the file menu.
            press("categoryPersonal");
            // Opening the single files turns the page to 1. Both ways back, the category button
            // and the back button, are tried from there.
            press("fileSingleOpen");
            EXPECT_EQ(valueOf(page), 1.0F);
            press("categoryPersonal");
            EXPECT_EQ(valueOf(page), 0.0F);
            press("fileSingleOpen");
            press("personalBack");
            EXPECT_EQ(valueOf(page), 0.0F);
            EXPECT_EQ(showing("fileModeDeck"), "fileSingle");
        });
        // The mode changes while the screens are up, so the file deck has to switch without a
        // rebuild.
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        onUi([this] {
            drain();
            EXPECT_EQ(showing("fileModeDeck"), "fileCombi");
            UIF::CUIFValueModel* screen = window->getScreenModel();
            // Each file button shows its screen (the deck's slide first).
            for (const auto& [button, card] : std::vector<std::pair<const char*, float>> { { "fileCombiSave", 5 },
                     { "fileCombiDelete", 6 }, { "fileCombiLoad", 4 }, { "homeMaximise", 1 } }) {
                // The buttons belong to screen 0, so each round returns there and waits for the
                // slide in before it presses the next one.
                screen->setValue(screen->getMin());
                ticks(12);
                ASSERT_EQ(valueOf(screen), 0.0F);
                press(button);
                // Ten ticks cover the eight of the slide and the one that changes the screen.
                for (int tick = 0; tick < 10; ++tick) {
                    queue->timerTick();
                    drain();
                }
                EXPECT_EQ(valueOf(screen), card) << button;
            }
            sewing->deinit();
        });
    }

    // Goes through the decks of the single pattern card one parameter at a time: length type,
    // view, length control, repeat, segment and action column.
    TEST_F(UIMRXSewingMain, TheSingleCardDecksFollowTheirParameters)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        publish(ranged(PARI::SEW_SHOW_LENGTH_TYPE, 2.0F, 0.0F, 2.0F, 2.0F));
        publish(ranged(PARI::SEW_PATTERN_OVERALL_LENGTH, 1.0F, 0.0F, 100.0F, 2.25F));
        // A float holds 2.25 exactly, so this is a true tie between 2.2 and 2.3. Plain
        // half-to-even formatting would print 2.2, and the check below would notice.
        publish(ranged(PARI::SEW_PATTERN_OVERALL_WIDTH, 1.0F, 0.0F, 100.0F, 2.25F));
        publish(ranged(PARI::SEW_SCALE_X, 1.0F, 0.0F, 10.0F, 1.0F));
        onUi([this] {
            start();
            EXPECT_EQ(showing("centreDeck"), "singleCard");
            EXPECT_EQ(showing("singleLengthDeck"), "singleLength2");
            // Halves away from zero in tenths.
            EXPECT_STREQ(built("singleWidth")->getPresentationModel()->getTextProvider()->getText(), "2.3");
            // The pattern view deck reopens on its normal view.
            UIF::CUIFValueModel* view = deck("singleViewDeck")->getValueModel();
            press("singleFitOn");
            EXPECT_EQ(showing("singleViewDeck"), "singleFitCard");
            deck("rightDeck")->getValueModel()->setValue(0.0F);
            // Leaves screen 0 with the fit view open and comes back. The view must have gone back
            // to index 0 by then, though nothing here sets it.
            window->getScreenModel()->setValue(window->getScreenModel()->getMin() + 7);
            drain();
            for (int tick = 0; tick < 10; ++tick) {
                queue->timerTick();
                drain();
            }
            window->getScreenModel()->setValue(window->getScreenModel()->getMin());
            ticks(12);
            EXPECT_EQ(valueOf(view), 0.0F);
            EXPECT_EQ(showing("singleViewDeck"), "singleNormal");
        });
        struct Mode {
            float mode;
            const char* card;
        };
        // Modes 1, 2, 3, 5, 6 and 7 have cards of their own. 0, 4 and 99 have none and must fall
        // back to the card named 200.
        for (const Mode m : { Mode { 1, "lengthControl1" }, Mode { 2, "lengthControl2" }, Mode { 3, "lengthControl3" },
                 Mode { 5, "lengthControl5" }, Mode { 6, "lengthControl6" }, Mode { 7, "lengthControl7" },
                 Mode { 0, "lengthControl200" }, Mode { 4, "lengthControl200" }, Mode { 99, "lengthControl200" } }) {
            publish(ranged(PARI::SEW_LENGTH_CONTROL_MODE, 0.0F, 0.0F, 200.0F, m.mode));
            onUi([&] { EXPECT_EQ(showing("lengthControlDeck"), m.card) << m.mode; });
        }
        onUi([this] { EXPECT_STREQ(built("lengthControl200")->getHelpId(), "w4794"); });
        // A remainder of 3 brings up the button. With 0 the deck has no current card, which
        // showing() reports as "-".
        for (const auto& [remainder, card] : std::vector<std::pair<float, const char*>> { { 3, "repeatButton" }, { 0, "-" } }) {
            publish(ranged(PARI::SEW_PATTERN_REPEAT_REMAINDER, 0.0F, 0.0F, 99.0F, remainder));
            onUi([&] { EXPECT_EQ(showing("repeatDeck"), card) << remainder; });
        }
        // A whole count prints as one.
        publish(intParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, 3, 0, 99));
        onUi([this] {
            EXPECT_STREQ(built("repeatButton")->getPresentationModel()->getTextProvider()->getText(), "3");
        });
        // The segment button shows at 0 and goes away at 1, the reverse of the repeat button
        // above.
        for (const auto& [change, card] : std::vector<std::pair<float, const char*>> { { 0, "segmentBack" }, { 1, "-" } }) {
            publish(ranged(PARI::SEW_SEGMENT_CHANGE, 0.0F, 0.0F, 1.0F, change));
            onUi([&] { EXPECT_EQ(showing("segmentDeck"), card) << change; });
        }
        onUi([this] {
            // Sum 0: the dialog button; closed, it opens the dialog on its
            // main page, open it returns to the home menu.
            EXPECT_EQ(showing("actionDeck"), "actionDialogCard");
            UIF::CUIFValueModel* open = window->getBoundValueModel(sewing::eSettingsOpen);
            UIF::CUIFValueModel* page = window->getBoundValueModel(sewing::eSettingsPage);
            UIF::CUIFValueModel* right = deck("rightDeck")->getValueModel();
            // Moves the settings to another page first, so that the return to page 0 can be told
            // from a page that was never changed.
            page->setValue(page->getMin() + 4);
            press("actionDialogClosed");
            // The open flag and the page change with the press itself, while the right-hand deck
            // has to slide first and is therefore checked after the ticks.
            EXPECT_EQ(valueOf(open), 1.0F);
            EXPECT_EQ(valueOf(page), 0.0F);
            for (int tick = 0; tick < 10; ++tick) {
                queue->timerTick();
                drain();
            }
            // Index 1 of the right-hand deck is the settings dialog.
            EXPECT_EQ(valueOf(right), 1.0F);
            // Six action items carry the stitch view's name.
            int named = 0;
            // Each comparison adds 0 or 1: five numbered items and the half one make 6.
            for (int i = 0; i < 5; ++i)
                named += std::string(built(("actionItem_" + std::to_string(i)).c_str())->getName()) == "SingleActionView";
            named += std::string(built("actionItemHalf")->getName()) == "SingleActionView";
            EXPECT_EQ(named, 6);
            EXPECT_STREQ(built("singleView")->getName(), "SingleView");
            EXPECT_STREQ(built("singleFitView")->getName(), "FitToWindowSingle");
            sewing->deinit();
        });
    }

    // Checks which widget the shared stitch view draws into as the centre card changes, and that
    // the begin button follows the position in the pattern.
    TEST_F(UIMRXSewingMain, TheShownCardsViewHoldsTheCombiViewFocusAndTheBeginButtonShowsAwayFromTheStart)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        // The first entry is the pattern and the last one the stitch within it, so all zeros is
        // the very start.
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t> { 0, 0, 0 }));
        UICSew::CUICSewStitchView* combiView = nullptr;
        onUi([&] {
            start();
            // Asks for the view by the name the bindings use and so gets the same object. The
            // pointer is kept to look at it again after the mode has changed.
            combiView = UICSew::CUICSewStitchView::getOrCreateView("CombiView");
            EXPECT_EQ(combiView->getFocusWidget(), built("singleView"));
            EXPECT_FALSE(built("singleBegin")->isVisible()) << "at the pattern's first stitch";
        });
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t> { 0, 0, 4 }));
        onUi([&] { EXPECT_TRUE(built("singleBegin")->isVisible()) << "four stitches in"; });
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        onUi([&] {
            EXPECT_EQ(showing("centreDeck"), "combiCard");
            // One card gives the focus up while the other takes it. The single card's release must
            // not clear what the combination card has captured, whichever runs first.
            EXPECT_EQ(combiView->getFocusWidget(), built("combiView")) << "taken over by the combination card";
            sewing->deinit();
        });
    }

    // Checks that the begin button hides while the main shaft runs, also in a widget tree that was
    // built after the shaft had started.
    TEST_F(UIMRXSewingMain, ATreeBuiltAgainWhileTheShaftRunsKeepsTheBeginButtonHidden)
    {
        USSI::CMsgUSSSet::CMsgUSSSetSender shaft;
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        // Away from the start, so that the position alone would show the button and only the shaft
        // can hide it.
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t> { 0, 0, 4 }));
        onUi([&] {
            start();
            EXPECT_TRUE(built("singleBegin")->isVisible()) << "four stitches in";
        });
        USSI::CMsgUSSSet::sendMsgUSSSet(shaft, true);
        // The message crosses threads, so the test waits for it to be handled before it looks at
        // the button.
        oxf::test::settle();
        onUi([&] {
            EXPECT_FALSE(built("singleBegin")->isVisible()) << "the shaft is about to run";
            // The sub-application goes down and comes up again: a new tree.
            sewing->deinit();
            drain();
            // The new button gets no fresh shaft message. It has to come up hidden from the state
            // that outlived the old tree.
            start();
            EXPECT_FALSE(built("singleBegin")->isVisible()) << "the shaft still runs";
        });
        USSI::CMsgUSSSet::sendMsgUSSSet(shaft, false);
        oxf::test::settle();
        onUi([&] {
            // The position has not changed in the meantime, so the stop alone brings the button
            // back.
            EXPECT_TRUE(built("singleBegin")->isVisible()) << "the shaft has stopped";
            sewing->deinit();
        });
    }

    // Counts the rewind requests the sewing controller gets.
    class CRewinds : public SWCI::CMsgSWCRewindToStart::CMsgSWCRewindToStartReceiver {
    public:
        // Runs on the peer thread, where the receiver is created. The test reads the count after
        // the messages have settled.
        void onMessage(const SWCI::CMsgSWCRewindToStart&) override { ++count; }
        int count = 0;
    };

    // Checks the combination card's begin button: hidden at the start, shown on a later pattern,
    // and one rewind request for one touch.
    TEST_F(UIMRXSewingMain, TheCombinationsBeginButtonShowsAwayFromTheStartAndRewindsOnATouch)
    {
        std::unique_ptr<CRewinds> rewinds;
        // The receiver is created and destroyed on the peer thread, which plays the sewing
        // controller here.
        runOn(peer, [&] { rewinds = std::make_unique<CRewinds>(); });
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t> { 0, 0, 0 }));
        onUi([&] {
            start();
            ASSERT_EQ(showing("centreDeck"), "combiCard");
            EXPECT_FALSE(built("combiBegin")->isVisible()) << "at the combination's first stitch";
        });
        // The stitch index is 0 but the pattern is the second one, so being at a pattern's first
        // stitch is not enough to hide the button.
        publish(at(PARI::SEW_ELEMENT_POINTER_INDEX, std::vector<std::int32_t> { 1, 0, 0 }));
        onUi([&] {
            ASSERT_TRUE(built("combiBegin")->isVisible()) << "on the second pattern";
            tap(*built("combiBegin"));
        });
        oxf::test::settle();
        // Exactly one: a touch that reached the action twice, or not at all, would show here.
        EXPECT_EQ(rewinds->count, 1);
        onUi([&] { sewing->deinit(); });
        // Destroyed on its own thread, and after the screens have gone down, so that no request
        // can arrive while it goes.
        runOn(peer, [&] { rewinds.reset(); });
    }

    // Checks the list card for each selection type, the number of items per page, and the ways
    // into and out of the number entry.
    TEST_F(UIMRXSewingMain, ThePatternListsFollowTheSelectionTypeAndTheNumberEntryReturns)
    {
        onUi([this] {
            start();
            UICSew::CUICSewControl* control = window->getSewControl();
            control->getMainCatalog()->setCatalogCB(control);
            // Starts in category 2, decorative, whose content is the pattern lists, so that the
            // list deck is the one on show.
            control->getStitchCategoryModel()->setValue(2.0F);
            drain();
            struct Type {
                std::int32_t type;
                const char* card;
            };
            // Types 2, 6 and 9 have no card and leave the deck empty. Type 5, the number entry, is
            // tried further down by its button.
            for (const Type t : { Type { 1, "listPatterns" }, Type { 3, "listFolders" }, Type { 4, "listAlphabet" },
                     Type { 7, "listBanners" }, Type { 2, "-" }, Type { 6, "-" }, Type { 9, "-" } }) {
                control->setSelectionType(t.type);
                drain();
                EXPECT_EQ(showing("listDeck"), t.card) << t.type;
            }
            // Items a page, and the scroll step of a page.
            for (const auto& [list, items] : std::vector<std::pair<const char*, int>> { { "listPatternsList", 12 },
                     { "listFoldersList", 8 }, { "listAlphabetList", 12 }, { "listBannersList", 4 },
                     { "listHistoryList", 8 } })
                EXPECT_EQ(dynamic_cast<UIF::CUIFList*>(built(list))->getItemCount(), items) << list;

            // The number entry asks for 5 over the pattern grid and stays up
            // when asked again; cancel returns to the grid without a number.
            control->setSelectionType(1);
            drain();
            press("listPatternsNumber");
            // The number entry is a selection type of its own, 5, and the type it was opened from,
            // 1, has to be remembered for the way back.
            EXPECT_EQ(control->getSelectionType(), 5);
            EXPECT_EQ(showing("listDeck"), "listNumber");
            for (const char* key : { "listNumberKey1", "listNumberKey2", "listNumberKey3" })
                press(key);
            // The digits are appended in the order pressed, so 1, 2 and 3 give "123".
            EXPECT_STREQ(control->getPatternNumberText()->getText(), "123");
            press("listNumberCancel");
            EXPECT_EQ(control->getSelectionType(), 1);
            EXPECT_EQ(showing("listDeck"), "listPatterns");
            // Shown again, the field starts empty.
            press("listPatternsNumber");
            // The "123" typed before the cancel must not come back when the entry opens again.
            EXPECT_STREQ(control->getPatternNumberText()->getText(), "");
            press("listNumberLeave");
            EXPECT_EQ(control->getSelectionType(), 1);
            // A category press over the number entry restores the list first.
            press("listPatternsNumber");
            press("categoryAlphabets");
            // One press does two things: it restores type 1 and then sets category 3. A category
            // change alone would leave the number entry open over the new list.
            EXPECT_EQ(control->getSelectionType(), 1);
            EXPECT_EQ(control->getStitchCategoryModel()->getValue(), 3.0F);
            sewing->deinit();
        });
    }

    // Checks what the combination card shows at first, the names its stitch panels carry, and
    // which list items take the delete gesture.
    TEST_F(UIMRXSewingMain, TheCombinationCardShowsInCombinationMode)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        onUi([this] {
            start();
            EXPECT_EQ(showing("centreDeck"), "combiCard");
            // Without the fabric-feed X component: the narrow switch alone.
            EXPECT_EQ(showing("combiModeDeck"), "combiModeNarrow");
            // The third number of placeOf() is the width.
            EXPECT_EQ(placeOf(built("combiModeSwitch"))[2], 65);
            EXPECT_FALSE(built("combiEdit")->isShown());
            // Width and length both begin on the card for one pattern, not the one for all.
            EXPECT_EQ(showing("combiWidthDeck"), "combiWidthOne");
            EXPECT_EQ(showing("combiLengthDeck"), "combiLengthOne");
            // The stitch views find their panels by these names.
            std::map<std::string, int> names;
            // Counts how often each name occurs among the seventeen panels. The two fit views
            // share one name, as do the six items of each column, so the expected counts add up to
            // 17.
            for (const char* n : { "singleView", "singleFitView", "combiView", "combiFitOneView", "combiFitAllView",
                     "actionItem_0", "actionItem_1", "actionItem_2", "actionItem_3", "actionItem_4", "actionItemHalf",
                     "combiItem_0", "combiItem_1", "combiItem_2", "combiItem_3", "combiItem_4", "combiItemHalf" })
                ++names[built(n)->getName()];
            // The first five list items take the delete gesture, the half one none.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(built(("combiItem_" + std::to_string(i)).c_str())->addPointerUpCB(nullptr), 1U) << i;
            // The call's result tells how many callbacks were there before: 1 on an item with the
            // delete gesture, 0 on the half item.
            EXPECT_EQ(built("combiItemHalf")->addPointerUpCB(nullptr), 0U);
            EXPECT_EQ(names, (std::map<std::string, int> { { "SingleView", 1 }, { "FitToWindowSingle", 1 },
                                 { "CombiView", 1 }, { "FitToWindowCombi", 2 }, { "SingleActionView", 6 },
                                 { "CombiActionView", 6 } }));
            sewing->deinit();
        });
    }

    // Item p of the pattern column draws pattern p whichever pattern is
    // selected; the items past the last pattern draw none.
    TEST_F(UIMRXSewingMain, EachItemOfThePatternColumnDrawsItsOwnPattern)
    {
        publish(at(PARI::SEW_MODE_IS_COMBINATION, true));
        UICSew::CUICSewStitchSnapshotCombination* combination = nullptr;
        onUi([&] {
            start();
            combination = dynamic_cast<UICSew::CUICSewStitchSnapshotCombination*>(
                window->getSewControl()->getCombinationSnapshot());
            ASSERT_NE(combination, nullptr);
            // The preview has to be initialised here before the stitches are sent, so that the
            // message below finds it ready to take them.
            combination->initialize(UICI::CUIConfirmationTokenPtr());
        });
        // One segment of four equal steps. The sideways step differs between the two patterns,
        // 2000 and 0, so they are not copies of each other.
        const auto stitches = [](std::int32_t dx) {
            return std::vector<std::vector<UICSew::test::Step>> { std::vector<UICSew::test::Step>(4, { dx, 1000 }) };
        };
        // Sent from the peer thread, as the sewing controller would do it.
        runOn(peer, [&] {
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender().send(
                UICSew::test::makeStitches({ { .index = 0, .segments = stitches(2000) },
                    { .index = 1, .segments = stitches(0) } }),
                true);
        });
        // First the message has to arrive, then the UI thread has to work off what it set going;
        // with one of the two left out the items might still be empty.
        oxf::test::settle();
        drainOnUi();
        // Repeats the check with each pattern selected, since an item wrongly bound to the
        // selected pattern would pass for one of the two.
        for (const std::int32_t selected : { 0, 1 }) {
            publish(at(PARI::SEW_ELEMENT_PATTERN_INDEX, selected));
            onUi([&] {
                // Guards the loop: with no patterns at all, null would equal null for each item
                // and the test would pass without proving anything.
                ASSERT_EQ(combination->getPatternCount(), 2U);
                for (std::size_t i = 0; i < 6; ++i) {
                    const std::string item = i < 5 ? "combiItem_" + std::to_string(i) : "combiItemHalf";
                    UIF::CUIFPresentationModel* drawn = built(item.c_str())->getPresentationModel();
                    // Items 0 and 1 must hold the very objects of the snapshot. From item 2 on
                    // both sides are null.
                    EXPECT_EQ(drawn != nullptr ? dynamic_cast<UICSew::CUICSewStitchSnapshotPattern*>(drawn) : nullptr,
                        combination->getPatternAt(i))
                        << item << " with pattern " << selected << " selected";
                }
            });
        }
        onUi([this] { sewing->deinit(); });
    }

    // Checks that the alarm button finds the clock window at the time of the press, with none
    // registered before, one during and none after.
    TEST_F(UIMRXSewingMain, TheAlarmButtonOpensAndClosesTheRegisteredClockWindow)
    {
        onUi([this] {
            start();
            // Its own action, past the hit test: the alarm button shows only
            // while an alarm is set on the clock, which the fixture has not.
            clickDirect("mainSideAlarmButton");
            {
                // The clock counts as registered for as long as this object lives, and the inner
                // block ends its life before the last press.
                CFakeClock clock;
                clickDirect("mainSideAlarmButton");
                clickDirect("mainSideAlarmButton");
                // The press made before the clock existed is not counted.
                EXPECT_EQ(clock.toggles, 2) << "open, then close";
            }
            // None registered any more: the press does nothing.
            clickDirect("mainSideAlarmButton");
            sewing->deinit();
        });
    }

    // Checks that showing the centre panel sets up two knob mappings and that leaving it removes
    // exactly those two, over several rounds.
    TEST_F(UIMRXSewingMain, TheCentrePanelMapsTheKnobsWhileShownAndPopsItsOwnMappings)
    {
        std::unique_ptr<CKnobApp> app;
        onUi([&] {
            // Must exist before start(), because the panel maps the knobs as it comes up and those
            // calls have to reach the log.
            app = std::make_unique<CKnobApp>(worker.thread.get());
            start();
        });
        const std::vector<std::string> shown { "push 1 on 215 380/0", "push 2 on 216 460/0" };
        // Each pop names the push it undoes, so a panel that took down a mapping of someone else
        // would fail here.
        const std::vector<std::string> hidden { "pop 1 of push 1 on 215 380/0", "pop 2 of push 2 on 216 460/0" };
        onUi([&] {
            EXPECT_EQ(app->log, shown);
            UIF::CUIFValueModel* screen = window->getScreenModel();
            // Five rounds show that nothing piles up: each return logs the same two pushes with
            // the same numbers, 1 and 2.
            for (int cycle = 0; cycle < 5; ++cycle) {
                // Cleared before each change, so that the log holds that one change alone.
                app->log.clear();
                screen->setValue(screen->getMin() + 7);
                for (int tick = 0; tick < 10; ++tick) {
                    queue->timerTick();
                    drain();
                }
                EXPECT_EQ(app->log, hidden) << cycle;
                app->log.clear();
                screen->setValue(screen->getMin());
                ticks(12);
                EXPECT_EQ(app->log, shown) << cycle;
            }
            sewing->deinit();
            drain();
        });
        // Goes after the screens are down, so that their last calls still find the app.
        onUi([&] { app.reset(); });
    }

    // Checks that one press both runs the editor's action and changes the screen, in that order.
    TEST_F(UIMRXSewingMain, ThePirelformButtonRunsTheEditorsActionTwentyThenOpensItsScreen)
    {
        // The factory outlives the window, which lets go of the editor last.
        auto parts = std::make_shared<CEditorParts>();
        // The button stands on the single pattern's centre panel.
        publish(at(PARI::SEW_MODE_IS_COMBINATION, false));
        // Registered before the editor is created, so the clean-up also runs if an assertion ends
        // the test early.
        atKitEnd([this, parts] {
            onUi([this, parts] {
                // The order matters: the window gives up the editor first, then the factory is
                // taken away, and the test's own reference goes last.
                endSewing();
                UICSew::CUICSewWin::setPartsFactory(nullptr);
                parts->editor->release();
            });
        });
        onUi([&] {
            parts->editor = new CRecordingEditor();
            // The test holds a reference of its own, so the editor and its list of actions can
            // still be read after the window has let go.
            parts->editor->addRef();
            // Set before start(), since the window gets its editor through the factory.
            UICSew::CUICSewWin::setPartsFactory(parts.get());
            start();
            press("actionPirelform");
            // Checked before any further tick: the action runs with the press, while the screen
            // still waits for the deck's slide.
            EXPECT_EQ(parts->editor->actions, std::vector<std::int32_t> { 20 });
            for (int tick = 0; tick < 10; ++tick) {
                queue->timerTick();
                drain();
            }
            // Screen 15 counted from the minimum, reached after the slide.
            EXPECT_EQ(valueOf(window->getScreenModel()), 15.0F);
            sewing->deinit();
            drain();
        });
    }

    // Goes through the side bar's decks: tension, bobbin level, winder and stitch plate, each at
    // the values where the card changes.
    TEST_F(UIMRXSewingMain, TheSideBarDecksFollowTheirModels)
    {
        using namespace std::chrono_literals;
        publishSideBar();
        publish(at(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, true));
        publish(at(PARI::ZEL_THREADLESS_STITCHING, false));
        // The plate deck looks the current name up in this list; "Punch" is in it and so has a
        // card.
        publish(at(PARI::ZEL_STITCH_PLATE_AVAILABLE_NAMES, std::vector<std::string> { "0mm", "Punch" }));
        publish(at(PARI::ZEL_STITCH_PLATE_NAME, std::string("Punch")));
        onUi([this] {
            start();
            EXPECT_EQ(showing("mainSideTensionDeck"), "mainSideTension5") << "the default tension";
            // The builder's maximum rule leaves the percentage's range.
            UIF::CUIFValueModel* level = deck("mainSideTensionDeck")->getValueModel();
            // The deck's ten cards must not narrow the model to 0 to 9: it is a percentage, and
            // the cards are worked out from its full range.
            EXPECT_EQ(level->getMin(), -100.0F);
            EXPECT_EQ(level->getMax(), 100.0F);
            // At the default tension with no offset nothing is modified, so the button is not
            // highlighted.
            EXPECT_FALSE(built("mainSideTensionButton")->getPresentationModel()->isSelected());
            EXPECT_EQ(showing("mainSideBobbinDeck"), "mainSideBobbinPlain") << "no fill level";
            EXPECT_EQ(showing("mainSidePlateNames"), "mainSidePlatePunch");
            // Needle and feed-dog switch are inert while patterns cannot be selected.
            for (const char* name : { "mainSideNeedleButton", "mainSideFeedDogSwitch" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(name))->getEnabledModel(),
                    window->getSewControl()->getSelectionTypeModel())
                    << name;
        });
        // Tension 0 ... 10 around 5: 20 % a step.
        struct Tension {
            float value;
            const char* card;
        };
        // The card is the percentage above -100 divided by 20, rounded down. 0.95 is 81 % below 5,
        // so 19 / 20 gives card 0, while 1.0 gives 20 / 20, card 1. 8.95 gives 179 / 20, card 8.
        // At 10 the result would be 10, which is held at the last card, 9.
        for (const Tension t : { Tension { 0.0F, "mainSideTension0" }, Tension { 0.95F, "mainSideTension0" },
                 Tension { 1.0F, "mainSideTension1" }, Tension { 8.95F, "mainSideTension8" },
                 Tension { 9.0F, "mainSideTension9" }, Tension { 10.0F, "mainSideTension9" } }) {
            publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, t.value));
            oxf::test::advance(2s);
            onUi([&] {
                EXPECT_EQ(showing("mainSideTensionDeck"), t.card) << t.value;
                EXPECT_TRUE(built("mainSideTensionButton")->getPresentationModel()->isSelected()) << t.value;
            });
        }
        publish(ranged(PARI::SEW_THREAD_TENSION, 5.0F, 0.0F, 10.0F, 5.0F));
        // The tension is back at its default, so the highlight can only come from the offset.
        publish(ranged(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F, -5.0F, 5.0F, 1.0F));
        onUi([&] { EXPECT_TRUE(built("mainSideTensionButton")->getPresentationModel()->isSelected()) << "offset"; });

        struct Bobbin {
            float level;
            const char* state;
            const char* tag;
        };
        // A lower value brings a higher card number. 18 is still inside the range that shows a
        // level, and 18.1 is already outside it and shows the plain bobbin.
        for (const Bobbin b : { Bobbin { 18.0F, "mainSideFillPanel", "mainSideLevel1" },
                 Bobbin { 12.0F, "mainSideFillPanel", "mainSideLevel2" },
                 Bobbin { 8.0F, "mainSideFillPanel", "mainSideLevel3" },
                 Bobbin { 18.1F, "mainSideBobbinPlain", nullptr } }) {
            publish(at(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, b.level));
            onUi([&] {
                EXPECT_EQ(showing("mainSideBobbinDeck"), b.state) << b.level;
                // The plain bobbin has no level card to check.
                if (b.tag != nullptr) {
                    EXPECT_EQ(showing("mainSideLevelDeck"), b.tag) << b.level;
                }
            });
        }
        publish(ranged(PARI::ZEL_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, 0.0F, 1.0F, 1.0F));
        onUi([&] {
            EXPECT_EQ(showing("mainSideWinderDeck"), "mainSideWinderOn");
            EXPECT_STREQ(built("mainSideWinderOn")->getName(), "_noPlayPauseDecoration");
        });

        struct Plate {
            float width;
            const char* card;
            const char* widths;
        };
        // A width of 5.5 or 9 leads to a second deck within the card, chosen by the width; 1.0
        // leads to the deck chosen by the plate's name. The name mainSidePlateNames stands for a
        // card here and for a deck below.
        for (const Plate p : { Plate { 1.0F, "mainSidePlateNames", nullptr },
                 Plate { 5.5F, "mainSidePlateWidths", "mainSidePlateNames55" },
                 Plate { 9.0F, "mainSidePlateWidths", "mainSidePlateNames9" } }) {
            publish(ranged(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, p.width));
            onUi([&] {
                EXPECT_EQ(showing("mainSidePlateDeck"), p.card) << p.width;
                if (p.widths != nullptr) {
                    EXPECT_EQ(showing("mainSidePlateWidths"), p.widths) << p.width;
                }
            });
        }
        // A plate name the list does not hold: no card.
        publish(ranged(PARI::ZEL_MAX_STITCH_WIDTH, 9.0F, 0.0F, 9.0F, 1.0F));
        // The width was put back to 1.0 just before, so the deck by name is in use again when the
        // unknown name arrives.
        publish(at(PARI::ZEL_STITCH_PLATE_NAME, std::string("Cut")));
        onUi([&] {
            EXPECT_EQ(showing("mainSidePlateNames"), "-");
            sewing->deinit();
        });
    }

} // namespace
} // namespace UIMRX
