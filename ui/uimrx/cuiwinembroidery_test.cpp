// The embroidery window over the real embroidery sub-application: building
// once per tree, closing, a new tree after a deinitialisation, the
// skeleton's bindings and the creator's owner check.
#include "ui/uimrx/cuiwinembroidery.h"

#include "ui/testing/cembroiderywindowfixture.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"

#include <gtest/gtest.h>

#include <string>

namespace UIMRX {
namespace {

    class COtherApp : public UICI::IUISubApp {
    public:
        std::string getName() const override { return "other"; }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
        void doDeinitialize(UICI::CUIConfirmationTokenPtr) override {}
    };

    class UIMRXEmbroideryWindow : public test::CEmbroideryWindowFixture {};

    TEST_F(UIMRXEmbroideryWindow, TwoStartsBuildOnceAndTheSecondOnlyPostsADrawMessage)
    {
        onUi([this] {
            ASSERT_NE(window, nullptr);
            start();
            UIF::CUIFWidget* first = window->getRoot();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->parent(), root);
            window->buildLayout(root);
            ASSERT_FALSE(queue->isEmpty());
            PegMessage m;
            queue->pop(m);
            EXPECT_EQ(m.type, 14);
            EXPECT_EQ(m.target, root);
            EXPECT_TRUE(queue->isEmpty());
            EXPECT_EQ(window->getRoot(), first);
        });
        EXPECT_EQ(traced("UIWinEmbroidery: tree built"), 1U);
    }

    TEST_F(UIMRXEmbroideryWindow, CloseTakesTheTreeDownOnceAndTheNextStartBuildsANewOne)
    {
        onUi([this] {
            start();
            UIF::CUIFWidget* first = window->getRoot();
            window->close();
            EXPECT_EQ(window->getRoot(), nullptr);
            EXPECT_TRUE(window->getBuiltIndex().empty());
            window->close();
            drain();
            EXPECT_EQ(root->first(), nullptr);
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
    }

    TEST_F(UIMRXEmbroideryWindow, TheSkeletonBindsTheSubApplicationsModels)
    {
        onUi([this] {
            start();
            auto deckModel = [this](const char* name) {
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window->findBuilt(name));
                return deck != nullptr ? deck->getValueModel() : nullptr;
            };
            EXPECT_EQ(deckModel("mainDeck"), static_cast<UIF::CUIFValueModel*>(window->getSetupActiveModel()));
            EXPECT_EQ(deckModel("modeDeck"), static_cast<UIF::CUIFValueModel*>(window->getModelSYMSubMode()));
            EXPECT_EQ(deckModel("tutorialDeck"), static_cast<UIF::CUIFValueModel*>(window->getControl()->getTutorialModel()));
            EXPECT_EQ(deckModel("viewDeck"), static_cast<UIF::CUIFValueModel*>(window->getControl()));
            // Held as a widget holds it: the parameter set keeps no reference.
            UICI::CUIParamAdapter* tension = window->getParamAdapter(131);
            tension->addRef();
            EXPECT_EQ(window->getParamAdapter(131), tension);
            EXPECT_EQ(app->getParameters().getParamAdapter(131), tension);
            tension->release();
        });
    }

    TEST_F(UIMRXEmbroideryWindow, ATerminateWithTheTreeUpLeavesNoWidget)
    {
        onUi([this] {
            start();
            endApp();
            EXPECT_EQ(root->first(), nullptr);
        });
    }

    TEST_F(UIMRXEmbroideryWindow, TheCreatorServesAnEmbroiderySubApplicationOnly)
    {
        CUIWinEmbroidery::registerWindow();
        onUi([] {
            COtherApp other;
            EXPECT_EQ(IUISubAppWindow::create(IUISubAppWindow::eEmbroidery, other), nullptr);
        });
        const auto assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1U);
        EXPECT_EQ(assertions[0].rfind("cuiwinembroidery:", 0), 0U) << assertions[0];
    }

} // namespace
} // namespace UIMRX
