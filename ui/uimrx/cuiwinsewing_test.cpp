#include "ui/uimrx/cuiwinsewing.h"

#include "ui/testing/csewingwindowfixture.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegPresentationManager.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuiffader.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uimrx/uimrxscreens_gen.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using UIMRXSewingWindow = test::CSewingWindowFixture;
    using test::CSewing;

    TEST_F(UIMRXSewingWindow, TheFrameHoldsItsDecksCardsAndModels)
    {
        onUi([this] { sewing->init(); });
        ASSERT_NE(window, nullptr);
        onUi([this] {
            ASSERT_NE(window->getRoot(), nullptr);
            EXPECT_EQ(window->getRoot(), built("root"));
            EXPECT_EQ(built("outerDeck")->parent(), built("root"));
            EXPECT_EQ(cards("outerDeck"), (std::vector { built("backgroundPanel"), built("blankPanel") }));
            EXPECT_EQ(cards("tutorialDeck"), (std::vector { built("screensPanel"), built("overlayPanel") }));
            std::vector<UIF::CUIFWidget*> screens;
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
            EXPECT_NE(dynamic_cast<UIF::CUIFFader::CModel*>(screen), nullptr);
            EXPECT_FLOAT_EQ(screen->getMax() - screen->getMin(), 15.0F);
            for (const char* name : { "outerDeck", "tutorialDeck", "pageDeck" }) {
                UIF::CUIFValueModel* m = deck(name)->getValueModel();
                EXPECT_FLOAT_EQ(m->getMax() - m->getMin(), 1.0F) << name;
            }
            // The hidden model was set before the build: the blank card shows.
            EXPECT_FLOAT_EQ(window->getSubAppStateModel()->getValue(), 1.0F);
        });
        // The wiring ends with the tutorial's history links and its close.
        const auto& late = sewing::kLateBindings;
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
            drain();
            window->buildLayout(root);
            EXPECT_EQ(window->getRoot(), first);
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, PegMessage::draw);
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty());

            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_EQ(window->findBuilt("screenDeck"), nullptr);
            window->close();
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
        const SStep steps[] = { { "initialise", 1 }, { "start run mode", 0 }, { "enter setup", 1 },
            { "exit setup", 0 }, { "deinitialise", 1 } };
        onUi([this, &steps] {
            for (const SStep& s : steps) {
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

} // namespace
} // namespace UIMRX
