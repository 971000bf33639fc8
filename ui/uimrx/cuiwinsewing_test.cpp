/*
 * Drives the sewing sub-application through its life and checks the window's widget tree, models,
 * stitch views, knob bindings and painted pixels. Work on widgets and models goes through onUi,
 * and queued messages take effect only at a drain, so the checks follow the pattern of act, drain,
 * then expect. Four fixtures extend the common window fixture: a plain one, one with stitch
 * snapshot parts, one with knob services and long help pages, and one with single-colour faces. A
 * tree exists between init and deinit of the sub-application, and the widget lookups by name work
 * only in that span.
 */
#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/csewingwindowfixture.h"

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cfacearchive.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuibitmapstreamfactory.h"
#include "ui/uicutil/cuimanualincrementencoder.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    class UIMRXSewingWindow : public test::CSewingWindowFixture {
    protected:
        // One kit timer tick followed by a drain, so that messages posted by the tick are handled
        // before the caller checks anything. Without the drain a check would see the state before
        // the tick.
        void tick()
        {
            queue->timerTick();
            drain();
        }
    };
    using test::CSewing;

    TEST_F(UIMRXSewingWindow, TheFrameHoldsItsDecksCardsAndModels)
    {
        // The first init makes the window as well as the tree, which is why the window pointer is
        // checked only afterwards. A failed ASSERT inside a lambda leaves that lambda alone, so
        // this one stands in the test body, where it stops the whole test.
        onUi([this] { sewing->init(); });
        ASSERT_NE(window, nullptr);
        onUi([this] {
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(window->getRoot(), built("root"));
            EXPECT_EQ(built("outerDeck")->parent(), built("root"));
            EXPECT_EQ(cards("outerDeck"), (std::vector { built("backgroundPanel"), built("blankPanel") }));
            EXPECT_EQ(cards("tutorialDeck"), (std::vector { built("screensPanel"), built("overlayPanel") }));
            std::vector<UIF::CUIFWidget*> screens;
            // The card order is the contract here: screen0 to screen15 must sit in the deck at the
            // index in their name, because the screen model picks a card by number.
            for (int i = 0; i < 16; ++i)
                screens.push_back(built(("screen" + std::to_string(i)).c_str()));
            EXPECT_EQ(cards("screenDeck"), screens);
            EXPECT_EQ(cards("pageDeck"), (std::vector { built("hourglassCard"), built("pageCard") }));
            for (const char* name : { "root", "outerDeck", "backgroundPanel", "tutorialDeck", "screensPanel",
                     "screenDeck", "overlayPanel" })
                EXPECT_TRUE(built(name)->hasStatus(0x8000)) << name;
            EXPECT_FALSE(built("blankPanel")->hasStatus(0x8000));

            // Each deck's model runs over its cards; the outer deck follows
            // the hidden model, the tutorial deck the tutorial-active model.
            EXPECT_EQ(deck("outerDeck")->getValueModel(), window->getSubAppStateModel());
            EXPECT_EQ(deck("tutorialDeck")->getValueModel(), window->getSewControl()->getTutorialActiveModel());
            UIF::CUIFValueModel* screen = deck("screenDeck")->getValueModel();
            EXPECT_EQ(screen, window->getScreenModel());
            // The model has to be the fader's kind, since a screen change may have to wait for an
            // exit fader, and a plain value model has no place for one.
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(screen), nullptr);
            // Only the span is checked, as the minimum need not be 0: sixteen cards have indexes 0
            // to 15, so maximum less minimum is 15. For the same reason a card's index is the
            // value less the minimum.
            EXPECT_FLOAT_EQ(screen->getMax() - screen->getMin(), 15.0F);
            for (const char* name : { "outerDeck", "tutorialDeck", "pageDeck" }) {
                UIF::CUIFValueModel* m = deck(name)->getValueModel();
                EXPECT_FLOAT_EQ(m->getMax() - m->getMin(), 1.0F) << name;
            }
            // The shared models, made after the root in the frame's order;
            // only the disabled twin is disabled.
            const std::vector<UIF::CUIFValueModel*> shared = window->getSharedModels();
            // The array repeats the order in which the builder reports the shared models, so a
            // model added or moved there has to be moved here too. Index 1 is the disabled twin,
            // which the loop relies on when it expects every index but 1 to be enabled.
            const std::int32_t order[] = { sewing::eSettingsOpen, sewing::eDisabledTwin, sewing::ePersonalPage,
                sewing::eSettingsPage, sewing::eBalanceOpen };
            ASSERT_EQ(shared.size(), std::size(order));
            for (std::size_t i = 0; i < shared.size(); ++i) {
                EXPECT_EQ(shared[i], window->getBoundValueModel(order[i])) << i;
                EXPECT_EQ(shared[i]->isEnabled(), i != 1) << i;
            }
            // The sewing screens' lists keep their scroll buttons.
            EXPECT_TRUE(UIF::CUIFList::hasGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons));
            // The hidden model was set before the build: the blank card shows.
            EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), 1.0F);
        });
        // The wiring ends with the tutorial's history links and its close.
        const auto& late = sewing::kLateBindings;
        // Guards the subtractions below: the size is unsigned, so with two entries the size less 3
        // would wrap round to a huge index instead of going negative.
        ASSERT_GE(late.size(), 3U);
        EXPECT_STREQ(late[late.size() - 3], "tutorialHelp history back pageBack");
        EXPECT_STREQ(late[late.size() - 2], "tutorialHelp history forward pageForward");
        EXPECT_STREQ(late[late.size() - 1], "tutorialClose selects tutorialDeck+0");
        onUi([this] { sewing->deinit(); });
    }

    TEST_F(UIMRXSewingWindow, ASecondBuildOnlyRedrawsAndCloseMakesRoomForANewTree)
    {
        onUi([this] {
            sewing->init();
            UIF::CUIFWidget* first = window->getRoot();
            // Empties the queue of what init posted, so that the one message found below can only
            // come from the second build.
            drain();
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), first);
            // An ASSERT, because the pop that follows needs a message to take.
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, PegMessage::draw);
            // The redraw goes to the parent handed to buildLayout, the fixture's root, and not to
            // the window's own root widget.
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty());

            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_EQ(window->findBuilt("screenDeck"), nullptr);
            // A second close without a tree must do nothing; a caller need not track whether the
            // window is already closed.
            window->close();
            // The closed tree is freed through the queue, so draining here lets the old tree go
            // before the next one is built.
            drain();
            window->buildLayout(root);
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(cards("screenDeck").size(), 16U);
            sewing->deinit();
            EXPECT_EQ(window->getRoot(), nullptr);
            drain();
            // Initialise again: a complete new tree.
            sewing->init();
            EXPECT_EQ(cards("screenDeck").size(), 16U);
            // The sub-application's adapter (its table holds it without a
            // reference: the binders take one).
            UICI::CUIParamAdapter* offset = window->getParamAdapter(214);
            offset->addRef();
            // The same pointer must come back while a reference is held, which shows that looking
            // up an id does not make a fresh adapter for each call. The reference taken above is
            // given back right after.
            EXPECT_EQ(window->getParamAdapter(214), offset);
            offset->release();
            sewing->deinit();
        });
    }

    // The hidden model over the sub-application's steps: the blank card
    // while initialising, in setup and while going down.
    TEST_F(UIMRXSewingWindow, TheOuterDeckFollowsTheSubApplicationsSteps)
    {
        struct SStep {
            const char* step;
            float hidden;
        };
        // The rows form one sequence, each starting from the state the row before left, so they
        // cannot be reordered or run singly. A hidden value of 1 selects the outer deck's second
        // card, the blank one, and 0 the background.
        const SStep steps[] = { { "initialise", 1 }, { "start run mode", 0 }, { "enter setup", 1 }, { "exit setup", 0 },
            { "deinitialise", 1 } };
        onUi([this, &steps] {
            for (const SStep& s : steps) {
                // Copied to a string so that the comparisons below look at the text and not at
                // pointers. A name that matches no branch ends in the last one and takes the
                // sub-application down, so a new step needs its own branch.
                const std::string step = s.step;
                if (step == "initialise")
                    sewing->init();
                else if (step == "start run mode")
                    sewing->onStartRunMode(0, 1);
                else if (step == "enter setup")
                    sewing->onEnterSetup();
                else if (step == "exit setup")
                    sewing->onExitSetup();
                else
                    sewing->deinit();
                EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), s.hidden) << s.step;
            }
            // Going down closes the tree.
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    // The deck shows the card of the model's value less its minimum; an empty
    // card never shows, so the value stands for the card until the screens
    // hold their widgets.
    TEST_F(UIMRXSewingWindow, TheScreenModelReselectsTheMainScreen)
    {
        struct SCase {
            float value;
            float shown;
        };
        // Each row acts on the card the row before left. Setting 7 shows 7; setting 7 again
        // selects the shown screen and so opens 0; setting 0 while 0 is shown stays at 0; then 15
        // shows 15, and 15 again returns to 0.
        const SCase cases[] = { { 7, 7 }, { 7, 0 }, { 0, 0 }, { 15, 15 }, { 15, 0 } };
        onUi([this, &cases] {
            sewing->init();
            UIF::CUIFValueModel* screen = window->getScreenModel();
            for (const SCase& c : cases) {
                screen->setValue(screen->getMin() + c.value);
                EXPECT_FLOAT_EQ(screen->getValue() - screen->getMin(), c.shown) << "after " << c.value;
            }
            sewing->deinit();
        });
    }

    // The stitch views need the control's combination preview.
    class UIMRXSewingViews : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            // Set before the base fixture starts, so that the sewing control finds the factory
            // when it is made and can build its combination preview.
            UICSew::CUICSewControl::setPartsFactory(&UICSew::CUICSewStitchSnapshotPartsFactory::getInstance());
            CSewingWindowFixture::SetUp();
        }
        void TearDown() override
        {
            CSewingWindowFixture::TearDown();
            // The factory is a class-wide setting, so it is cleared to keep it out of tests that
            // run without the preview, and only once the fixture that used it is down.
            UICSew::CUICSewControl::setPartsFactory(nullptr);
        }
    };

    using UICSew::rgb;
    using UICSew::TColour;
    constexpr TColour kWhite = rgb(240, 240, 240);
    constexpr TColour kBlue = rgb(20, 20, 255, 50);

    // Every setting of the fourteen views after the first build: what the
    // view table sets, the view's defaults where it sets nothing.
    struct SView {
        const char* name;
        // True when the view must draw from the control's combination snapshot; false when the
        // build must leave the view without a source, as for the two editor views.
        bool combination;
        TColour line;
        TColour highlight;
        // One numerator and one denominator stand for both axes, so a view scaled differently in X
        // and Y cannot be described by this table.
        int relief, highlightMode, highlightWidth, placement, scaleNum, scaleDen;
        float zoom;
        int shiftX, offsetY;
        std::optional<TColour> grid;
        int repeat, patternRepetitions, icon, inset;
        bool balanced, multiMove, needle;
        std::optional<TColour> marker;
    };
    const std::optional<TColour> kNone;
    // The values are matched to the fields by position, and neighbouring integers can be swapped
    // without a compile error. Compare the two preview rows: ModifyPreviewView has a repeat of 30
    // and 1 pattern repetition, while EditorPreviewView has a repeat of 1 and 30 pattern
    // repetitions.
    const SView kViews[] = {
        { "CombiView", true, kWhite, kBlue, 1, 1, 3, 5, 54, 9000, 1.0F, 0, 76, kNone, 1, 1, 2, 0, false, false, true,
            kNone },
        { "SingleView", true, kWhite, kBlue, 1, 3, 3, 5, 54, 9000, 1.0F, 0, 76, kNone, 1, 10, 2, 0, false, false, true,
            kNone },
        { "BalanceView", true, kWhite, kWhite, 1, 0, 1, 4, 54, 9000, 1.0F, 0, 0, kNone, 1, 10, 2, 0, true, false, false,
            kNone },
        { "BalanceViewSideWay", true, kWhite, kWhite, 1, 0, 1, 0, 1, 1, 0.7F, 0, 0, kNone, 1, 10, 2, 0, true, false,
            false, kNone },
        { "ModifyView", true, kWhite, kBlue, 1, 1, 3, 1, 1, 1, 1.0F, 0, 0, rgb(255, 255, 255, 220), 1, 1, 2, 0, false,
            true, false, kNone },
        { "ModifyPreviewView", true, kWhite, kWhite, 0, 0, 1, 4, 54, 30000, 1.0F, 0, 0, kNone, 30, 1, 0, 0, false,
            false, false, kNone },
        { "EditorView", false, kWhite, kBlue, 1, 1, 3, 4, 320, 9000, 1.0F, 35, 0, rgb(255, 255, 255, 220), 1, 1, 0, 0,
            false, false, true, kNone },
        { "EditorPreviewView", false, kWhite, kWhite, 0, 0, 1, 4, 80, 20000, 1.0F, 0, 0, kNone, 1, 30, 0, 0, false,
            false, false, kNone },
        { "SaveCombiView", true, kWhite, kWhite, 1, 0, 1, 3, 1, 1, 1.0F, 0, 0, kNone, 1, 1, 0, 0, false, false, false,
            kNone },
        { "FitToWindowCombi", true, kWhite, kBlue, 1, 1, 3, 0, 1, 1, 0.9F, 0, 0, kNone, 1, 1, 0, 0, false, false, true,
            kNone },
        { "FitToWindowSingle", true, kWhite, kBlue, 1, 3, 3, 0, 1, 1, 0.9F, 0, 0, kNone, 1, 1, 0, 0, false, false, true,
            kNone },
        { "SingleActionView", true, rgb(0, 0, 0, 220), rgb(0, 0, 255), 0, 3, 1, 0, 1, 1, 0.8F, 0, 0, kNone, 1, 1, 0, 0,
            false, false, false, kNone },
        { "CombiActionView", true, rgb(0, 0, 0, 200), rgb(0, 0, 0, 50), 0, 1, 1, 0, 1, 1, 0.8F, 0, 0, kNone, 1, 1, 1, 5,
            false, false, false, rgb(0, 0, 0, 80) },
        { "CombiHorizontalActionView", true, rgb(0, 0, 0, 200), rgb(0, 0, 0, 50), 0, 1, 1, 2, 1, 1, 0.8F, 0, 0, kNone,
            1, 1, 1, 5, false, false, false, rgb(0, 0, 0, 80) },
    };

    void expectView(const SView& e, UICSew::CUICSewStitchView* v, UICSew::CUICSewStitchSnapshot* source)
    {
        // Leaves this function alone when the view is not found, so the caller still checks the
        // remaining rows. The name is streamed by hand because the trace that adds it to the later
        // messages starts only on the next line.
        ASSERT_NE(v, nullptr) << e.name;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(v->snapshot, e.combination ? source : nullptr);
        EXPECT_EQ(v->lineColour, e.line);
        // The view's highlight colour is optional, so the expected one is wrapped; a view whose
        // highlight was never set then fails instead of being compared as a colour.
        EXPECT_EQ(v->highlightColour, std::optional<TColour>(e.highlight));
        EXPECT_EQ(v->reliefMode, e.relief);
        EXPECT_EQ(v->highlightMode, e.highlightMode);
        EXPECT_EQ(v->highlightWidth, e.highlightWidth);
        // The line width has no column because it is 1 for every view in the table.
        EXPECT_EQ(v->lineWidth, 1);
        EXPECT_EQ(v->mappingMode, e.placement);
        EXPECT_EQ(v->mapping.scaleNumX, e.scaleNum);
        EXPECT_EQ(v->mapping.scaleNumY, e.scaleNum);
        EXPECT_EQ(v->mapping.scaleDenX, e.scaleDen);
        EXPECT_EQ(v->mapping.scaleDenY, e.scaleDen);
        EXPECT_FLOAT_EQ(v->mapping.zoom, e.zoom);
        EXPECT_EQ(v->focusShiftX, e.shiftX);
        EXPECT_EQ(v->originOffsetY, e.offsetY);
        EXPECT_EQ(v->gridColour, e.grid);
        EXPECT_EQ(v->repeatCount, e.repeat);
        EXPECT_EQ(v->patternRepetitions, e.patternRepetitions);
        EXPECT_EQ(v->iconMode, e.icon);
        EXPECT_EQ(v->markerInset, e.inset);
        EXPECT_EQ(v->balanced, e.balanced);
        EXPECT_EQ(v->multiMove, e.multiMove);
        EXPECT_EQ(v->markCurrentStitch, e.needle);
        EXPECT_EQ(v->markerColour, e.marker);
    }

    TEST_F(UIMRXSewingViews, TheBuildSetsEveryCellOfTheViewsAndLeavesTheRest)
    {
        onUi([this] {
            // A fresh registry: the first build meets the views' defaults.
            UICSew::CUICSewStitchView::releaseViews();
            sewing->init();
            auto* source = dynamic_cast<UICSew::CUICSewStitchSnapshot*>(window->getCombinationSnapshot());
            // Without this check a null source would equal the null snapshot of a view that was
            // never given one, and the rows that need the combination would pass for the wrong
            // reason.
            ASSERT_NE(source, nullptr);
            std::vector<UICSew::CUICSewStitchView*> first;
            for (const SView& e : kViews) {
                first.push_back(UICSew::CUICSewStitchView::findView(e.name));
                expectView(e, first.back(), source);
            }
            // What the table leaves is the view's own: a zoom and an offset
            // changed on screen survive a rebuild, the set cells are set
            // again, and each name keeps its one view.
            UICSew::CUICSewStitchView* modify = UICSew::CUICSewStitchView::findView("ModifyView");
            modify->getZoom()->setValue(2.0F);
            // Mode 2 differs from the 1 in this view's row, so finding 1 after the second init
            // proves that the build wrote the cell again. The zoom of 2 and the offset of 9 are
            // the opposite case and must still be there.
            modify->highlightMode = 2;
            modify->originOffsetY = 9;
            sewing->deinit();
            sewing->init();
            EXPECT_FLOAT_EQ(modify->mapping.zoom, 2.0F);
            EXPECT_EQ(modify->originOffsetY, 9);
            EXPECT_EQ(modify->highlightMode, 1);
            for (std::size_t i = 0; i < std::size(kViews); ++i)
                EXPECT_EQ(UICSew::CUICSewStitchView::findView(kViews[i].name), first[i]) << kViews[i].name;
            sewing->deinit();
        });
    }

    // The tutorial over the real knob services: knob 1 and knob 2 each hold
    // one binding of the sewing screens beneath the overlay's.
    // Help pages of many lines, so that the tutorial's page scrolls.
    using CPages = UIF::test::CLongPageFactory;
    class UIMRXSewingTutorial : public test::CSewingWindowFixture {
    protected:
        void SetUp() override
        {
            // The long pages have to be in place before the fixture starts, since the help page is
            // loaded while the tree is built and not when it is first shown. They are dropped last
            // for the same reason.
            pages = std::make_unique<CPages>();
            CSewingWindowFixture::SetUp();
            onUi([this] {
                knobs.make(worker.thread.get());
                knobs.start(worker.thread.get());
                for (std::int16_t code : { 1, 2 })
                    run(knobs.map->pushNullAction(code));
                // Must come before the tree is built: the tutorial binds its knobs to the map the
                // window has at that time, and without this it would take the main application's.
                window->setEncoderMap(knobs.map);
                initOnScreen();
                sewing->onStartRunMode(0, 1);
                drain();
                tutorial = window->getSewControl()->getTutorialActiveModel();
            });
        }
        void TearDown() override
        {
            onUi([this] {
                // The tree goes first, with its queued messages drained, so that its knob bindings
                // are undone while the knob services still run. Stopping and dropping the services
                // follows.
                sewing->deinit();
                drain();
                knobs.stop();
            });
            onUi([this] { knobs.drop(); });
            CSewingWindowFixture::TearDown();
            pages.reset();
        }
        void turn(std::int32_t code, std::int32_t ticks) { knobs.turn(code, ticks); }
        // Holds a reference round the call, so that the action cannot be freed while it is still
        // running.
        static void run(UICI::IUIAction* action)
        {
            action->addRef();
            action->doAction({});
            action->release();
        }
        // The number of bindings stacked on each knob. Tests take it before and after a change:
        // equal vectors mean that every push was matched by a pop.
        std::vector<std::size_t> depths() const { return knobs.bindings(); }
        std::int32_t page() const { return deck("pageDeck")->getCurrentIndex(); }
        void tick()
        {
            queue->timerTick();
            drain();
        }
        UIF::CUIFHTMLPanel* help() const { return dynamic_cast<UIF::CUIFHTMLPanel*>(built("tutorialHelp")); }

        std::unique_ptr<CPages> pages;
        test::CKnobServices knobs;
        UIF::CUIFValueModel* tutorial = nullptr;
    };

    TEST_F(UIMRXSewingTutorial, EachSwitchOnShowsTheHourglassUntilTheNextTickThenTheLastPage)
    {
        onUi([this] {
            // Loaded and recorded with the tree, before it is ever shown.
            EXPECT_EQ(help()->getHistory(), (std::vector<std::string> { "sewing.htm" }));
            // The baseline includes the binding that SetUp pushed on each knob, so the overlay is
            // judged by the difference and not by a fixed depth.
            const std::vector<std::size_t> before = depths();
            // The key function's action sets 1: on, and pressed again, off.
            tutorial->setValue(1);
            drain();
            EXPECT_EQ(deck("tutorialDeck")->getCurrentIndex(), 1);
            EXPECT_EQ(page(), 0) << "the hourglass";
            EXPECT_EQ(depths(), before) << "no mapping of the overlay yet";
            tick();
            EXPECT_EQ(page(), 1);
            EXPECT_EQ(depths(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
            tick();
            EXPECT_EQ(page(), 1) << "and it stays";
            // A second page shown, then off and on: the hourglass again first.
            help()->loadPage("t167", true);
            // Setting 1 while the model is already 1 switches the tutorial off, just as a second
            // press of the key does; the deck index of 0 below confirms it.
            tutorial->setValue(1);
            drain();
            EXPECT_EQ(deck("tutorialDeck")->getCurrentIndex(), 0);
            EXPECT_EQ(depths(), before);
            tutorial->setValue(1);
            drain();
            EXPECT_EQ(page(), 0) << "the hourglass again";
            tick();
            EXPECT_EQ(page(), 1);
            // The page last shown, its history kept.
            EXPECT_EQ(help()->getCurrentPageName(), "t167.htm");
            EXPECT_EQ(help()->getHistory(), (std::vector<std::string> { "sewing.htm", "t167.htm" }));
            // Gone back a page, off and on: that page, the later one ahead.
            help()->moveInHistory(UIF::CUIFHTMLPanel::CScrollHistoryItem::eBack);
            // Sets 0 outright instead of repeating 1; both ways of switching off have to keep the
            // history and the position in it.
            tutorial->setValue(0);
            drain();
            tutorial->setValue(1);
            drain();
            tick();
            EXPECT_EQ(help()->getCurrentPageName(), "sewing.htm");
            EXPECT_EQ(help()->getHistoryIndex(), 0);
            EXPECT_EQ(help()->getHistory().size(), 2U);
        });
    }

    TEST_F(UIMRXSewingTutorial, SwitchingOnAndOffAndGoingDownWhileOnLeaveTheKnobsAsBefore)
    {
        onUi([this] {
            const std::vector<std::size_t> before = depths();
            // Five rounds make a leak add up: one binding left behind per round would show as five
            // extra. The tick inside each round matters, because the overlay pushes its bindings
            // only once the page replaces the hourglass.
            for (int i = 0; i < 5; ++i) {
                tutorial->setValue(1);
                drain();
                tick();
                tutorial->setValue(0);
                drain();
            }
            EXPECT_EQ(depths(), before) << "five cycles";
            tutorial->setValue(1);
            drain();
            tick();
            sewing->deinit();
            drain();
            EXPECT_EQ(depths(), before) << "deinitialised while on";
            // Back up: the new tree shows the tutorial as the control has it.
            initOnScreen();
            sewing->onStartRunMode(0, 1);
            drain();
            tick();
            // The tutorial model belongs to the control and outlives the tree, so it is still 1
            // from before the deinit. The new tree therefore came up with the tutorial on, and the
            // tick above let it push its bindings before this takes them off.
            tutorial->setValue(0);
            drain();
            EXPECT_EQ(depths(), before) << "a second tree";
        });
    }

    TEST_F(UIMRXSewingTutorial, TheKnobsScrollThePageInStepsWithinItsRange)
    {
        // Kept outside the lambda because the knobs are turned between the UI calls and each later
        // check reads the same model.
        UIF::CUIFValueModel* scroll = nullptr;
        onUi([&] {
            tutorial->setValue(1);
            drain();
            tick();
            scroll = help()->getContentScrollModel();
            ASSERT_NE(scroll, nullptr);
            // The largest position in the table below is 2040, so a range above 3000 keeps the end
            // of the page from cutting any of those moves short.
            ASSERT_GT(scroll->getMax(), 3000.0F) << "a long page";
        });
        struct SCase {
            std::int32_t knob, ticks;
            float expected;
        };
        // A rotation is 96 ticks: 640 on knob 1, 1280 on knob 2; a small
        // turn comes to the nearest step (20, 40), the rest carried on.
        const SCase cases[] = { { 1, 96, 640 }, { 2, 96, 1920 }, { 1, 5, 1960 }, { 2, 5, 2040 }, { 1, -1, 2020 },
            { 1, -1, 2020 }, { 2, -96, 720 } };
        // The rows add up from 0. After 1920, 5 ticks of knob 1 are worth 33.3, and 1953.3 lands
        // on 1960, a multiple of 20. Then 5 ticks of knob 2 are worth 66.7, and 2026.7 lands on
        // 2040, a multiple of 40. One tick back is 6.7, and with the 6.7 knob 1 overshot earlier
        // the position falls to 2020; the next tick only uses up what was left over.
        for (const SCase& c : cases) {
            turn(c.knob, c.ticks);
            onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), c.expected) << c.knob << " by " << c.ticks; });
        }
        turn(2, 96 * 20);
        onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), scroll->getMax()) << "no further than the end"; });
        // Twenty rotations of knob 1 are worth 12800, so the page's range has to stay below about
        // that for this turn to reach the top from the end.
        turn(1, -96 * 20);
        onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), scroll->getMin()); });
    }

    TEST_F(UIMRXSewingTutorial, TheCloseButtonSwitchesOffOnReleaseOnly)
    {
        onUi([this] {
            tutorial->setValue(1);
            drain();
            tick();
            touch("tutorialClose", PegMessage::pointerDown);
            EXPECT_FLOAT_EQ(tutorial->getValue(), 1.0F) << "held";
            touch("tutorialClose", PegMessage::pointerUp);
            EXPECT_FLOAT_EQ(tutorial->getValue(), 0.0F);
            EXPECT_EQ(deck("tutorialDeck")->getCurrentIndex(), 0);
            // The pressed feedback is kept for the whole class and not per button, so it is
            // cleared here to keep this press from reaching into a later test.
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

    TEST_F(UIMRXSewingTutorial, PageBackHeldRepeatsAfterNineTicksThenEverySeven)
    {
        onUi([this] {
            for (const char* page : { "m1", "m2", "m3" })
                help()->loadPage(page, true);
            tutorial->setValue(1);
            drain();
            tick();
            // The history starts with the page loaded at the build, at index 0, so three more
            // pages put the current one at 3. That leaves exactly three steps back: one for the
            // press and two for the repeats.
            ASSERT_EQ(help()->getHistoryIndex(), 3);
            touch("pageBack", PegMessage::pointerDown);
            EXPECT_EQ(help()->getHistoryIndex(), 2) << "the press";
            std::vector<std::int32_t> seen;
            for (int t = 1; t <= 16; ++t) {
                tick();
                seen.push_back(help()->getHistoryIndex());
            }
            // Entry t - 1 holds the index after tick t. The press has already moved to 2; the
            // first repeat at tick 9 gives 1, and the next, seven ticks later at tick 16, gives 0.
            const std::vector<std::int32_t> expected { 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 0 };
            EXPECT_EQ(seen, expected);
            touch("pageBack", PegMessage::pointerUp);
            UIF::CUIFClickable::resetPressedFeedback();
        });
    }

    // With an exit fader, as a screen's show callback registers it, a new
    // screen waits for the fader's last 50 ms step.
    TEST_F(UIMRXSewingWindow, TheScreenDeckWaitsForTheExitFader)
    {
        onUi([this] {
            initOnScreen();
            sewing->onStartRunMode(0, 1);
            drain();
            auto* screen = dynamic_cast<UIF::CUIFFader::CModel*>(window->getScreenModel());
            ASSERT_NE(screen, nullptr);
            const float min = screen->getMin();
            int notified = 0;
            struct CCount : UIF::CUIFModelCB {
                int* count;
                explicit CCount(int* c)
                    : count(c)
                {
                }
                void modelChanged() override { ++*count; }
            } counter(&notified);
            screen->addListener(&counter);
            // Card 0 is already shown, so selecting it again has nowhere else to go and the value
            // stays. The listeners must still be told, and once only, although the value did not
            // change.
            screen->setValue(min);
            EXPECT_FLOAT_EQ(screen->getValue() - min, 0.0F) << "0 while 0 stays";
            EXPECT_EQ(notified, 1) << "and its listeners hear it once";
            // The counter lives on the stack of this lambda, so it has to leave the model before
            // the lambda ends; taking it off here also keeps the later screen changes out of the
            // count.
            screen->removeListener(&counter);

            screen->setValue(min + 7);
            // The main screen's right-hand deck slides out first.
            ticks(12);
            ASSERT_FLOAT_EQ(screen->getValue() - min, 7.0F);
            // Another widget slides out as the shown screen's exit fader.
            auto* fader = new UIF::CUIFFader(built("screensPanel"), 1, 800, 0, 1, 200, nullptr);
            // The test's own reference keeps the fader alive for the checks after the model lets
            // go of it; it is given back at the end, once the exit fader has been cleared.
            fader->addRef();
            screen->setExitFader(fader);
            screen->setValue(min + 3);
            drain();
            // Its first step runs as it starts, one a tick after that.
            const std::size_t steps = fader->getPoints().size();
            // With three steps or more at least two ticks pass before the change, so the loop
            // below really sees the old screen held.
            ASSERT_GE(steps, 3U);
            std::size_t ticks = 0;
            // The bound on the count ends the loop even when the fader never stops, so that case
            // fails the check after it instead of hanging the test.
            while (fader->isRunning() && ticks < steps) {
                EXPECT_FLOAT_EQ(screen->getValue() - min, 7.0F) << "tick " << ticks;
                tick();
                ++ticks;
            }
            // One less than the number of steps, because the first ran during the drain: a fader
            // of 3 steps needs 2 ticks.
            EXPECT_EQ(ticks, steps - 1);
            EXPECT_FLOAT_EQ(screen->getValue() - min, 3.0F) << "after the last step";
            screen->setExitFader(nullptr);
            fader->release();
            sewing->deinit();
        });
    }

    // Headless frames over faces of one colour each.
    class UIMRXSewingFrames : public test::CSewingWindowFixture {
    protected:
        // These must match the face table in SetUp byte for byte, red first: 0x282878 is the face
        // given as 0x28, 0x28, 0x78. Each has its own colour, so a single pixel tells which face
        // was painted.
        static constexpr std::uint32_t kBackground = 0x282878;
        static constexpr std::uint32_t kHourglass = 0xC8C800;
        static constexpr std::uint32_t kPage = 0x5A3C1E;
        static constexpr std::uint32_t kClose = 0xE00000;
        static constexpr std::uint32_t kForward = 0x00A000;
        void SetUp() override
        {
            // The disabled forward button gets a darker green than the normal one, 0x60 against
            // 0xA0, so a pixel check can tell the two states apart.
            faces = std::make_unique<UICI::test::CFaceArchive>(std::initializer_list<UICI::test::CFaceArchive::SFace> {
                { "SWGBACKGROUND", 800, 480, 0x28, 0x28, 0x78 }, { "HOURGLASS_SMALL", 64, 64, 0xC8, 0xC8, 0 },
                { "PANELMAINMENUTUTORIALLIGHTNORMAL", 800, 480, 0x5A, 0x3C, 0x1E },
                { "BUTTONPANELCLOSENORMAL", 74, 70, 0xE0, 0, 0 },
                { "BUTTONPAGINGTUTORIALNEXTNORMAL", 70, 70, 0, 0xA0, 0 },
                { "BUTTONPAGINGTUTORIALNEXTDISABLED", 70, 70, 0, 0x60, 0 } });
            CSewingWindowFixture::SetUp();
            onUi([this] {
                factory = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
                factory->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        void TearDown() override
        {
            // The tree's bitmaps go before their factory.
            onUi([this] {
                sewing->deinit();
                drain();
                factory.reset();
            });
            CSewingWindowFixture::TearDown();
            faces.reset();
        }
        // Drains before painting, so that the picture includes the changes still waiting in the
        // queue.
        void frame()
        {
            drain();
            paint();
        }

        std::unique_ptr<UICI::test::CFaceArchive> faces;
        std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory;
    };

    TEST_F(UIMRXSewingFrames, TheBlankCardHidesTheBackgroundAndTheTutorialShowsItsPageOneTickLater)
    {
        onUi([this] {
            initOnScreen();
            frame();
            EXPECT_FALSE(anyIn(0, 0, 800, 480, kBackground)) << "hidden: the blank card";
            sewing->onStartRunMode(0, 1);
            frame();
            // The background-image model puts the wallpaper in place of the
            // look's image; the fixture's data has none.
            EXPECT_TRUE(built("backgroundPanel")->isShown());
            window->getSewControl()->getTutorialActiveModel()->setValue(1);
            frame();
            EXPECT_EQ(pixel(400, 240), kHourglass) << "the first frame";
            // Only the tick, without a drain, because the frame that follows drains the queue
            // itself.
            queue->timerTick();
            frame();
            // The point lies on the page but clear of the close button, which is checked on its
            // own at (763, 35).
            EXPECT_EQ(pixel(760, 200), kPage);
            EXPECT_EQ(pixel(763, 35), kClose);
            EXPECT_EQ(pixel(750, 355), kPage) << "one page: no history buttons";
            // A page ahead: the page-forward button's face.
            auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(built("tutorialHelp"));
            // Loading a page and going back leaves one entry ahead in the history, which is what
            // brings up the forward button. The point (750, 355), page colour a moment ago, must
            // then show the button's normal face.
            help->loadPage("t167", true);
            help->moveInHistory(UIF::CUIFHTMLPanel::CScrollHistoryItem::eBack);
            frame();
            EXPECT_EQ(pixel(750, 355), kForward);
        });
    }

} // namespace
} // namespace UIMRX
