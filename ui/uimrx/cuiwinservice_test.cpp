/*
 * Runs the service and setup frames on the UI thread with a stubbed UI manager and a touch control
 * that counts starts. The fixture installs the manager and registers the window creators first,
 * because a test then creates a frame and takes it through its start-up steps. What a frame does
 * is read back from the window count, the message queue, the start counter or the peer's log.
 * Teardown undoes this in order: frames are deinitialized, then destroyed, the queue is drained,
 * and only then do the creators and instances go.
 */
#include "ui/uimrx/cuiwinservice.h"

#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/pdci/itouchcontrol.h"
#include "machine/pdci/itouchcontrolmgr.h"
#include "peg/PegWindow.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uimrx/cuiactioncalibratetouch.h"
#include "ui/uuii/iuuimgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIMRX {
namespace {

    using Texts = std::vector<std::string>;

    // A touch control that only counts its starts.
    class CTouchControl : public PDCI::ITouchControl, public PDCI::ITouchControlMGR {
    public:
        void calculateCalibration() override {}
        // The callback is dropped, so this control never reports an end: an action that started it
        // stays calibrating, which the calibration test relies on.
        void startCalibration(PDCI::ITouchCalibrationCB*) override { ++starts; }
        void setCalibrationPoint(std::int32_t, std::int32_t) override {}
        // One object is both manager and control, so whoever asks the manager for its control
        // reaches the same counter.
        PDCI::ITouchControl* getTouchControl() override { return this; }
        std::atomic<int> starts { 0 };
    };

    // Stands in as the UI manager with neutral answers: no window thread, priority 0, and
    // configuration and relation steps that succeed.
    class CUIManager : public UUII::IUUIMGR {
    public:
        UUII::CUUIWinThread* getWinThread() override { return nullptr; }
        int getDefaultPriority() const override { return 0; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
    };

