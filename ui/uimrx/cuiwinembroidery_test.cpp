// The embroidery window over the real embroidery sub-application: building
// once per tree, closing, a new tree after a deinitialisation, the
// skeleton's bindings and the creator's owner check.
#include "ui/uimrx/cuiwinembroidery.h"

#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "persistence/sdd/cdevicemgr.h"
#include "ui/testing/cuikitworkerfixture.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uif/cuifcarddeck.h"
#include "ui/uif/cuifwidget.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

    class CTestUepMGR : public UEPExp::CUepExpMGR {
    public:
        std::int32_t getFreeStitchCount() override { return 1000000; }
    };

    // The embroidery frame with its steps reachable from the test.
    class CEmbroidery : public CUISubAppEmbroidery {
    public:
        using CUISubAppEmbroidery::CUISubAppEmbroidery;
        void init() { doInitialize(UICI::CUIConfirmationTokenPtr()); }
        void deinit() { doDeinitialize(UICI::CUIConfirmationTokenPtr()); }
        void finish() { terminateChildren(); }
    };

    class UIMRXEmbroideryWindow : public UICI::test::CUIKitWorkerFixture {
    protected:
        void SetUp() override
        {
            CUIKitWorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
            HGD::CHoopMgr::resetInstance();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            UICEby::CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new CTestUepMGR());
            store = std::make_unique<HGD::test::CHoopStore>();
            devices = std::make_unique<SDD::CDeviceMGR>();
            SDDI::IDeviceMGR::setInstance(devices.get());
            IUISubAppWindow::registerCreator(IUISubAppWindow::eEmbroidery, [this](UICI::IUISubApp& owner) {
                window = new CUIWinEmbroidery(dynamic_cast<CUISubAppEmbroidery&>(owner));
                return window;
            });
            onUi([this] {
                app = std::make_unique<CEmbroidery>(worker.thread.get());
                ASSERT_TRUE(app->create());
                app->init();
            });
            atKitEnd([this] {
                onUi([this] {
                    if (app != nullptr)
                        app->deinit();
                });
                onUi([this] { endApp(); });
                SDDI::IDeviceMGR::clearInstance(devices.get());
                devices.reset();
            });
        }
        void TearDown() override
        {
            CUIKitWorkerFixture::TearDown();
            IUISubAppWindow::registerCreator(IUISubAppWindow::eEmbroidery, nullptr);
            UEPI::IUepMGR::deleteInstance();
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            UICEby::CUICEbySettings::reset();
            UICEby::CUICEbyWinMain::releaseSharedObjects();
        }
        void endApp()
        {
            if (app == nullptr)
                return;
            drain();
            app->finish();
            app.reset();
            drain();
        }
        // A run-mode start: the tree goes on the kit's screen. UI thread.
        void start()
        {
            app->onStartRunMode(1, 0);
            if (window->getRoot() != nullptr && window->getRoot()->parent() == nullptr)
                root->addChild(window->getRoot(), true);
            drain();
        }
        std::size_t traced(const std::string& text) const
        {
            return static_cast<std::size_t>(std::count_if(traces->records.begin(), traces->records.end(),
                [&](const std::string& record) { return record.find(text) != std::string::npos; }));
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        std::unique_ptr<SDD::CDeviceMGR> devices;
        std::unique_ptr<CEmbroidery> app;
        CUIWinEmbroidery* window = nullptr;
    };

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
