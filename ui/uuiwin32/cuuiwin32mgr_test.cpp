// The whole UI on the headless screen window: the manager opens the window
// of a test window manager, the kit draws the widgets and injected input
// reaches them.

#include "ui/uuiwin32/cuuiwin32mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frame/testing/cassertprobe.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/symi/imanagercb.h"
#include "io/iopmgr/ciopointmgr.h"
#include "oxf/OXFTest.h"
#include "peg/L32Screen.h"
#include "peg/PegPresentationManager.h"
#include "peg/PegWindow.h"
#include "peg/PngFile.h"
#include "platform/os/Files.h"
#include "platform/testing/Isolation.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Screenshot.h"
#include "platform/window/HeadlessBackend.h"
#include "ui/uif/cuifactionbutton.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifvisuallook.h"
#include "ui/testing/cuuitestadapter.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuiwin32/cwinmsgadapter.h"

namespace {

using platform::window::WindowMessage;

class CStep : public SYMI::IManagerCB {
public:
    void onDone() override { result += "done;"; }
    void onFatalError() override { result += "fatal;"; }
    std::string result;
};

// The machine's screen size, as the main application's window manager has it.
class CTestWindowManager : public UUII::IUUIWindowManager {
public:
    const char* getTitle() override { return "Zel test"; }
    void getScreenSize(std::int32_t& width, std::int32_t& height) override
    {
        width = 800;
        height = 480;
    }
    PegThing* getRootThing() override { return PegThing::presentationManager(); }
    PegThing* getSecondRootThing() override { return PegThing::presentationManager(); }
};

class CCountingAction : public UIF::IUIFActionCB {
public:
    void execute(UIF::CUIFWidget*) override { ++count; }
    int count = 0;
};

class UuiWin32WholeUiTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        oxf::test::Fixture::SetUp();
        IOPI::IIOPointMGR::setInstance(&points);
        UIF::CUIFClickable::resetPressedFeedback();
        caller = std::make_unique<UUII::test::CCaller>(UUII::GetUIWinThread());
        manager = std::make_unique<UUIWin32::CUUIWin32MGR>(platform::window::BackendChoice::headless);
        UUII::IUUIMGR::setInstance(manager.get());
    }
    void TearDown() override
    {
        if (UUIWin32::CWinMsgAdapter::getInstance() != nullptr) {
            manager->doTerminate();
            oxf::test::settle();
        }
        caller.reset();
        UUII::CUUIWinThread::destroyUIWinThread();
        UUII::IUUIMGR::clearInstance(manager.get());
        manager.reset();
        IOPI::IIOPointMGR::clearInstance(&points);
        oxf::test::Fixture::TearDown();
    }
    void open(UUII::IUUIWindowManager* windowManager)
    {
        if (windowManager != nullptr)
            manager->setWindowManager(windowManager);
        manager->doCreateSubSystem();
        manager->doInitialize(new SYMI::CConfirmationToken(&step));
        ASSERT_TRUE(oxf::test::settle());
        ASSERT_EQ(step.result, "done;");
        ASSERT_NE(UUIWin32::CWinMsgAdapter::getInstance(), nullptr);
    }
    void onUi(std::function<void()> f)
    {
        ASSERT_TRUE(caller->call(std::move(f)));
        ASSERT_TRUE(oxf::test::settle());
    }
    void inject(WindowMessage::Type type, int x = 0, int y = 0)
    {
        WindowMessage m;
        m.type = type;
        m.x = x;
        m.y = y;
        UUIWin32::CWinMsgAdapter::getInstance()->getBackend().inject(m);
        ASSERT_TRUE(oxf::test::settle());
    }
    // The shown pixel, as the window presents it.
    std::uint32_t shown(int x, int y)
    {
        std::uint32_t pixel = 0;
        onUi([&] { static_cast<L32Screen*>(PegThing::screen())->copyShown(PegRect(x, y, x, y), &pixel, 1); });
        return pixel & 0xFFFFFFu;
    }
    platform::window::HeadlessBackend& backend()
    {
        return static_cast<platform::window::HeadlessBackend&>(UUIWin32::CWinMsgAdapter::getInstance()->getBackend());
    }

    platform::testing::Sandbox sandbox;
    IOPMgr::CIOPointMGR points;
    OSSWin32::CAssertProbe probe;
    CStep step;
    std::unique_ptr<UUII::test::CCaller> caller;
    std::unique_ptr<UUIWin32::CUUIWin32MGR> manager;
};

