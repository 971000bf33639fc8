/*
 * Runs the real stitch-regulator window through its life: made by its creator, built, redrawn,
 * closed and built again, with its decks, shared models, named stitch view and help card checked
 * on the way. The window work is done inside onUi, on the UI thread; drain then empties the
 * message queue and ticks plays timer steps, so a result is read only after both have caught up.
 * Knobs are turned from the test's own thread and the effect is read back through onUi. The
 * expected card numbers count from a model's minimum, which is why values are often set as
 * getMin() plus an index.
 */
#include "ui/uimrx/cuiwinvsr.h"

#include "ui/testing/cknobservices.h"
#include "ui/testing/cvsrwindowfixture.h"

#include "peg/PegMessage.h"
#include "peg/PegMessageQueue.h"
#include "frame/testing/cassertprobe.h"
#include "ui/testing/uiftestsupport.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewstitchsnapshot.h"
#include "ui/uicsew/cuicsewstitchsnapshotcombination.h"
#include "ui/uicsew/cuicsewstitchview.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifpanel.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using UIMRXVsrWindow = test::CVSRWindowFixture;

    // Asks for the stitch-regulator window with a sewing sub-application as owner. The creator
    // must refuse with null and with exactly one assertion of its own.
    TEST(UIMRXVsrWindowCreator, MakesTheWindowForAStitchRegulatorOnly)
    {
        // The creator has to be registered first: the expected assertion comes from the window's
        // source, so its creator must be the one that runs.
        CUIWinVSR::registerWindow();
        {
            // Collects assertions while it is in scope, so the refusal can be examined here as
            // data.
            OSSWin32::CAssertProbe probe;
            CUISubAppSewing sewing;
            EXPECT_EQ(IUISubAppWindow::create(IUISubAppWindow::eVSR, sewing), nullptr);
            // (A sub-application off its thread asserts too: only the window's
            // are counted.)
            std::vector<std::string> own;
            // Files and lines are parallel lists: entry i of both describes one assertion, and the
            // loop joins them as "file:line".
            const std::vector<std::string> files = probe.files();
            const std::vector<std::int32_t> lines = probe.lines();
            for (std::size_t i = 0; i < files.size(); ++i) {
                if (files[i].find("cuiwinvsr") != std::string::npos)
                    own.push_back(files[i] + ":" + std::to_string(lines[i]));
            }
            // The string names one particular assertion by its place in the window's source, so
            // moving code above that assertion means updating this value too.
            EXPECT_EQ(own, std::vector<std::string> { "cuiwinvsr:268" });
        }
        // The registration is static and would outlast this test, so the creator is replaced by
        // null before another test runs.
        IUISubAppWindow::registerCreator(IUISubAppWindow::eVSR, nullptr);
    }

    TEST_F(UIMRXVsrWindow, ItsCreatorGivesTheSubApplicationsWindow)
    {
        // An ASSERT that fails in here leaves only this lambda, not the test body. The made window
        // is destroyed at the lambda's end, still on the UI thread.
        onUi([this] {
            CUIWinVSR::registerWindow();
            std::unique_ptr<IUISubAppWindow> made = IUISubAppWindow::create(IUISubAppWindow::eVSR, *vsr);
            auto* own = dynamic_cast<CUIWinVSR*>(made.get());
            ASSERT_NE(own, nullptr);
            EXPECT_EQ(&own->getSubAppVSR(), vsr.get());
            EXPECT_EQ(own->getRoot(), nullptr) << "nothing built before the first activation";
        });
    }

    // Follows one window through build, redraw, close, a second close and a fresh build. The size
    // of the name index serves as the measure of a complete tree.
    TEST_F(UIMRXVsrWindow, ASecondBuildOnlyRedrawsAndCloseMakesRoomForANewTree)
    {
        onUi([this] {
            vsr->init();
            ASSERT_NE(window, nullptr);
            UIF::CUIFWidget* first = window->getRoot();
            ASSERT_NE(first, nullptr);
            const std::size_t widgets = window->getBuiltIndex().size();
            // Empties the queue of what the first build posted; otherwise the check for exactly
            // one message below would count those too.
            drain();
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), first);
            EXPECT_EQ(window->getBuiltIndex().size(), widgets) << "nothing made";
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, PegMessage::draw);
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty()) << "exactly one message";

            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_EQ(window->findBuilt("screenDeck"), nullptr);
            // A second close has no tree to take down and must change nothing.
            window->close();
            // Lets the queue free the closed tree before the next one is built under the same
            // parent.
            drain();
            window->buildLayout(root);
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_NE(window->getRoot()->parent(), nullptr);
            EXPECT_EQ(deck("screenDeck")->getCardCount(), 7U);
            EXPECT_EQ(window->getBuiltIndex().size(), widgets) << "a complete new tree";

            // The sub-application's one adapter per parameter.
            UICI::CUIParamAdapter* width = window->getParamAdapter(215);
            ASSERT_NE(width, nullptr);
            // The extra reference keeps the adapter alive over the second lookup, so equal
            // pointers mean the same object and not a new one at a reused address.
            width->addRef();
            EXPECT_EQ(window->getParamAdapter(215), width);
            width->release();
            vsr->deinit();
        });
    }

    // The screen-blank model over the sub-application's steps; going down
    // closes the tree.
    TEST_F(UIMRXVsrWindow, TheScreenBlankDeckFollowsTheSubApplicationsSteps)
    {
        struct SStep {
            const char* step;
            float blank;
        };
        // The order matters, as each step starts from the state the one before left: setup is
        // entered from run mode and left again, which is why the value goes 1, 0, 1, 0, 1.
        const SStep steps[] = { { "initialise", 1 }, { "start run mode", 0 }, { "enter setup", 1 },
            { "exit setup", 0 }, { "deinitialise", 1 } };
        onUi([this, &steps] {
            for (const SStep& s : steps) {
                const std::string step = s.step;
                if (step == "initialise") {
                    vsr->init();
                    EXPECT_NE(window->getRoot(), nullptr);
                } else if (step == "start run mode") {
                    vsr->onStartRunMode(6, 5);
                } else if (step == "enter setup") {
                    vsr->onEnterSetup();
                } else if (step == "exit setup") {
                    vsr->onExitSetup();
                } else {
                    vsr->deinit();
                }
                EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), s.blank) << s.step;
            }
            // The state model could still be read after the last step because it is reached
            // through the window, which outlives its tree.
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    TEST_F(UIMRXVsrWindow, TheFrameDecksFollowTheSubApplicationsModels)
    {
        onUi([this] {
            vsr->init();
            EXPECT_EQ(deck("screenBlankDeck")->getValueModel(), window->getSubAppStateModel());
            EXPECT_EQ(deck("helpDeck")->getValueModel(), window->getSewControl()->getTutorialActiveModel());
            EXPECT_EQ(deck("backKickDeck")->getValueModel(), UICSew::CUICSewModelVSRBackKickToggleStart::getInstance());
            EXPECT_EQ(deck("driveDeck")->getValueModel(), UICUtil::CUIModelMaindriveRunning::findInstance());
            EXPECT_EQ(deck("modeDeck")->getValueModel(), UICSew::CUICSewModelVSRMode::getInstance());
            UIF::CUIFValueModel* screen = deck("screenDeck")->getValueModel();
            EXPECT_EQ(screen, window->getScreenModel());
            // The deck's model is a fader's wrapper around an inner model; the wrapper is what
            // lets a selection wait for an exit fader.
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(screen);
            ASSERT_NE(fader, nullptr);
            EXPECT_NE(fader->getInner(), nullptr);
            EXPECT_FLOAT_EQ(fader->getExitValue(), 0.0F);
            // A span of 6 gives the seven values 0 to 6, one for each of the seven screens.
            EXPECT_FLOAT_EQ(screen->getMax() - screen->getMin(), 6.0F);
            // The shared models, right after the root: only the first disabled.
            const std::vector<UIF::CUIFValueModel*> shared = window->getSharedModels();
            const std::int32_t order[] = { vsr::ePlaceholder, vsr::eFunctionCardShown, vsr::eFunctionCardPage };
            ASSERT_EQ(shared.size(), std::size(order));
            for (std::size_t i = 0; i < shared.size(); ++i) {
                EXPECT_EQ(shared[i], window->getBoundValueModel(order[i])) << i;
                // The flag is expected to be i != 0: the placeholder at index 0 is disabled, the
                // function card's two models at 1 and 2 are enabled.
                EXPECT_EQ(shared[i]->isEnabled(), i != 0) << i;
            }
            // The stitch-regulator screens' lists keep their scroll buttons.
            EXPECT_TRUE(UIF::CUIFList::hasGlobalOption(UIF::CUIFList::kOptionKeepScrollButtons));
            vsr->deinit();
        });
    }

    // Selecting k shows k; the shown card again shows the main screen; with
    // an exit fader the change waits for its last step.
    TEST_F(UIMRXVsrWindow, TheScreenDeckReselectsTheMainScreenAndWaitsForTheExitFader)
    {
        onUi([this] {
            initOnScreen();
            vsr->onStartRunMode(6, 5);
            // A deck shows no empty card: each screen gets a child.
            for (int i = 0; i < 7; ++i)
                built(("screen" + std::to_string(i)).c_str())->addChild(new UIF::CUIFPanel(0, 0, 10, 10), false);
            UIF::CUIFValueModel* screen = window->getScreenModel();
            // The screens got their children after the decks had chosen their cards. Going to 1
            // and back to 0 makes a real change of value, and the back-kick deck, whose own model
            // did not change, is told directly.
            screen->setValue(1);
            screen->setValue(0);
            deck("backKickDeck")->modelChanged();
            drain();
            ASSERT_TRUE(built("screen0")->isShown());
            struct SCase {
                float value;
                std::int32_t shown;
            };
            // The rows build on each other. With 5 shown, a second 5 gives 0; with 0 shown, 0
            // stays 0; 6 opens from there and a second 6 again returns to 0.
            const SCase cases[] = { { 1, 1 }, { 5, 5 }, { 5, 0 }, { 0, 0 }, { 6, 6 }, { 6, 0 } };
            // (Leaving the main screen waits for its side deck's slide.)
            for (const SCase& c : cases) {
                screen->setValue(screen->getMin() + c.value);
                ticks(12);
                EXPECT_EQ(deck("screenDeck")->getCurrentIndex(), c.shown) << "after " << c.value;
            }
            screen->setValue(screen->getMin() + 2);
            ticks(12);
            auto* fader = dynamic_cast<UIF::CUIFFader::CModel*>(screen);
            auto* out = new UIF::CUIFFader(built("screen2"), UIF::CUIFFader::eSlideOut, 720, 0, 1, 500, nullptr, 2);
            // From here on a change of screen is held back until this fader has run, unlike the
            // changes in the loop above.
            fader->setExitFader(out);
            screen->setValue(screen->getMin() + 1);
            drain();
            // The slide starts with the next tick and takes ten steps.
            ticks(10);
            // Ten ticks are one short: the first starts the slide, and the steps then end with the
            // eleventh tick. The deck must therefore still be on 2 here and on 1 a tick later.
            EXPECT_EQ(deck("screenDeck")->getCurrentIndex(), 2) << "still sliding";
            ticks(1);
            EXPECT_EQ(deck("screenDeck")->getCurrentIndex(), 1) << "after the last step";
            vsr->deinit();
        });
    }

    TEST_F(UIMRXVsrWindow, TheBuildWritesTheSingleViewsCellsAndLeavesTheRest)
    {
        onUi([this] {
            // Views are shared by name, so one left by an earlier test would bring its own values
            // along; after the release a new view is made.
            UICSew::CUICSewStitchView::releaseViews();
            UICSew::CUICSewStitchView* view = UICSew::CUICSewStitchView::getOrCreateView("SingleView");
            // These cells are noted before the build and compared afterwards with what was found,
            // not with fixed numbers, so a change of the view's defaults does not break the test.
            const auto highlight = view->highlightColour;
            const int lineWidth = view->lineWidth;
            const float zoom = view->mapping.zoom;
            const int shift = view->focusShiftX;
            const auto grid = view->gridColour;
            const int repeat = view->repeatCount;
            const int inset = view->markerInset;
            const bool balanced = view->balanced;
            const bool multiMove = view->multiMove;
            const auto marker = view->markerColour;
            vsr->init();
            ASSERT_EQ(UICSew::CUICSewStitchView::findView("SingleView"), view) << "shared by name";
            // The window hands out the combination as another type, so it is cast to the snapshot
            // type the view holds before the two pointers are compared.
            EXPECT_EQ(view->snapshot, dynamic_cast<UICSew::CUICSewStitchSnapshot*>(window->getCombinationSnapshot()));
            EXPECT_EQ(view->reliefMode, 1);
            EXPECT_TRUE(view->markCurrentStitch);
            EXPECT_EQ(view->highlightMode, 0);
            // The scale is kept as a fraction, 54/9000 or 0.006, and is the same on both axes, so
            // the stitches keep their proportions.
            EXPECT_EQ(view->mapping.scaleNumX, 54);
            EXPECT_EQ(view->mapping.scaleDenX, 9000);
            EXPECT_EQ(view->mapping.scaleNumY, 54);
            EXPECT_EQ(view->mapping.scaleDenY, 9000);
            EXPECT_EQ(view->mappingMode, 5);
            EXPECT_EQ(view->patternRepetitions, 10);
            EXPECT_EQ(view->iconMode, 2);
            EXPECT_EQ(view->lineColour, UICSew::rgb(250, 250, 250));
            EXPECT_EQ(view->highlightWidth, 2);
            EXPECT_EQ(view->originOffsetY, 76);
            EXPECT_EQ(view->highlightColour, highlight);
            EXPECT_EQ(view->lineWidth, lineWidth);
            EXPECT_FLOAT_EQ(view->mapping.zoom, zoom);
            EXPECT_EQ(view->focusShiftX, shift);
            EXPECT_EQ(view->gridColour, grid);
            EXPECT_EQ(view->repeatCount, repeat);
            EXPECT_EQ(view->markerInset, inset);
            EXPECT_EQ(view->balanced, balanced);
            EXPECT_EQ(view->multiMove, multiMove);
            EXPECT_EQ(view->markerColour, marker);
            vsr->deinit();
        });
    }

    // The help card over the real knob services: knob 1 and knob 2 each hold
    // one binding beneath the page's.
    class UIMRXVsrHelp : public test::CVSRWindowFixture {
    protected:
        void SetUp() override
        {
            // The page factory is made before the window's fixture is set up and dropped after it
            // is torn down, so it is there for each page the tree loads.
            pages = std::make_unique<UIF::test::CLongPageFactory>();
            CVSRWindowFixture::SetUp();
            onUi([this] {
                knobs.make(worker.thread.get());
                knobs.start(worker.thread.get());
                // One null action on each of the two knobs gives the page's pushes something to
                // lie on, so a pop too many would show in the depths.
                for (std::int16_t code : { 1, 2 })
                    run(knobs.map->pushNullAction(code));
                // The map must be set before the tree is built, as the help page's actions are
                // bound to it during the build.
                window->setEncoderMap(knobs.map);
                initOnScreen();
                vsr->onStartRunMode(6, 5);
                drain();
                tutorial = window->getSewControl()->getTutorialActiveModel();
            });
        }
        void TearDown() override
        {
            onUi([this] {
                // The tree goes first, while the knob services still run, because its pop actions
                // work on their map. The drain lets the queue free it before the services stop.
                vsr->deinit();
                drain();
                knobs.stop();
            });
            onUi([this] { knobs.drop(); });
            CVSRWindowFixture::TearDown();
            pages.reset();
        }
        static void run(UICI::IUIAction* action)
        {
            // The reference keeps the action alive while it runs; the release gives back only this
            // one, so an action someone else holds lives on.
            action->addRef();
            action->doAction({});
            action->release();
        }
        // One depth per knob: index 0 is knob 1, index 1 is knob 2.
        std::vector<std::size_t> depths() const { return knobs.bindings(); }
        UIF::CUIFHTMLPanel* help() const { return dynamic_cast<UIF::CUIFHTMLPanel*>(built("helpPage")); }
        void press(const char* name, std::uint16_t type)
        {
            UIF::CUIFWidget* button = built(name);
            // The message goes straight to the button at a point 5 px inside its top left corner,
            // without being routed through the root.
            PegMessage m(type, button, 1);
            m.point = PegPoint { static_cast<std::int16_t>(button->clipRect().left + 5),
                static_cast<std::int16_t>(button->clipRect().top + 5) };
            button->message(m);
            drain();
        }

        std::unique_ptr<UIF::test::CLongPageFactory> pages;
        test::CKnobServices knobs;
        UIF::CUIFValueModel* tutorial = nullptr;
    };

    TEST_F(UIMRXVsrHelp, TheKnobsScrollThePageWhileItShowsAndTheCloseLeavesIt)
    {
        UIF::CUIFValueModel* scroll = nullptr;
        std::vector<std::size_t> before;
        onUi([&] {
            EXPECT_EQ(help()->getHistory(), (std::vector<std::string> { "sewing.htm" }));
            // The depths before the page shows are the reference for both ways of leaving it, by
            // its close button and by closing the window.
            before = depths();
            tutorial->setValue(1);
            drain();
            EXPECT_EQ(deck("helpDeck")->getCurrentIndex(), 1);
            EXPECT_EQ(deck("helpPageDeck")->getCurrentIndex(), 0) << "the hourglass";
            ticks(1);
            EXPECT_EQ(deck("helpPageDeck")->getCurrentIndex(), 1);
            EXPECT_EQ(depths(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
            scroll = help()->getContentScrollModel();
            ASSERT_NE(scroll, nullptr);
            EXPECT_FLOAT_EQ(scroll->getMin(), 0.0F);
            EXPECT_FLOAT_EQ(scroll->getValue(), 0.0F);
        });
        // A rotation (96 ticks) scrolls 640 on knob 1 and 1280 on knob 2,
        // in steps of 20 and 40.
        knobs.turn(1, 96);
        onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), 640.0F); });
        knobs.turn(1, 5);
        // 96 ticks give 640, so 5 ticks give about 33.3; 673.3 lies nearest to 680 on the grid of
        // 20.
        onUi([&] { EXPECT_FLOAT_EQ(scroll->getValue(), 680.0F) << "to the nearest step of 20"; });
        knobs.turn(2, 96);
        onUi([&] {
            // Knob 2 carries on from where knob 1 left the page: 680 + 1280 = 1960.
            EXPECT_FLOAT_EQ(scroll->getValue(), 1960.0F);
            // The close acts on release and leaves the help card.
            press("helpClose", PegMessage::pointerDown);
            EXPECT_FLOAT_EQ(tutorial->getValue(), 1.0F);
            press("helpClose", PegMessage::pointerUp);
            EXPECT_FLOAT_EQ(tutorial->getValue(), tutorial->getMin());
            EXPECT_EQ(deck("helpDeck")->getCurrentIndex(), 0);
            EXPECT_EQ(depths(), before) << "the knobs given back";
            // Closed while the page shows: the knobs go back too.
            tutorial->setValue(1);
            drain();
            ticks(1);
            EXPECT_EQ(depths(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
            window->close();
            drain();
            EXPECT_EQ(depths(), before) << "closed while showing";
            // The tutorial model belongs to the sewing control and not to the tree, so it is still
            // at 1 after the close and is put back by hand.
            tutorial->setValue(0);
            drain();
        });
    }

} // namespace
} // namespace UIMRX
