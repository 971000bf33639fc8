// The embroidery side panels over the real embroidery sub-application: each
// panel's page beside its status bar, its slide out before the next card,
// its close, and the help pages' child order and resources.
#include "ui/uimrx/cuiwinembroidery.h"

#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/cmsgebymovemoduletoparkposition.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "embroidery/testing/choopstore.h"
#include "machine/testing/mactestsupport.h"
#include "machine/vfm/ckeycodehandler.h"
#include "machine/vfm/ckeycodemap.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/pariregistration.h"
#include "parameters/testing/cparametermessagestest.h"
#include "peg/PegMessage.h"
#include "ui/testing/cdrawnalone.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/testing/cknobservices.h"
#include "ui/testing/crecordingknobapp.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/testing/keycodemaptestsupport.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebycombineddesignmodels.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebyshaper.h"
#include "ui/uiceby/cview.h"
#include "ui/uicutil/cuiclock.h"
#include "ui/uicutil/cuimodelfoot.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifclickable.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifhtmlpanel.h"
#include "ui/uif/cuiflist.h"
#include "ui/uif/cuifscrollablepanel.h"
#include "ui/uif/cuifvaluebutton.h"
#include "ui/uif/iuiftextprovider.h"
#include "ui/uimrx/uimrxscreens_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace UIMRX {
namespace {