TEST_F(UuiWin32WholeUiTest, AShutdownWithoutAWindowCompletes)
{
    // The boot failed before the window opened.
    manager->doCreateSubSystem();
    manager->doPrepareTerminate(new SYMI::CConfirmationToken(&step));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(step.result, "done;");
    manager->doTerminate();
    ASSERT_TRUE(oxf::test::settle());
}

TEST_F(UuiWin32WholeUiTest, TheDefaultWindowManagerGivesTheSmallScreen)
{
    open(nullptr);
    EXPECT_EQ(backend().clientSize(), (PegPoint { 320, 240 }));
    EXPECT_EQ(backend().title(), "UUIWin");
    PegRect screen;
    PegRect root;
    onUi([&] {
        screen = PegThing::screen()->screenRect();
        root = PegThing::presentationManager()->outerRect();
    });
    EXPECT_EQ(screen, PegRect(0, 0, 319, 240)) << "one row taller than the window shows";
    EXPECT_EQ(root, PegRect(0, 0, 319, 240));
}

TEST_F(UuiWin32WholeUiTest, AnEightHundredByFourEightyWindowManager)
{
    CTestWindowManager windowManager;
    open(&windowManager);
    EXPECT_EQ(backend().clientSize(), (PegPoint { 800, 480 }));
    EXPECT_EQ(backend().title(), "Zel test");
    PegRect screen;
    onUi([&] { screen = PegThing::screen()->screenRect(); });
    EXPECT_EQ(screen, PegRect(0, 0, 799, 480));

    // The clipboard copy is the shown picture of the window's rows only,
    // written where the process runs.
    platform::testing::TempFolder run("zel-clipboard");
    const std::filesystem::path before = platform::os::currentDirectory();
    ASSERT_TRUE(platform::os::setCurrentDirectory(run.path()));
    onUi([] { UUIWin32::CWinMsgAdapter::getInstance()->copyScreenToClipboard(); });
    platform::os::setCurrentDirectory(before);
    const std::filesystem::path folder = run / "screenshots";
    ASSERT_TRUE(std::filesystem::exists(folder));
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const auto picture = platform::gui::readPng(file.path().string());
        ASSERT_TRUE(picture.has_value()) << file.path();
        EXPECT_EQ(picture->width, 800);
        EXPECT_EQ(picture->height, 480);
        ++pictures;
    }
    EXPECT_EQ(pictures, 1);
}

TEST_F(UuiWin32WholeUiTest, ARootWidgetWithAButtonDrawsAndFires)
{
    CTestWindowManager windowManager;
    open(&windowManager);
    auto* action = new CCountingAction();
    action->addRef();
    onUi([&] {
        auto* model = new UIF::CUIFDefaultPresentationModel();
        auto* root = new UIF::test::CTestWidget(0, 0, 800, 480, model);
        root->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0x0080FFu);
        auto* button = new UIF::CUIFActionButton(300, 200, 200, 80, model);
        button->getVisualAspect(0)->setBorderStyle(4);
        button->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0xC0C0C0u);
        // Fires on the release, as the layouts have their buttons.
        button->clearFrameStyleFlag();
        button->addActionCB(action);
        root->addChild(button, false);
        PegThing::presentationManager()->addChild(root);
        UIF::CUIFWidget::addDirtyRect(root->clipRect());
    });
    // A window timer tick flushes the redraw.
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(shown(100, 100), 0x0080FFu) << "the root's fill";
    EXPECT_EQ(shown(400, 240), 0xC0C0C0u) << "the button's fill";

    inject(WindowMessage::Type::LButtonDown, 400, 240);
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(shown(400, 240), 0x2299FFu) << "pressed blue until the release";
    EXPECT_EQ(action->count, 0);
    onUi([] {
        EXPECT_TRUE(platform::testing::matchesReference(*static_cast<L32Screen*>(PegThing::screen()),
            PegRect(0, 0, 799, 479), "whole_ui_pressed", ZEL_UI_REFERENCE_DIR));
    });

    inject(WindowMessage::Type::LButtonUp, 400, 240);
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(action->count, 1) << "the release fires the action once";
    EXPECT_EQ(shown(400, 240), 0xC0C0C0u);
    action->release();
    EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
}

} // namespace