    class UIMRXServiceWindows : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            CServiceModelFixture::SetUp();
            UUII::IUUIMGR::setInstance(&ui);
            CUIWinService::registerWindows();
            // The receiver is made on the peer, and TearDown resets it there too. It logs a fixed
            // text whatever the message holds.
            runOn(peer, [this] {
                mInitial = std::make_unique<TLog<MACI::CMsgMACEnterInitialMode>>(
                    log, [](const MACI::CMsgMACEnterInitialMode&) { return "enter initial mode"; });
            });
        }
        void TearDown() override
        {
            // A test makes one of the two frames, so the other pointer is still null and is
            // skipped.
            onUi([this] {
                if (service)
                    service->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr());
                if (setup)
                    setup->getContainer().deinitialize(UICI::CUIConfirmationTokenPtr());
            });
            // Destroying is a step of its own, after the deinitialization has finished.
            onUi([this] {
                service.reset();
                setup.reset();
            });
            onUi([this] { drain(); });
            runOn(peer, [this] { mInitial.reset(); });
            for (auto kind : { IUISubAppWindow::eService, IUISubAppWindow::ePTPAM })
                IUISubAppWindow::registerCreator(kind, nullptr);
            // Runs after every test, although only the calibration test registers the touch
            // control.
            PDCI::ITouchControlMGR::clearInstance(&touch);
            UUII::IUUIMGR::clearInstance(&ui);
            CServiceModelFixture::TearDown();
        }
        // A frame through its steps up to a running calibration.
        template <class Frame> void bringUp(Frame& frame)
        {
            // These are expectations, not assertions: a failing step is reported and the later
            // ones still run.
            EXPECT_TRUE(frame.create());
            EXPECT_TRUE(frame.getContainer().resolveRelations());
            EXPECT_TRUE(frame.getContainer().startBehavior(worker.thread.get()));
            frame.getContainer().initialize(UICI::CUIConfirmationTokenPtr());
        }
        // A tree as a builder would leave it: a window on the screen.
        PegWindow* tree()
        {
            auto* window = new PegWindow(PegRect(0, 0, 99, 99));
            // As a child of the root the window enters the window count, which is how a test sees
            // it go.
            root->addChild(window, false);
            return window;
        }

        CUIManager ui;
        CTouchControl touch;
        std::unique_ptr<CUISubAppService> service;
        std::unique_ptr<CUISubAppSetup> setup;

    private:
        std::unique_ptr<TLog<MACI::CMsgMACEnterInitialMode>> mInitial;
    };

    TEST_F(UIMRXServiceWindows, TheServiceWindowClosesNothingBeforeItsFirstBuild)
    {
        onUi([this] {
            service = std::make_unique<CUISubAppService>(worker.thread.get());
            bringUp(*service);
            auto* window = dynamic_cast<CUIWinService*>(service->getServiceWindow());
            ASSERT_NE(window, nullptr);
            EXPECT_NE(dynamic_cast<CUIWinPTPAM*>(service->getProductionTestWindow()), nullptr);
            // Built and closed over the screens in the service tree's tests.
            const int before = windowCountOnUi();
            // No tree was ever set, so close must leave both the window count and the null root as
            // they were.
            window->close();
            EXPECT_EQ(windowCountOnUi(), before) << "never built: nothing to close";
            EXPECT_EQ(window->getRoot(), nullptr);
        });
    }

    TEST_F(UIMRXServiceWindows, TheProductionTestWindowAsksForARedrawWhenItClosesATree)
    {
        onUi([this] {
            service = std::make_unique<CUISubAppService>(worker.thread.get());
            bringUp(*service);
            auto* window = dynamic_cast<CUIWinPTPAM*>(service->getProductionTestWindow());
            ASSERT_NE(window, nullptr);
            // Empties the queue of what the start-up posted; otherwise the check after the first
            // close would see those messages.
            drain();
            window->close();
            EXPECT_TRUE(queue->isEmpty()) << "nothing built, nothing posted";
            // Hands the window a tree directly, without a build. The count is taken after this, so
            // closing must lower it by exactly one.
            window->setRoot(tree());
            const int before = windowCountOnUi();
            window->close();
            EXPECT_EQ(windowCountOnUi(), before - 1);
            std::size_t draws = 0;
            PegMessage m;
            // Pops the queue dry and counts only draws aimed at the root. The second close below
            // therefore starts from an empty queue and, with its tree gone, must add nothing.
            while (!queue->isEmpty()) {
                queue->pop(m);
                draws += m.type == PegMessage::draw && m.target == root ? 1 : 0;
            }
            EXPECT_EQ(draws, 1U);
            window->close();
            EXPECT_TRUE(queue->isEmpty());
        });
    }

    TEST_F(UIMRXServiceWindows, TheServiceWindowAnswersTheServiceCalibrationAsAnAction)
    {
        PDCI::ITouchControlMGR::registerInstance(&touch);
        onUi([this] {
            service = std::make_unique<CUISubAppService>(worker.thread.get());
            bringUp(*service);
            auto* window = dynamic_cast<CUIWinService*>(service->getServiceWindow());
            ASSERT_NE(window, nullptr);
            UICI::IUIAction* calibrate = window->getCalibrateTouchAction();
            ASSERT_NE(calibrate, nullptr);
            // The cast brings the frame's action to the interface type, so the two pointers can be
            // compared: the window hands out the frame's own action, not a second one.
            EXPECT_EQ(calibrate, static_cast<UICI::IUIAction*>(service->getCalibrateTouchAction()));
            calibrate->doAction(UICI::CUIConfirmationTokenPtr());
        });
        // A separate block, because the start is posted by the action and not made within the
        // call.
        onUi([this] {
            EXPECT_EQ(touch.starts.load(), 1) << "firing it posted the start";
            EXPECT_TRUE(service->getCalibrateTouchAction()->isCalibrating());
        });
        onUi([this] {
            // With no application behind it the window answers null and raises one assertion,
            // which is collected below.
            CUIWinService orphan(nullptr);
            EXPECT_EQ(orphan.getCalibrateTouchAction(), nullptr);
        });
        EXPECT_EQ(takeAssertions().size(), 1U) << "a service window without its application";
    }

    TEST_F(UIMRXServiceWindows, TheSetupFrameRunsItsCalibrationForTheCalibrationMode)
    {
        onUi([this] {
            setup = std::make_unique<CUISubAppSetup>(worker.thread.get());
            bringUp(*setup);
            ASSERT_NE(setup->getCalibrateTouchAction(), nullptr);
            // The run mode is started with the same pair of modes that was just set. No touch
            // control is registered in this test, so the calibration cannot start and the initial
            // mode is asked for at once.
            setup->setModes(CUISubAppSetup::kUICalibration, 0);
            setup->onStartRunMode(CUISubAppSetup::kUICalibration, 0);
        });
        // Without a touch control the machine controller is not kept waiting.
        EXPECT_EQ(log.take(), (Texts { "enter initial mode" }));
        onUi([this] { EXPECT_FALSE(setup->getCalibrateTouchAction()->getEnterInitialModeWhenDone()); });
    }

} // namespace
} // namespace UIMRX