    // Logs messages of type M as strings: the function given to the constructor turns each message
    // into its entry, and take() hands the entries over for comparison.
    template <class M> using CRecorder = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // Common helpers for the panel tests. They work on the value model of sidePanelDeck, where
    // card 0 is the view card and cards 1 to 7 are the panels.
    class UIMRXEmbroideryPanels : public test::CEmbroideryWindowFixture {
    protected:
        // Taking off the model's minimum gives a card number counted from 0, whatever value the
        // deck's range starts at.
        float sidePanel() const
        {
            UIF::CUIFValueModel* model = deck("sidePanelDeck")->getValueModel();
            return model->getValue() - model->getMin();
        }
        // The reverse of sidePanel(): the minimum is added back. It sets the deck directly,
        // without pressing a button, and drains so that the caller can check the result at once.
        void choose(int card)
        {
            UIF::CUIFValueModel* model = deck("sidePanelDeck")->getValueModel();
            model->setValue(model->getMin() + static_cast<float>(card));
            drain();
        }
        // A finger down and up on the widget, so that lifting actions run.
        void touch(const std::string& name, std::uint16_t type)
        {
            UIF::CUIFWidget* widget = built(name);
            // A fatal assertion leaves this helper alone, not the test that called it. The test
            // goes on after a missing widget, with the failure recorded under its name.
            ASSERT_NE(widget, nullptr) << name;
            PegMessage m(type, widget, 1);
            // The point lies 5 pixels inside the visible part, so a partly clipped widget is still
            // hit. The message goes straight to the widget, without a search from the root, so a
            // widget lying over it would not be noticed here.
            m.point = PegPoint { static_cast<std::int16_t>(widget->clipRect().left + 5),
                static_cast<std::int16_t>(widget->clipRect().top + 5) };
            widget->message(m);
            drain();
        }
        // Two separate touches, each looking the widget up by name and draining. Actions bound to
        // the finger going down have therefore run before the finger lifts.
        void click(const std::string& name)
        {
            touch(name, PegMessage::pointerDown);
            touch(name, PegMessage::pointerUp);
        }
        // Plays the owner of the parameters by announcing a value to whoever listens. The tests
        // call it between onUi blocks, and settle() lets the announcement arrive before the next
        // block looks at the screen.
        static void setParameter(int id, PARI::CVariant* value)
        {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), value)));
            oxf::test::settle();
        }
        // A parameter with its default and limits.
        template <class T> static void setRanged(int id, T value, T def, T min, T max)
        {
            // The constructor takes default, minimum and maximum; the current value is set apart
            // from them. Thus setRanged(16, 0.25F, 0.0F, -1.0F, 1.0F) announces a value that
            // differs from its default.
            auto* parameter = new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(def),
                new PARI::CVariant(min), new PARI::CVariant(max));
            parameter->setUserValue(new PARI::CVariant(value));
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(parameter));
            oxf::test::settle();
        }
        // A missing model, a missing provider and a null text all give the empty string, so a
        // comparison with "" does not tell these cases apart.
        static std::string text(UIF::CUIFPresentationModel* model)
        {
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return t != nullptr ? t : "";
        }
        // Position and size relative to the parent. The rectangles include their right and bottom
        // edges, hence the + 1: left 0 and right 79 make a width of 80.
        static std::vector<int> placeOf(UIF::CUIFWidget* w)
        {
            const PegRect r = w->outerRect();
            const PegRect p = w->parent()->outerRect();
            return { r.left - p.left, r.top - p.top, r.right - r.left + 1, r.bottom - r.top + 1 };
        }
    };

    // One row for each side panel, with what differs between them: the page and close names, where
    // the close sits and how long the slide out lasts.
    struct SPanel {
        int card;
        const char* page; // the sliding page under the card
        const char* close;
        int closeX;
        // Compared in ticks of 50 ms: 400 is 8 ticks and 500 is 10.
        int slideOutMs;
    };
    const SPanel kPanels[] = {
        { 1, "sidePanel1Page", "sidePanel1Close", 646, 400 },
        { 2, "sidePanel2Page", "sidePanel2Close", 642, 500 },
        { 3, "sidePanel3Page", "sidePanel3Close", 656, 400 },
        { 4, "sidePanel4Page", "sidePanel4Close", 646, 500 },
        { 5, "sidePanel5Page", "sidePanel5Close", 646, 400 },
        { 6, "sidePanel6Page", "sidePanel6Close", 646, 400 },
        { 7, "sidePanel7Page", "sidePanel7Close", 646, 400 },
    };

    // Walks through all seven panels in one run of the window. Each pass must end on the view
    // card, because the next one starts from there.
    TEST_F(UIMRXEmbroideryPanels, EachPanelSlidesOutBeforeItsCloseReturnsToTheViewCard)
    {
        onUi([&] {
            start();
            for (const SPanel& p : kPanels) {
                SCOPED_TRACE(p.page);
                choose(p.card);
                ASSERT_EQ(sidePanel(), static_cast<float>(p.card));
                const std::string bar = "sidePanel" + std::to_string(p.card) + "Bar";
                ASSERT_NE(built(bar), nullptr);
                EXPECT_EQ(placeOf(built(bar)), (std::vector { 0, 0, 80, 480 }));
                EXPECT_TRUE(built(bar)->isShown());
                // Before a tick has run, the page is still at its starting place. From 800 to 80
                // it has 720 pixels to travel.
                EXPECT_EQ(placeOf(built(p.page)), (std::vector { 800, 0, 720, 480 })) << "slides in from x 720";
                // Twelve ticks are 600 ms, enough for the page to reach its resting place right of
                // the 80 pixel bar.
                ticks(12);
                EXPECT_EQ(placeOf(built(p.page)), (std::vector { 80, 0, 720, 480 }));
                EXPECT_EQ(placeOf(built(p.close)), (std::vector { p.closeX, 0, 74, 70 }));
                EXPECT_EQ(built(p.close)->getStyle(), 0) << "the close acts on release";
                press(p.close);
                // The registered exit fader holds the view card back.
                ticks(p.slideOutMs / 50 - 2);
                EXPECT_EQ(sidePanel(), static_cast<float>(p.card)) << "still sliding out";
                ticks(4);
                EXPECT_EQ(sidePanel(), 0.0F);
                EXPECT_EQ(showing("sidePanelDeck"), "viewCard");
            }
        });
    }

    // The deck may not change at the press itself, as its old page has to leave first. The checks
    // therefore come once right after the press and once after the slide.
    TEST_F(UIMRXEmbroideryPanels, AStatusBarPressSlidesTheOpenPanelOutFirstAndAgainItReturns)
    {
        onUi([&] {
            start();
            choose(1);
            ticks(12);
            press("sidePanel1BarFootButton");
            EXPECT_EQ(sidePanel(), 1.0F) << "the hoop page slides out first";
            // Ten ticks are 500 ms, past the 400 ms that panel 1 needs to leave.
            ticks(10);
            EXPECT_EQ(sidePanel(), 6.0F);
            // Panel 6 gets time to slide in before its own button is pressed, so the second press
            // meets a resting page.
            ticks(12);
            press("sidePanel6BarFootButton");
            ticks(10);
            EXPECT_EQ(sidePanel(), 0.0F) << "the shown panel's own button returns to the view card";
        });
    }

    TEST_F(UIMRXEmbroideryPanels, TheHelpPagesDifferInPageAndInTheStatusBarsPlace)
    {
        onUi([&] {
            start();
            // Both help pages can be found before either panel has been chosen. The casts check
            // that they are HTML panels; another kind of widget would give null.
            auto* page4 = dynamic_cast<UIF::CUIFHTMLPanel*>(built("sidePanel4Help"));
            auto* page5 = dynamic_cast<UIF::CUIFHTMLPanel*>(built("sidePanel5Help"));
            ASSERT_NE(page4, nullptr);
            ASSERT_NE(page5, nullptr);
            // The child added first ends the kit's list.
            PegThing* last = built("sidePanel4")->first();
            while (last != nullptr && last->next() != nullptr)
                last = last->next();
            // Panel 4 has its bar at the end of the child list and panel 5 at the front. Adding
            // the children in another order would break one of the two checks.
            EXPECT_EQ(last, built("sidePanel4Bar")) << "panel 4: the bar first";
            EXPECT_EQ(built("sidePanel5")->first(), built("sidePanel5Bar")) << "panel 5: the bar after the help deck";
            choose(5);
            EXPECT_EQ(showing("sidePanel5HelpDeck"), "sidePanel5PageCard");
            EXPECT_TRUE(page5->isShown());
        });
    }

    TEST_F(UIMRXEmbroideryPanels, TheHoopButtonsMoveAndParkTheHoopAndTheViewFollowsTheViewNumber)
    {
        // The send actions find the message class by its name.
        EBYI::registerMessages();
        // The recorders are made, read and destroyed on the peer's thread, which is why they are
        // pointers filled inside runOn and reset there at the end.
        std::unique_ptr<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>> defined;
        std::unique_ptr<CRecorder<EBYI::CMsgEBYMoveModuleToParkPosition>> parked;
        runOn(peer, [&] {
            // The position ID goes into the text, so the check at the end can tell the two
            // position buttons apart and see their order.
            defined = std::make_unique<CRecorder<EBYI::CMsgEBYMoveHoopToDefinedPosition>>(
                [](const auto& m) { return "defined " + std::to_string(m.getPositionId()); });
            parked = std::make_unique<CRecorder<EBYI::CMsgEBYMoveModuleToParkPosition>>(
                [](const auto&) { return std::string("park"); });
        });
        onUi([&] {
            start();
            choose(1);
            ticks(10); // the page slides in
            press("sidePanel1Position0");
            press("sidePanel1Position1");
            press("sidePanel1Park");
            EXPECT_STREQ(built("sidePanel1Endurance")->getHelpId(), "w4657");
            // The grid is the drawer's; the hoop-position mode toggles.
            auto* gridButton = dynamic_cast<UIF::CUIFValueButton*>(built("sidePanel1Grid"));
            ASSERT_NE(gridButton, nullptr);
            // The comparison is of identity, not of equal values: a copy of the grid model would
            // miss changes made through the drawer. The cast brings both sides to the same base
            // type.
            EXPECT_EQ(gridButton->getValueModel(),
                static_cast<UIF::CUIFValueModel*>(window->getDrawer()->getModelGrid()));
            auto* posButton = dynamic_cast<UIF::CUIFValueButton*>(built("sidePanel1PosMode"));
            ASSERT_NE(posButton, nullptr);
            EXPECT_EQ(posButton->getValueModel(),
                static_cast<UIF::CUIFValueModel*>(window->getDocument()->getViewModels()->hoopPosMode))
                << "a mode change made elsewhere reaches the button";
            // The mode is read from the document, not from the button, and two presses are needed
            // to show that the button switches it off again as well as on.
            EXPECT_FALSE(window->getDocument()->isHoopPosMode());
            press("sidePanel1PosMode");
            EXPECT_TRUE(window->getDocument()->isHoopPosMode());
            press("sidePanel1PosMode");
            EXPECT_FALSE(window->getDocument()->isHoopPosMode());
            // The view shows the shaping, the filling or the design.
            const std::pair<int, const char*> views[] = {
                { 32, "sidePanel1ShaperCard" },
                { 27, "sidePanel1FillCard" },
                { 6, "sidePanel1DesignCard" },
                { 0, "sidePanel1DesignCard" },
                { 34, "sidePanel1DesignCard" },
            };
            for (const auto& [view, shown] : views) {
                window->getControl()->setValue(view);
                drain();
                EXPECT_EQ(showing("sidePanel1ViewDeck"), shown) << "view " << view;
            }
            EXPECT_EQ(built("sidePanel1DesignView")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDrawer()));
            // The mask covers three style bits, 0x1000, 0x0400 and 0x0200. Comparing with the mask
            // itself demands all three, where a test for non-zero would pass with one.
            EXPECT_EQ(built("sidePanel1DesignView")->getStyle() & 0x1600, 0x1600);
            EXPECT_EQ(built("sidePanel1ShaperView")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getShaper()));
            // The hoop list over the hoop model, in its scroller.
            auto* list = dynamic_cast<UIF::CUIFList*>(built("sidePanel1HoopList"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getValueModel(), static_cast<UIF::CUIFValueModel*>(window->getHoopModel()));
            EXPECT_NE(dynamic_cast<UIF::CUIFScrollablePanel*>(built("sidePanel1Scroller")), nullptr);
            EXPECT_EQ(list->parent(), built("sidePanel1Scroller"));
        });
        runOn(peer, [&] {
            // Exactly one message for each press, in the order pressed. An extra message from a
            // press and its release would show up as a longer list.
            EXPECT_EQ(defined->take(), (std::vector<std::string> { "defined 0", "defined 1" }));
            EXPECT_EQ(parked->take(), (std::vector<std::string> { "park" }));
            defined.reset();
            parked.reset();
        });
    }

} // namespace
} // namespace UIMRX

namespace UIMRX {
namespace {

