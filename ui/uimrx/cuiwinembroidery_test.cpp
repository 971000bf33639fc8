// The embroidery window over the real embroidery sub-application: building
// once per tree, closing, a new tree after a deinitialisation, the
// skeleton's bindings and the creator's owner check.
#include "ui/uimrx/cuiwinembroidery.h"

#include "embroidery/testing/publishparameter.h"
#include "parameters/pari/paramids.h"
#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/uiceby/cuicebycontrol.h"
#include "ui/uiceby/cuicebydrawer.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uicutil/uicutiltrace.h"
#include "ui/uif/cuifbargraph.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"

#include <gtest/gtest.h>

#include <string>

namespace UIMRX {
namespace {

    // A sub-application that is not the embroidery one, for the creator's owner check to turn
    // down. The two handshake methods leave their confirmation tokens unused, as the test neither
    // initialises nor ends this object.
    class COtherApp : public UICI::IUISubApp {
    public:
        std::string getName() const override { return "other"; }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    // Adds nothing to the shared fixture and gives these tests a suite name of their own. The
    // window, root, queue and app they use, and start(), drain() and endApp(), come from the
    // fixture.
    class UIMRXEmbroideryWindow : public test::CEmbroideryWindowFixture {};

    TEST_F(UIMRXEmbroideryWindow, TwoStartsBuildOnceAndTheSecondOnlyPostsADrawMessage)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        // An ASSERT that fails in here returns from the lambda alone, so the trace count and the
        // reset of the trace level below still run.
        onUi([this] {
            ASSERT_NE(window, nullptr);
            start();
            UIF::CUIFWidget* first = window->getRoot();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->parent(), root);
            // The tree is up, so this second build must leave it as it is and post one message.
            // That relies on start() leaving the queue empty: a leftover message would be popped
            // in place of the expected one, or remain for the last isEmpty check.
            window->buildLayout(root);
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, 14);
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty());
            EXPECT_EQ(window->getRoot(), first);
        });
        // Two builds were asked for and one line was traced, which shows that the second call made
        // no tree that was then thrown away.
        EXPECT_EQ(traced("UIWinEmbroidery: tree built"), 1U);
        // The trace area outlives the test, so the raised level has to be taken back or it would
        // carry over into the tests after this one.
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXEmbroideryWindow, CloseTakesTheTreeDownOnceAndTheNextStartBuildsANewOne)
    {
        // At Info: the windows' and boxes' lines.
        UICUtil::getTraceArea().setLevel(TCSI::eTraceInfo);
        onUi([this] {
            start();
            // Kept without being compared with the later root: a freed widget's address may be
            // handed out again, so equal or different pointers would prove nothing. The trace
            // counts at the end tell the two trees apart.
            UIF::CUIFWidget* first = window->getRoot();
            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_TRUE(window->getBuiltIndex().empty());
            // Closing without a tree does nothing, so the trace below holds one "tree closed" line
            // for the two calls.
            window->close();
            // The closed tree is freed through the kit's queue, so the queue has to run before the
            // root is checked for leftover children.
            drain();
            EXPECT_EQ(root->first(), nullptr);
            // A full end and start of the sub-application lies between the two trees, so the
            // second one binds to models as they are after a new initialisation.
            app->deinit();
            app->init();
            start();
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(window->getRoot()->parent(), root);
            EXPECT_NE(window->findBuilt("viewDeck"), nullptr);
            (void)first;
        });
        EXPECT_EQ(traced("UIWinEmbroidery: tree closed"), 1U);
        EXPECT_EQ(traced("UIWinEmbroidery: tree built"), 2U);
        UICUtil::getTraceArea().resetLevel();
    }

    TEST_F(UIMRXEmbroideryWindow, TheSkeletonBindsTheSubApplicationsModels)
    {
        onUi([this] {
            start();
            // Gives the value model a named deck was bound to, or nullptr when the name was not
            // built or is no card deck. The casts on the expected side turn each object into the
            // same base pointer type, so that the comparison is one of identity.
            auto deckModel = [this](const char* name) {
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt(name));
                return deck != nullptr ? deck->getValueModel() : nullptr;
            };
            EXPECT_EQ(deckModel("mainDeck"), static_cast<UIF::CUIFValueModel*>(window->getSetupActiveModel()));
            EXPECT_EQ(deckModel("modeDeck"), static_cast<UIF::CUIFValueModel*>(window->getModelSYMSubMode()));
            EXPECT_EQ(deckModel("tutorialDeck"), static_cast<UIF::CUIFValueModel*>(window->getControl()->getTutorialModel()));
            // The view deck is bound to the control itself, which is a value model whose value
            // picks the view. The tutorial deck above takes a separate model that the control
            // hands out.
            EXPECT_EQ(deckModel("viewDeck"), static_cast<UIF::CUIFValueModel*>(window->getControl()));
            // Held as a widget holds it: the parameter set keeps no reference.
            UICI::CUIParamAdapter* tension = window->getParamAdapter(131);
            tension->addRef();
            // While the reference is held, the window and the parameter set must both give this
            // one adapter for 131, so widgets bound through either share its value.
            EXPECT_EQ(window->getParamAdapter(131), tension);
            EXPECT_EQ(app->getParameters().getParamAdapter(131), tension);
            tension->release();
        });
    }

    TEST_F(UIMRXEmbroideryWindow, ATerminateWithTheTreeUpLeavesNoWidget)
    {
        onUi([this] {
            start();
            // Ends the application without a close() first. The tree must go with it, or its
            // widgets would go on watching models that are gone.
            endApp();
            EXPECT_EQ(root->first(), nullptr);
        });
    }

    TEST_F(UIMRXEmbroideryWindow, TheCreatorServesAnEmbroiderySubApplicationOnly)
    {
        // The creator has to be registered for create() to reach the owner check that refuses the
        // other application.
        CUIWinEmbroidery::registerWindow();
        onUi([] {
            COtherApp other;
            EXPECT_EQ(IUISubAppWindow::create(IUISubAppWindow::eEmbroidery, other), nullptr);
        });
        const auto assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1U);
        // The whole text is matched, the name and the number after the colon, so a change to
        // either needs this string changed too.
        EXPECT_EQ(assertions[0], "cuiwinembroidery:294");
    }

    // ---- The status column and the notice cards over the application ----

    class CCountingListener : public UIF::CUIFModelCB {
    public:
        // Counts notifications and reads no value, so a repeated write of the same value would
        // show up here as well.
        void modelChanged() override { ++calls; }
        int calls = 0;
    };

    TEST_F(UIMRXEmbroideryWindow, TheColumnAndTheNoticeCardsBindTheApplicationsObjects)
    {
        onUi([this] {
            // Read before the tree exists, to be compared after the build: binding four decks to
            // the hoop model must not replace its maximum with a range taken from their cards.
            const float hoops = window->getHoopModel()->getMax();
            start();
            for (const char* deck : { "moveColumnEmbOnlyHoopDeck", "moveColumnFullHoopDeck",
                     "referenceColumnEmbOnlyHoopDeck", "referenceColumnFullHoopDeck" }) {
                auto* hoop = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt(deck));
                ASSERT_NE(hoop, nullptr) << deck;
                EXPECT_EQ(hoop->getValueModel(), static_cast<UIF::CUIFValueModel*>(window->getHoopModel())) << deck;
            }
            EXPECT_EQ(window->getHoopModel()->getMax(), hoops) << "its number of hoops less one";
            auto* layout = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("referenceColumnLayoutDeck"));
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->getValueModel()->getValue(), 0.0F) << "no system, no fabric feed";
            auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(window->findBuilt("view21Bar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->getValueModel(),
                static_cast<UIF::CUIFValueModel*>(window->getControl()->getRecalculateProgressModel()));
            // The box is bound to the drawer itself as its presentation model, not to a model made
            // for this box.
            EXPECT_EQ(window->findBuilt("view03Box")->getPresentationModel(),
                static_cast<UIF::CUIFPresentationModel*>(window->getDrawer()));
            // Two copies, two models of their own; the tension at its
            // default shows the middle icon.
            auto* moveTension = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("moveColumnEmbOnlyTensionDeck"));
            auto* referenceTension
                = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("referenceColumnEmbOnlyTensionDeck"));
            ASSERT_NE(moveTension, nullptr);
            ASSERT_NE(referenceTension, nullptr);
            EXPECT_NE(moveTension->getValueModel(), referenceTension->getValueModel());
            // The cards number far fewer than this span, so a deck that wrote its card range into
            // the model would show up here as a changed minimum or maximum.
            EXPECT_EQ(moveTension->getValueModel()->getMin(), -100.0F) << "the deviation keeps its range";
            EXPECT_EQ(moveTension->getValueModel()->getMax(), 100.0F);
        });
    }

    TEST_F(UIMRXEmbroideryWindow, TheShownViewWrittenAgainChoosesNothing)
    {
        onUi([this] {
            start();
            UICEby::CUICEbyControl* control = window->getControl();
            EXPECT_EQ(control->getMin(), 0.0F);
            EXPECT_EQ(control->getMax(), 2.0F) << "the deck's card range leaves the view model's";
            // 9 lies above the model's maximum of 2 and is still taken: the view deck ends on
            // view09Card, so the maximum does not limit which view can be chosen.
            control->setValue(9);
            drain();
            CCountingListener listener;
            // Added after the first write has been drained, so the count covers the second write
            // of 9 alone.
            control->addListener(&listener);
            control->setValue(9);
            drain();
            EXPECT_EQ(listener.calls, 0);
            // The listener lives on this lambda's stack, so it has to leave the control before the
            // scope ends, or the control would keep a dangling pointer.
            control->removeListener(&listener);
            auto* views = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt("viewDeck"));
            ASSERT_NE(views, nullptr);
            EXPECT_EQ(views->getCurrentCard()->getWidget(), window->findBuilt("view09Card"));
        });
    }

    TEST_F(UIMRXEmbroideryWindow, AWindowClosed50MillisecondsAfterThePleaseWaitCardShowsLeavesNoTimer)
    {
        onUi([this] {
            start();
            window->getControl()->setValue(28);
            drain();
            UIF::CUIFWidget* card = window->findBuilt("view28Card");
            ASSERT_NE(card, nullptr);
            ASSERT_NE(card->getTimedAction(), nullptr) << "the wait is armed";
            // One tick passes between the card's show and the close, so the timer is running but
            // its wait has not ended when the tree goes.
            queue->timerTick();
            drain();
            window->close();
            // Ticks go on after the close to give a timer left behind the chance to fire into the
            // destroyed card.
            for (int i = 0; i < 4; ++i) {
                queue->timerTick();
                drain();
            }
            EXPECT_EQ(root->first(), nullptr);
        });
    }

    TEST_F(UIMRXEmbroideryWindow, TheColumnFollowsTheMachinesParameters)
    {
        using EmbroideryTest::publish;
        // The start runs on the UI thread by itself. The parameters are then sent from the test's
        // thread, and the shown card is read by a fresh hop to the UI thread each time.
        onUi([this] { start(); });
        // Drains the UI queue, then reads the deck's index. -1 means that no card is shown, -3
        // that no deck has the name, and -2 is left only if the lambda did not run.
        auto shownIndex = [this](const char* name) {
            int index = -2;
            onUi([&] {
                drain();
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt(name));
                index = deck != nullptr ? deck->getCurrentIndex() : -3;
            });
            return index;
        };
        // Sends a thread tension of the given value, with 0.5 as default and 0 to 1 as range, the
        // way the machine announces a change. settle() waits for the message to be handled, since
        // a read straight after the send could still find the old card.
        auto tension = [](float value) {
            auto* parameter = new PARI::CParameter(PARI::EBY_THREAD_TENSION, new PARI::CVariant(0.5F),
                new PARI::CVariant(0.0F), new PARI::CVariant(1.0F));
            parameter->setUserValue(new PARI::CVariant(value));
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(parameter));
            oxf::test::settle();
        };
        const char* tensionDeck = "referenceColumnEmbOnlyTensionDeck";
        tension(0.5F);
        // 0.5 is midway between the limits and gives card 5. The limits themselves give the first
        // card, 0, and card 9.
        EXPECT_EQ(shownIndex(tensionDeck), 5) << "at the default";
        tension(1.0F);
        EXPECT_EQ(shownIndex(tensionDeck), 9) << "at the maximum";
        tension(0.0F);
        EXPECT_EQ(shownIndex(tensionDeck), 0) << "at the minimum";

        // The warning of the fill level's adapter (25 % or less, monitor
        // on, threadless stitching off: the adapter's own tests take the
        // monitor and threadless cases); an empty card shows as none.
        const char* bobbin = "moveColumnEmbOnlyBobbinDeck";
        publish(PARI::ZEL_LOWER_THREAD_MONITOR_IS_ON, new PARI::CVariant(true));
        publish(PARI::ZEL_THREADLESS_STITCHING, new PARI::CVariant(false));
        // 25 is the highest level that still warns and 26 the first that does not. The 20 at the
        // end shows that the warning comes back after it has gone.
        publish(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, new PARI::CVariant(std::int32_t { 25 }));
        EXPECT_EQ(shownIndex(bobbin), 1);
        publish(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, new PARI::CVariant(std::int32_t { 26 }));
        EXPECT_EQ(shownIndex(bobbin), -1);
        publish(PARI::ZEL_LOWER_BOBBIN_FILL_LEVEL, new PARI::CVariant(std::int32_t { 20 }));
        EXPECT_EQ(shownIndex(bobbin), 1);

        // The plate decks by the maximum stitch width.
        struct SWidth {
            // The width sent, then the card expected in each of the two plate decks. A widest of
            // -2 leaves the second deck unchecked for that width.
            std::int32_t width;
            int wide;
            int widest;
        };
        // Width 1 gives card 0 of the first deck. Widths 7 and 8 both give its card 1 and differ
        // in the second deck, 0 against 1, so the step between them is seen there.
        for (const SWidth& w : { SWidth { 1, 0, -2 }, SWidth { 7, 1, 0 }, SWidth { 8, 1, 1 } }) {
            publish(PARI::ZEL_MAX_STITCH_WIDTH, new PARI::CVariant(w.width));
            EXPECT_EQ(shownIndex("referenceColumnFullPlateWidth"), w.wide) << w.width;
            if (w.widest >= 0) {
                EXPECT_EQ(shownIndex("referenceColumnFullPlateWidths"), w.widest) << w.width;
            }
        }
    }

} // namespace
} // namespace UIMRX