    // The same alias as CRecorder above, under a shorter name for the tests below.
    template <class M> using CLog = MAC::test::CMessageLog<MSGI::CTypedMsgReceiver<M>, M>;

    // The side panels with the saves and parameter changes they ask for, the
    // knob pushes they run and the clock they edit.
    class UIMRXEmbroiderySidePanels : public UIMRXEmbroideryPanels {
    protected:
        // The order matters: the base fixture supplies the threads, the message classes are
        // registered before the recorders that receive them, and clock and knobs exist before a
        // test starts the window.
        void SetUp() override
        {
            UIMRXEmbroideryPanels::SetUp();
            PARI::registerMessages();
            runOn(peer, [this] {
                saves = std::make_unique<CLog<PARI::CMsgPARSaveParameterSettings>>(
                    [](const auto&) { return std::string("save"); });
                changes = std::make_unique<PARI::test::COwner>();
                // Requests for other parameters are not recorded unless a test asks for them, as
                // the grid test does for 591 and the alarm text test for 342. An empty take() says
                // nothing about an ID nobody listens to.
                for (int id : { 16, 131, 341, 369, 525, 534, 630 })
                    changes->listenToParameter(static_cast<PARI::PARAM_ID>(id), true);
            });
            onUi([this] {
                // The test keeps its own pointer to the clock, so it can read the alarm models
                // that the window's buttons edit.
                clock = std::make_unique<UICUtil::CUIClock>();
                // Either the real knob services with a main application over them, or a
                // stand-alone application that just logs the pushes and pops. One of knobs and
                // mainApp therefore stays null in each test.
                if (realKnobs) {
                    knobSet.make(worker.thread.get());
                    knobSet.start(worker.thread.get());
                    mainApp = std::make_unique<test::CKnobMainApp>(worker.thread.get(), knobSet);
                } else {
                    knobs = std::make_unique<test::CKnobApp>(worker.thread.get());
                }
            });
        }
        // Takes things down in the reverse order of their use, in separate onUi calls: the window
        // tree, then the application, then the knobs and clock, then the main application, and the
        // recorders last of all before the base.
        void TearDown() override
        {
            // The tree goes before the knob map its pushes record into.
            onUi([this] {
                // A test can end the application itself, as the key function test does, so there
                // may be nothing left to deinitialise here.
                if (app != nullptr)
                    app->deinit();
            });
            onUi([this] { endApp(); });
            onUi([this] {
                knobs.reset();
                clock.reset();
                // Stopping comes before the main application goes, and drop() follows once nothing
                // uses the knob set any more. stop() is called in both modes, drop() just for the
                // mode that called make().
                knobSet.stop();
            });
            onUi([this] {
                mainApp.reset();
                if (realKnobs)
                    knobSet.drop();
            });
            runOn(peer, [this] {
                saves.reset();
                changes.reset();
            });
            UIMRXEmbroideryPanels::TearDown();
        }
        // The side panel shown, its slide played.
        void open(int card)
        {
            choose(card);
            // 600 ms, longer than the longest slide out in kPanels, so callers meet a panel at
            // rest.
            ticks(12);
        }
        // Returns the log and leaves it empty, so the next call reports just what happened since.
        // It needs the logging application: with realKnobs set, knobs is null.
        std::vector<std::string> takeKnobs() { return std::exchange(knobs->log, {}); }
        // For checks where the order of the two knobs does not matter, as with the alarm's hour
        // and minute.
        static std::vector<std::string> sorted(std::vector<std::string> v)
        {
            std::sort(v.begin(), v.end());
            return v;
        }

        std::unique_ptr<CLog<PARI::CMsgPARSaveParameterSettings>> saves;
        // Records the parameter values that the screens ask for. It does not answer them, so a
        // test that needs the answer announces it itself with setParameter or setRanged.
        std::unique_ptr<PARI::test::COwner> changes;
        std::unique_ptr<UICUtil::CUIClock> clock;
        std::unique_ptr<test::CKnobApp> knobs;
        // Or the machine's two knobs running on a main application's map.
        bool realKnobs = false;
        test::CKnobServices knobSet;
        std::unique_ptr<test::CKnobMainApp> mainApp;
    };

    class UIMRXEmbroideryKnobs : public UIMRXEmbroiderySidePanels {
    protected:
        // The constructor runs before SetUp, which is what makes the choice of the real knobs take
        // effect.
        UIMRXEmbroideryKnobs() { realKnobs = true; }
    };

    // Another owner's mapping of knob 1, pushed before the tension screen
    // shows and popped while it is up, leaves the screen's own on top: the
    // knob still drives the tension, and leaving restores the stacks.
    TEST_F(UIMRXEmbroideryKnobs, AnotherOwnersPopWhileTheTensionShowsLeavesTheKnobOnTheTension)
    {
        // An empty welcome text keeps the screen in its normal variant, where a dial drives the
        // tension.
        setParameter(259, new PARI::CVariant(""));
        setRanged(131, 0.5F, 0.5F, 0.0F, 1.0F);
        UICI::IUIAction* other = nullptr;
        UIF::CUIFDefaultValueModel* model = nullptr;
        std::vector<std::size_t> before;
        onUi([&] {
            start();
            // One stack size for each knob: entry 0 belongs to knob 1 and entry 1 to knob 2. Later
            // counts are compared with this state, so the bindings present from the start do not
            // matter.
            before = knobSet.bindings();
            model = new UIF::CUIFDefaultValueModel();
            // The test holds references of its own to the model and the action, as both are used
            // after the map has dropped the push. They are released in the last block.
            model->addRef();
            other = knobSet.map->pushValueAction(1, model, 0.0F, 1.0F);
            other->addRef();
            other->execute(nullptr);
            open(3);
            // Knob 1 carries the foreign mapping and the screen's, so two more than before; knob 2
            // carries just the screen's.
            EXPECT_EQ(knobSet.bindings(), (std::vector<std::size_t> { before[0] + 2, before[1] + 1 }));
            // The pop names the action it removes, which now lies under the screen's mapping.
            // Removing whatever is on top instead would take the tension away from the knob.
            UICI::IUIAction* pop = knobSet.map->popPushAction(1, other);
            pop->addRef();
            pop->execute(nullptr);
            pop->release();
            EXPECT_EQ(knobSet.bindings(), (std::vector<std::size_t> { before[0] + 1, before[1] + 1 }));
        });
        // One turn may lead to several requests, so the check below looks at the last one and at
        // its ID, not at the number of requests.
        knobSet.turn(1, 96);
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_FALSE(asked.empty()) << "knob 1 still on the tension";
        EXPECT_EQ(asked.back().id, 131);
        onUi([&] {
            open(0);
            EXPECT_EQ(knobSet.bindings(), before) << "the stacks as before the screen";
            other->release();
            model->release();
        });
    }

    // The lock dims the hoop list for every view but those that choose a hoop,
    // whose empty cards leave the list open; the grid steps round its three
    // settings.
    TEST_F(UIMRXEmbroiderySidePanels, TheHoopListIsDimmedUnlessTheViewChoosesAHoopAndTheGridStepsRound)
    {
        onUi([&] {
            start();
            open(1);
            UIF::CUIFCardDeck* lock = deck("sidePanel1Lock");
            ASSERT_NE(lock, nullptr);
            // Five cards for seven view numbers tried: the four views that leave the list open
            // have cards showing nothing, and the rest share the dimming card.
            EXPECT_EQ(lock->getCardCount(), 5U);
            EXPECT_EQ(placeOf(lock), (std::vector { 530, 63, 173, 399 }));
            const std::pair<int, bool> views[] = {
                { 6, false },
                { 31, false },
                { 27, false },
                { 32, false },
                { 0, true },
                { 30, true },
                { 8, true },
            };
            for (const auto& [view, dimmed] : views) {
                window->getControl()->setValue(static_cast<float>(view));
                drain();
                // showing() gives "-" for a card without a widget. The next line checks the
                // dimming widget itself too, so it must be hidden and not merely unchosen.
                EXPECT_EQ(showing("sidePanel1Lock"), dimmed ? "sidePanel1LockDim" : "-") << "view " << view;
                EXPECT_EQ(built("sidePanel1LockDim")->isShown(), dimmed) << "view " << view;
            }
            // Added after the list, the lock lies over it.
            EXPECT_EQ(built("sidePanel1Page")->first(), lock);
            EXPECT_EQ(placeOf(built("sidePanel1LockDim")), (std::vector { 0, 0, 173, 399 }));

        });
        // The grid asks for the next of its three settings, the last round to
        // the first.
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(591), true); });
        // Each pass announces the present setting and expects a request for the next: 0 asks for
        // 1, 1 for 2 and 2 for 0. The announcement is needed because a press asks for a value that
        // nobody here confirms.
        for (const auto& [now, next] : { std::pair { 0, "1" }, std::pair { 1, "2" }, std::pair { 2, "0" } }) {
            setParameter(591, new PARI::CVariant(now));
            onUi([&] { click("sidePanel1Grid"); });
            oxf::test::settle();
            const std::vector<PARI::test::CSeen> asked = changes->take();
            ASSERT_EQ(asked.size(), 1U) << "from " << now;
            EXPECT_EQ(asked[0].id, 591);
            // Just the first character is compared, so the check does not depend on what the
            // recorded text has after the digit.
            EXPECT_EQ(asked[0].value.substr(0, 1), next) << "from " << now;
        }
    }

    // Each help page maps knob 1 onto its scroll at 20 and knob 2 at 40 a
    // step while it shows, and gives both back as it goes.
    TEST_F(UIMRXEmbroiderySidePanels, TheHelpPagesScrollWithBothKnobsWhileShown)
    {
        onUi([&] {
            start();
            for (int card : { 4, 5 }) {
                SCOPED_TRACE(card);
                // Throws away what was logged before, so the comparison sees the pushes of this
                // page alone.
                takeKnobs();
                open(card);
                EXPECT_EQ(takeKnobs(), (std::vector<std::string> { "push 1 value 0/20", "push 2 value 0/40" }));
                open(0);
                // Each pop names the push it undoes. That the second page gives the same pair
                // shows that its pop belongs to its own push, not to the one of the page before.
                EXPECT_EQ(takeKnobs(), (std::vector<std::string> { "pop 1 of push 1 value 0/20",
                                           "pop 2 of push 2 value 0/40" }));
            }
        });
    }

    // The needle screen opens on its choice; each item's marker deck shows
    // the mark of its needle; a press asks for the needle; the reminder
    // saves once each time it is left.
    TEST_F(UIMRXEmbroiderySidePanels, TheNeedleScreenMarksChoosesAndSavesWhenTheReminderIsLeft)
    {
        // Twenty names, more than one page holds, so the test can leaf forward and back.
        std::vector<std::string> needles;
        for (int i = 0; i < 20; ++i)
            needles.push_back("N" + std::to_string(i));
        setParameter(533, new PARI::CVariant(needles));
        // N2 is the chosen needle and also stands in the first list below, which gives it a
        // combined mark. N1 is in that list without being chosen.
        setParameter(534, new PARI::CVariant("N2"));
        // Announced before the screen is built: the marks count from the start.
        setParameter(220, new PARI::CVariant("N1, N2"));
        setParameter(221, new PARI::CVariant("N4, N5"));
        // Plates have a name list and a choice of their own. P1 is chosen without any
        // recommendation, so its mark is the 3 for chosen alone.
        setParameter(211, new PARI::CVariant(std::vector<std::string> { "P0", "P1", "P2", "P3", "P4", "P5" }));
        setParameter(525, new PARI::CVariant("P1"));
        onUi([&] {
            start();
            open(2);
        });
        onUi([&] {
            EXPECT_EQ(showing("sidePanel2Deck"), "sidePanel2Choice");
            // The marker decks follow their items' values: 0 no mark, 1 and 2
            // recommended or an alternative, 3 more while chosen.
            const std::pair<const char*, float> marks[] = {
                { "sidePanel2Needle0Mark", 0.0F },
                { "sidePanel2Needle1Mark", 1.0F },
                { "sidePanel2Needle2Mark", 4.0F },
                { "sidePanel2Needle4Mark", 2.0F },
                { "sidePanel2Needle6Mark", 0.0F },
                { "sidePanel2Plate1Mark", 3.0F },
            };
            for (const auto& [marker, mark] : marks) {
                ASSERT_NE(deck(marker), nullptr) << marker;
                // Six cards are marks 0 to 5. N2 is recommended and chosen, 1 + 3 = 4; N4 is an
                // alternative, 2; the highest possible is 2 + 3 = 5.
                EXPECT_EQ(deck(marker)->getCardCount(), 6U) << marker;
                EXPECT_EQ(deck(marker)->getValueModel()->getValue(), mark) << marker;
            }
            auto* list = dynamic_cast<UIF::CUIFList*>(built("sidePanel2Needles"));
            ASSERT_NE(list, nullptr);
            // Twenty needles at fourteen a page make two pages, the second with the remaining six.
            EXPECT_EQ(text(list->getPositionTextModel()), "1 / 2") << "fourteen a page";
            click("sidePanel2NeedleForward");
            EXPECT_EQ(text(list->getPositionTextModel()), "2 / 2");
            // The widget names count places on the page, not needles. On page two, places 0 to 5
            // are filled, so place 5 is visible and place 6 is not.
            EXPECT_TRUE(built("sidePanel2Needle5")->isVisible()) << "the last six of twenty";
            EXPECT_FALSE(built("sidePanel2Needle6")->isVisible());
            // Back to page one, where place 3 holds N3 again; the press below relies on it.
            click("sidePanel2NeedleBack");
            EXPECT_EQ(text(built("sidePanel2Needle3")->getPresentationModel()), "N3") << "no picture: the name";
            click("sidePanel2Needle3");
        });
        oxf::test::settle();
        // Text values are recorded with their quotation marks. The comparison of the whole list
        // also demands that the click asked once and left the plate's parameter alone.
        EXPECT_EQ(changes->take(), (std::vector<PARI::test::CSeen> { { 534, "\"N3\"" } }));
        onUi([&] {
            EXPECT_STREQ(built("sidePanel2ReminderButton")->getHelpId(), "W5035");
            click("sidePanel2ReminderButton");
            EXPECT_EQ(showing("sidePanel2Deck"), "sidePanel2Reminder");
            // First way out of the reminder: back to the choice within the panel. Closing the
            // whole panel, further down, is the second.
            click("sidePanel2ReminderBack");
            EXPECT_EQ(showing("sidePanel2Deck"), "sidePanel2Choice");
        });
        oxf::test::settle();
        // take() also empties the log, so the check after the close counts the second save by
        // itself.
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" }) << "the crumb leaves the reminder";
        onUi([&] {
            click("sidePanel2ReminderButton");
            click("sidePanel2ReminderClose");
            ticks(12);
            EXPECT_EQ(sidePanel(), 0.0F);
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" }) << "closing leaves the reminder";
        onUi([&] {
            // The panel was closed while the reminder was up. Reopening must neither return to it
            // nor save once more, which the empty log below confirms.
            open(2);
            EXPECT_EQ(showing("sidePanel2Deck"), "sidePanel2Choice") << "every show opens the choice";
        });
        oxf::test::settle();
        EXPECT_TRUE(saves->take().empty());
    }

    // The card of the thread-tension screen over the welcome text, the run
    // mode and the expert flag; only the whole upper-case word opens the
    // debug variant.
    TEST_F(UIMRXEmbroiderySidePanels, TheTensionCardFollowsTheDebugWordTheRunModeAndTheExpertFlag)
    {
        // One combination of inputs and the cards it must show. An empty string in run or
        // expertCard means that this deck is not checked for the row, while "-" means that its
        // empty card must show.
        struct SCase {
            const char* welcome;
            int runMode;
            int expert;
            const char* variant;
            const char* run; // in the normal variant
            const char* expertCard; // on the expert card
        };
        // The debug rows come first and include run mode 2 with the expert flag, so the word must
        // win over both. Run mode 2 is the one that gives the expert card here; 0, 1 and 6 give
        // the user card.
        const SCase cases[] = {
            { "VRANT", 0, 0, "sidePanel3Debug", "", "" },
            { "VRANT", 2, 1, "sidePanel3Debug", "", "" },
            { "", 2, 1, "sidePanel3Normal", "sidePanel3Expert", "sidePanel3ExpertOn" },
            { "", 2, 0, "sidePanel3Normal", "sidePanel3Expert", "-" }, // the empty card
            { "vrant", 2, 1, "sidePanel3Normal", "sidePanel3Expert", "sidePanel3ExpertOn" },
            { "DEBUG", 0, 1, "sidePanel3Normal", "sidePanel3User", "" },
            { "", 1, 0, "sidePanel3Normal", "sidePanel3User", "" },
            { "", 6, 1, "sidePanel3Normal", "sidePanel3User", "" },
        };
        // The screen is opened once, before the rows are applied, so the decks have to follow each
        // change while shown, not just choose rightly when opened.
        onUi([&] {
            start();
            open(3);
        });
        for (const SCase& c : cases) {
            // 259 carries the welcome text and 695 the expert flag. The run mode is set on the
            // window's own model inside onUi, which drains before the decks are read.
            setParameter(259, new PARI::CVariant(c.welcome));
            setParameter(695, new PARI::CVariant(c.expert));
            onUi([&] {
                window->getModelSYMRunMode()->setRunMode(c.runMode);
                drain();
                const std::string row = std::string("'") + c.welcome + "', run mode " + std::to_string(c.runMode);
                EXPECT_EQ(showing("sidePanel3Variants"), c.variant) << row;
                if (*c.run != '\0') {
                    EXPECT_EQ(showing("sidePanel3RunDeck"), c.run) << row;
                }
                if (*c.expertCard != '\0') {
                    EXPECT_EQ(showing("sidePanel3ExpertDeck"), c.expertCard) << row;
                }
                // The "all offsets" buttons at the foot of the offset card take a touch.
                if (std::string(c.expertCard) == "sidePanel3ExpertOn")
                    for (const char* name : { "sidePanel3ExpertAllMinus", "sidePanel3ExpertAllPlus" }) {
                        auto* button = dynamic_cast<UIF::CUIFClickable*>(built(name));
                        ASSERT_NE(button, nullptr) << name;
                        // This searches from the root at the button's centre, so it fails if
                        // another clickable lies over the button. The direct click helper would
                        // not notice that.
                        EXPECT_EQ(test::clickableAt(root, centreOf(*button)), button) << row << ": " << name;
                    }
                // Visible only with the debug word, which shows the debug variant.
                EXPECT_FALSE(built("sidePanel3UserReadout")->isVisible() && built("sidePanel3User")->isShown())
                    << row << ": the user card's readouts never show";
            });
        }
    }

    // Both knobs drive 131 while a dial shows, whichever card holds it, and
    // are given back as the screen goes; an offset step saves on lifting.
    TEST_F(UIMRXEmbroiderySidePanels, TheDialsMapBothKnobsOnTheTensionAndTheOffsetsSaveOnLifting)
    {
        // The expected log: both knobs on parameter 131, and pops that name exactly those pushes.
        const std::vector<std::string> pushed { "push 1 on 131 0/0", "push 2 on 131 0/0" };
        const std::vector<std::string> popped { "pop 1 of push 1 on 131 0/0", "pop 2 of push 2 on 131 0/0" };
        setParameter(259, new PARI::CVariant(""));
        setParameter(695, new PARI::CVariant(1));
        setRanged(131, 0.5F, 0.5F, 0.0F, 1.0F);
        // The value 3 lies well inside -10 to 10, so the plus button has room for a step.
        setRanged(630, 3, 0, -10, 10);
        // Mode 1 puts the dial on the user card and mode 2 on the expert card. Both have to give
        // the same pushes and pops.
        for (int runMode : { 1, 2 }) {
            onUi([&] {
                // Starts the window on the first pass alone; the second goes on with it in the
                // other run mode.
                if (window->getRoot() == nullptr || window->getRoot()->parent() == nullptr)
                    start();
                window->getModelSYMRunMode()->setRunMode(runMode);
                drain();
                takeKnobs();
                open(3);
                EXPECT_EQ(takeKnobs(), pushed) << "run mode " << runMode;
                // Leaving within the same pass gives the next run mode empty knob stacks to begin
                // with.
                open(0);
                EXPECT_EQ(takeKnobs(), popped) << "run mode " << runMode;
            });
        }
        onUi([&] {
            open(3);
            ASSERT_EQ(showing("sidePanel3RunDeck"), "sidePanel3Expert");
            // Just the finger going down. The lift follows in a block of its own, with a settle
            // between, so that a save sent too early would be caught.
            touch("sidePanel3ExpertPlus630", PegMessage::pointerDown);
        });
        oxf::test::settle();
        EXPECT_TRUE(saves->take().empty()) << "nothing saved while the finger is down";
        onUi([&] { touch("sidePanel3ExpertPlus630", PegMessage::pointerUp); });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
    }

    // The offset reset shows only while the embroidery offset is away from
    // its default; a press asks for the default and, the button hidden by
    // the answer, saves once.
    TEST_F(UIMRXEmbroiderySidePanels, TheOffsetResetShowsWhileTheOffsetIsSetAndSavesAsItGoes)
    {
        setParameter(259, new PARI::CVariant(""));
        // The value equals its default, so there is nothing to reset and the deck must show its
        // empty card.
        setRanged(16, 0.0F, 0.0F, -1.0F, 1.0F);
        onUi([&] {
            start();
            open(3);
            ASSERT_EQ(showing("sidePanel3RunDeck"), "sidePanel3User");
            EXPECT_EQ(showing("sidePanel3OffsetDeck"), "-") << "at its default: the empty card";
        });
        // The screen is open while the new value is announced, so the reset button must appear
        // without the panel being opened again.
        setRanged(16, 0.25F, 0.0F, -1.0F, 1.0F);
        onUi([&] {
            drain();
            EXPECT_EQ(showing("sidePanel3OffsetDeck"), "sidePanel3OffsetCard");
            click("sidePanel3OffsetReset");
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        // The press asks for the default 0 of parameter 16, once. The button stays up until the
        // value itself changes, so no save may have come yet.
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 16);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0") << asked[0].value;
        EXPECT_TRUE(saves->take().empty()) << "saved only as the button goes";
        // The test now plays the answer to the request. With value and default equal again the
        // button goes, and its going is what saves.
        setRanged(16, 0.0F, 0.0F, -1.0F, 1.0F);
        onUi([&] {
            drain();
            EXPECT_EQ(showing("sidePanel3OffsetDeck"), "-");
        });
        oxf::test::settle();
        EXPECT_EQ(saves->take(), std::vector<std::string> { "save" });
    }

    // The alarm editor shows only while the alarm is on, then with the knobs
    // on the hour and the minute; the minute wraps; leaving writes back only
    // what changed.
    TEST_F(UIMRXEmbroiderySidePanels, TheAlarmClockEditsOnlyWhileOnAndWritesBackOnlyAChange)
    {
        // Hour 10 and minute 59, with the alarm off in 344. The minute is at its last value so
        // that one press of plus makes it wrap.
        setParameter(340, new PARI::CVariant(10));
        setParameter(341, new PARI::CVariant(59));
        setParameter(344, new PARI::CVariant(false));
        onUi([&] {
            start();
            takeKnobs();
            open(7);
            EXPECT_EQ(showing("sidePanel7Deck"), "sidePanel7Off");
            EXPECT_TRUE(takeKnobs().empty()) << "no knob while the alarm is off";
            // The faces of the disabled editor look the same but must not be clickable widgets, so
            // the cast has to give null.
            for (const char* face : { "sidePanel7OffHourTop", "sidePanel7OffHourPlus", "sidePanel7OffText" })
                EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(built(face)), nullptr) << face;
            open(0);
        });
        // Switched on while the panel is closed; the next opening must choose the other card.
        setParameter(344, new PARI::CVariant(true));
        onUi([&] {
            open(7);
            EXPECT_EQ(showing("sidePanel7Deck"), "sidePanel7On");
            EXPECT_EQ(sorted(takeKnobs()), (std::vector<std::string> { "push 1 value 0/0", "push 2 value 0/0" }));
            UIF::CUIFValueModel* minute = clock->getAlarmMinuteModel();
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F);
            // 59 to 0 and back to 59: the minute has moved but ends where it began. Leaving must
            // compare the values and write nothing.
            click("sidePanel7MinutePlus");
            EXPECT_FLOAT_EQ(minute->getValue(), 0.0F) << "plus at 59 gives 0";
            click("sidePanel7MinuteMinus");
            EXPECT_FLOAT_EQ(minute->getValue(), 59.0F) << "minus at 0 gives 59";
            open(0);
            EXPECT_EQ(sorted(takeKnobs()),
                (std::vector<std::string> { "pop 1 of push 1 value 0/0", "pop 2 of push 2 value 0/0" }));
        });
        oxf::test::settle();
        EXPECT_TRUE(changes->take().empty()) << "nothing changed";
        onUi([&] {
            open(7);
            // This time the minute stays at 0, which differs from the announced 59, so leaving
            // asks for 341 once.
            click("sidePanel7MinutePlus");
            open(0);
        });
        oxf::test::settle();
        const std::vector<PARI::test::CSeen> asked = changes->take();
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 341);
    }

    // Records the boxes asked for and cancels each.
    class CCancellingBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // Keeps a reference, so the vector must outlive the factory. The test declares it outside
        // the block and uninstalls the factory before reading it.
        explicit CCancellingBoxes(std::vector<std::string>& shown)
            : mShown(shown)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            // An entry is the box type and the ID of the parameter being edited, as in "5 342", or
            // "none" when the box was given no parameter.
            mShown.push_back(std::to_string(type) + " " + (value.isNull() ? "none" : std::to_string(value->getId())));
            return UICUtil::IUIWinMsgBox::kResultCancelled;
        }

    private:
        std::vector<std::string>& mShown;
    };

    // The alarm text opens the text-entry box on 342; cancelled, it writes
    // nothing.
    TEST_F(UIMRXEmbroiderySidePanels, TheAlarmTextIsEditedInTheEntryBox)
    {
        setParameter(342, new PARI::CVariant(std::string("Alarm")));
        setParameter(344, new PARI::CVariant(true));
        // 342 is not among the parameters SetUp listens to. Without this line the empty list at
        // the end would prove nothing.
        runOn(peer, [this] { changes->listenToParameter(static_cast<PARI::PARAM_ID>(342), true); });
        std::vector<std::string> shown;
        onUi([&] {
            start();
            open(7);
            // Installed for this one click and removed straight after it, so later boxes do not
            // reach a factory that writes to a vector of this test.
            UICUtil::IUIWinMsgBox::installFactory(new CCancellingBoxes(shown));
            click("sidePanel7Text");
            UICUtil::IUIWinMsgBox::uninstallFactory();
        });
        oxf::test::settle();
        EXPECT_EQ(shown, std::vector<std::string> { "5 342" });
        EXPECT_TRUE(changes->take().empty()) << "a cancelled box changes nothing";
    }

    // The foot screen opens on its grid; the search card's number field is
    // empty each time it shows; the filter toggles.
    TEST_F(UIMRXEmbroiderySidePanels, TheFootScreenOpensOnItsGridAndTheSearchStartsEmpty)
    {
        onUi([&] {
            start();
            open(6);
            EXPECT_EQ(showing("sidePanel6Deck"), "sidePanel6Grid");
            auto* grid = dynamic_cast<UIF::CUIFList*>(built("sidePanel6Foot"));
            ASSERT_NE(grid, nullptr);
            // The grid must use the one shared foot model, which is also what the other foot
            // bindings take their models from.
            EXPECT_EQ(grid->getValueModel(), static_cast<UIF::CUIFValueModel*>(UICUtil::CUIModelFoot::getInstance()));
            click("sidePanel6Search");
            EXPECT_EQ(showing("sidePanel6Deck"), "sidePanel6SearchCard");
            // The panel is left with the search card up, so the reopening has something to reset.
            open(0);
            open(6);
            EXPECT_EQ(showing("sidePanel6Deck"), "sidePanel6Grid") << "every show opens the grid";
            // The model is fetched once and read again after the card has been hidden, so the
            // field can be checked while it does not show.
            UIF::CUIFPresentationModel* number = built("sidePanel6Number")->getPresentationModel();
            click("sidePanel6Search");
            click("sidePanel6Key1");
            click("sidePanel6Key2");
            EXPECT_EQ(text(number), "12");
            click("sidePanel6Delete");
            EXPECT_EQ(text(number), "1");
            // Leaving the search card with "1" in the field is one way to clear it. Pressing the
            // field itself, tested with a 7 below, is the other.
            click("sidePanel6SearchOff");
            EXPECT_EQ(showing("sidePanel6Deck"), "sidePanel6Grid");
            EXPECT_EQ(text(number), "") << "cleared on hide";
            click("sidePanel6Search");
            click("sidePanel6Key7");
            click("sidePanel6Number");
            EXPECT_EQ(text(number), "") << "cleared on a press";
            // On, then off: the filter belongs to the shared foot model, so the second press also
            // leaves it as it was found.
            for (bool on : { true, false }) {
                click("sidePanel6SearchFilter");
                EXPECT_EQ(built("sidePanel6SearchFilter")->isSelected(), on);
            }
        });
    }

    // Key function 17 through the key-code map: while the foot screen shows
    // it sets the recognised foot to 0 and nothing else; before, after it
    // and after ten visits the key runs the meaning it had before.
    TEST_F(UIMRXEmbroiderySidePanels, KeyFunction17SetsTheRecognisedFootToZeroOnlyWhileTheFootScreenShows)
    {
        constexpr std::uint16_t kFootKey = 17;
        // The recognised foot starts as true, so the request for 0 is a real change.
        setParameter(369, new PARI::CVariant(true));
        // The counter tells whether the earlier meaning of the key ran. The wrapper around it gets
        // a reference from the test, released at the very end, after the application that had it
        // on its key stack is gone.
        auto* counted = new UIF::test::CCountingAction();
        UICI::IUIAction* earlier = new UICI::CUIActionAction(counted);
        earlier->addRef();
        UICUtil::CUIVFMActionDelegator* delegator = nullptr;
        onUi([&] {
            UICI::test::mapKeyFunction(kFootKey);
            start();
            delegator = app->getParts().getKeyDelegator();
            // Pushed before the foot screen has been opened, so it lies under whatever the screen
            // pushes and must come back when the screen pops.
            delegator->pushAction(kFootKey, earlier);
        });
        // The runs of the earlier meaning and the parameters asked for.
        auto press = [&] {
            int runs = 0;
            onUi([&] {
                const int before = counted->count;
                VFMI::CMsgVFMVirtualFunction function;
                function.mFunctionId = kFootKey;
                // The function message is handed directly to the delegator's key handler, which
                // stands for a press on the machine.
                delegator->getKeyCodeHandler()->onMessage(function);
                drain();
                runs = counted->count - before;
            });
            // The requests travel to the peer, so they are collected after the UI block has ended
            // and things have settled.
            oxf::test::settle();
            return std::make_pair(runs, changes->take());
        };
        auto [runs, asked] = press();
        EXPECT_EQ(runs, 1) << "the meaning before the screen";
        EXPECT_TRUE(asked.empty());
        onUi([&] { open(6); });
        std::tie(runs, asked) = press();
        // No run of the earlier action: the screen replaces the meaning while it shows and does
        // not add to it.
        EXPECT_EQ(runs, 0) << "the screen's meaning only";
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 369);
        EXPECT_EQ(asked[0].value.substr(0, 1), "0") << asked[0].value;
        onUi([&] { open(0); });
        std::tie(runs, asked) = press();
        EXPECT_EQ(runs, 1) << "the meaning before, again";
        EXPECT_TRUE(asked.empty());
        onUi([&] {
            // Straight to another panel, too, as the status bar goes.
            for (int visit = 0; visit < 10; ++visit) {
                open(6);
                open(visit % 2 == 0 ? 0 : 5);
            }
        });
        std::tie(runs, asked) = press();
        EXPECT_EQ(runs, 1) << "ten visits leave the key as it was";
        EXPECT_TRUE(asked.empty());
        // Opened over the colour wheel, which holds the key too: the panel's
        // meaning while it shows, the one before once it is closed (the
        // colour screen comes back on its layers).
        onUi([&] {
            window->getBoundValueModel(embroidery::eViewNumber)->setValue(30.0F);
            drain();
            deck("colourDeck")->getValueModel()->setValue(3.0F);
            drain();
            // Confirms that card 3 really is the wheel before the panel is opened over it;
            // otherwise the rest would test the plain case again.
            ASSERT_EQ(showing("colourDeck"), "colourWheelCard");
            open(6);
        });
        std::tie(runs, asked) = press();
        EXPECT_EQ(runs, 0) << "the panel's meaning over the wheel's";
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].id, 369);
        // Both the panel and the wheel have used the key by now. One run of the earlier action
        // shows that both have given it back.
        onUi([&] { open(0); });
        std::tie(runs, asked) = press();
        EXPECT_EQ(runs, 1) << "neither the panel's nor the wheel's left";
        EXPECT_TRUE(asked.empty());
        onUi([&] {
            // The test takes away its own push. If the key is then still registered, some screen
            // has left one behind that the run counts alone could miss.
            delegator->popAction(kFootKey);
            EXPECT_FALSE(delegator->getKeyCodeHandler()->isRegistered(kFootKey)) << "nothing left on the key";
            app->deinit();
        });
        // Deinitialising, ending the application and releasing the key-code map are separate steps
        // in this order, since the map must outlast the application that uses it.
        onUi([&] { endApp(); });
        onUi([&] { VFM::CKeyCodeMap::release(); });
        earlier->release();
    }

    // Outside names: 200 characters and control characters, as the hoop,
    // needle, plate and foot lists take them.
    const std::string kLongName(200, 'W');
    // Mixes a tab, a bell, an escape and other control bytes with 0xff and 0x80, which do not form
    // valid UTF-8. The plain words around them give the drawing something visible.
    const std::string kControlName("Tab\tBell\a\x1b\x7f\x01\xff\x80 end");
    // The background for the single-item drawings. It differs from the colours counted below,
    // black, 0x969696 and 0xFFFF00, so the ground is never taken for text.
    constexpr std::uint32_t kGround = 0x3C6E5Au;

    // Needle, plate and foot names from their parameters: each item stays
    // inside its rectangle; a foot without a picture shows its name in
    // black, the needle and plate looks write no text.
    TEST_F(UIMRXEmbroiderySidePanels, LongAndControlNamesStayInsideTheirItemsAndShowThere)
    {
        // The same two names go to the needles (533), the plates (211) and the feet (368), so all
        // three lists meet the same difficult input.
        const std::vector<std::string> names { kLongName, kControlName };
        setParameter(533, new PARI::CVariant(names));
        setParameter(211, new PARI::CVariant(names));
        setParameter(368, new PARI::CVariant(names));
        const struct {
            int panel;
            const char* item;
            // Whether the item's look writes its name. It decides between demanding black pixels
            // and forbidding them.
            bool named;
        } items[] = {
            { 2, "sidePanel2Needle0", false },
            { 2, "sidePanel2Needle1", false },
            { 2, "sidePanel2Plate0", false },
            { 2, "sidePanel2Plate1", false },
            { 6, "sidePanel6Foot0", true },
            { 6, "sidePanel6Foot1", true },
        };
        onUi([&] {
            start();
            std::vector<std::string> shown;
            for (const auto& [panel, item, named] : items) {
                // The rows are grouped by panel, so this opens panel 2 once and panel 6 once.
                if (sidePanel() != static_cast<float>(panel))
                    open(panel);
                // Draws the one item by itself on the plain ground. Pixels drawn beyond its
                // rectangle are counted in outside, and the colour counts do not include its
                // neighbours.
                const UICI::test::SDrawnAlone drawn = UICI::test::drawAlone(*screen, *root, *built(item), kGround);
                EXPECT_EQ(drawn.outside, 0) << item;
                if (named)
                    EXPECT_GT(drawn.count(0x000000u), 20) << item << ": its name in black";
                else
                    EXPECT_EQ(drawn.count(0x000000u), 0) << item << ": no text";
                shown.push_back(text(built(item)->getPresentationModel()));
            }
            // Each name must come through unchanged from three lists, also for items that draw no
            // text. Sorting makes the order of the rows unimportant.
            EXPECT_EQ(sorted(shown),
                sorted({ kLongName, kLongName, kLongName, kControlName, kControlName, kControlName }));
        });
    }

    // A hoop store of hoops of one size before the sub-application: the
    // first named with 200 characters, the second with control characters.
    struct SHoopRows {
        int hoops;
        int range; // the scroller's range: rows of 141 past the holder's 391
    };
    class UIMRXEmbroideryHoopList : public UIMRXEmbroiderySidePanels, public ::testing::WithParamInterface<SHoopRows> {
    protected:
        // Fills the store that the hoop list is built from. The first two hoops get the difficult
        // names; with 0 hoops the loop does nothing and the list stays empty.
        void putHoops() override
        {
            for (int i = 0; i < GetParam().hoops; ++i) {
                // Hoop numbers run from 101 and hardware IDs from 1, so no two hoops share either.
                HGD::CHoop hoop(static_cast<std::uint16_t>(101 + i));
                hoop.setHoopName(i == 0 ? kLongName : i == 1 ? kControlName : "Hoop " + std::to_string(i));
                hoop.setHardwareId(static_cast<std::uint32_t>(i + 1));
                hoop.setPresserFootNames({ "" });
                hoop.setBasic(1);
                hoop.setSize(HGD::CPoint(1000, 1000));
                // The middle of the 1000 by 1000 area, which the rectangle below also covers in
                // full.
                hoop.setHoopCentre(HGD::CPoint(500, 500));
                HGD::test::setRectangle(hoop, 0, 0, 1000, 1000);
                store->put(hoop);
            }
        }
        // A finger down on the list, 60 pixels up, let go.
        void dragUp(UIF::CUIFWidget* over)
        {
            // The visible part of the widget, so the finger starts where the user could touch it.
            // At 300 below the top there is room for the 60 pixels upwards.
            const PegRect r = over->clipRect();
            const int x = (r.left + r.right) / 2;
            const int y = r.top + 300;
            // Sends without a target through the root, which finds the widget under the point as
            // it would for a real finger. The vertical step travels in rect.bottom.
            auto send = [this](std::uint16_t type, int px, int py, std::int32_t data = 0, int dy = 0) {
                PegMessage m(type, nullptr, data);
                m.point = PegPoint { px, py };
                m.rect.bottom = dy;
                root->dispatch(m);
                drain();
            };
            send(PegMessage::pointerDown, x, y);
            // Six moves of 10 pixels with a tick after each, so the drag takes time and does not
            // arrive as one jump.
            for (int step = 0; step < 6; ++step) {
                send(PegMessage::pointerMove, x, y - 10 * (step + 1), 1, -10);
                ticks(1);
            }
            send(PegMessage::pointerUp, x, y - 60);
            // 80 ticks are 4 seconds, for any movement after the lift to come to rest before the
            // position is read.
            ticks(80);
        }
    };

    // One 85 x 140 button a hoop, two a row: the list scrolls only when its
    // rows are taller than the holder, and each hoop's name stays inside
    // its button and shows there, as the chosen one's does in the status bar.
    TEST_P(UIMRXEmbroideryHoopList, ScrollsOnlyPastItsHolderAndEachNameStaysInItsButton)
    {
        onUi([&] {
            start();
            // View 6 leaves the hoop list open. In a view that dims it, the lock would lie over
            // the list and take the drag.
            window->getControl()->setValue(6.0F);
            drain();
            open(1);
            auto* list = dynamic_cast<UIF::CUIFList*>(built("sidePanel1HoopList"));
            auto* scroller = dynamic_cast<UIF::CUIFScrollablePanel*>(built("sidePanel1Scroller"));
            ASSERT_NE(list, nullptr);
            ASSERT_NE(scroller, nullptr);
            EXPECT_EQ(list->getItemCount(), GetParam().hoops);
            EXPECT_EQ(scroller->getScrollRange(), GetParam().range);
            const int top = scroller->outerRect().top;
            dragUp(scroller);
            // The scrolled widget itself moves up, so its top gets smaller and the difference is
            // the distance scrolled.
            const int moved = top - scroller->outerRect().top;
            if (GetParam().range == 0) {
                EXPECT_EQ(moved, 0) << "nothing to scroll";
            } else {
                // The 60 pixel drag is longer than the range of 32 for five hoops, so that row
                // checks the stop at the end. With eight hoops and a range of 173 there is room to
                // spare.
                EXPECT_GT(moved, 20) << "scrolled up";
                EXPECT_LE(moved, GetParam().range) << "no further than its end";
            }
            int index = 0;
            for (PegThing* child = list->first(); child != nullptr; child = child->next(), ++index) {
                auto* item = dynamic_cast<UIF::CUIFWidget*>(child);
                ASSERT_NE(item, nullptr);
                // Items scrolled out of the holder have no visible part to draw and are passed
                // over. The index still counts them, so it is the place in the child list.
                if (item->clipRect().isEmpty())
                    continue;
                const UICI::test::SDrawnAlone drawn = UICI::test::drawAlone(*screen, *root, *item, kGround);
                EXPECT_EQ(drawn.outside, 0) << index;
                EXPECT_GT(drawn.count(0x000000u), 20) << index << ": its name in black";
            }
            // The status bar's hoop button names the chosen hoop, or none.
            if (GetParam().hoops > 0) {
                // Chooses the first hoop, the one with 200 characters, so the status bar button
                // has to cope with the longest name. Without hoops it shows its text for no
                // choice.
                window->getHoopModel()->setValue(0.0F);
                drain();
            }
            const UICI::test::SDrawnAlone bar
                = UICI::test::drawAlone(*screen, *root, *built("sidePanel1BarHoopButton"), kGround);
            EXPECT_EQ(bar.outside, 0);
            // The text may be drawn in either of two colours, so their counts are added.
            EXPECT_GT(bar.count(0x969696u) + bar.count(0xFFFF00u), 20) << "its text";
        });
    }

    // Two hoops a row: 4 make 2 rows, 282 pixels, less than 391, so 0. 5 make 3 rows, 423 - 391 =
    // 32. 8 make 4 rows, 564 - 391 = 173.
    const SHoopRows kHoopRows[] = { { 0, 0 }, { 4, 0 }, { 5, 32 }, { 8, 173 } };
    // Each case is named after its number of hoops. Test names must differ, so a second row with
    // the same number would need another naming.
    INSTANTIATE_TEST_SUITE_P(Hoops, UIMRXEmbroideryHoopList, ::testing::ValuesIn(kHoopRows),
        [](const ::testing::TestParamInfo<SHoopRows>& info) { return std::to_string(info.param.hoops); });

} // namespace
} // namespace UIMRX
