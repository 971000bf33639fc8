// The whole UI on the headless screen window: the manager opens the window
// of a test window manager, the kit draws the widgets and injected input
// reaches them.

#include "ui/uuiwin32/cuuiwin32mgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "frame/testing/cassertprobe.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "machine/pdci/iscreensource.h"
#include "messaging/msgi/imsgchannel.h"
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
#include "ui/uuiwin32/cwindowposition.h"
#include "ui/uuiwin32/cwinmsgadapter.h"

namespace {

using platform::window::WindowMessage;

// Collects the outcomes as text, so that one comparison with "done;" shows that the step finished
// once and without a fatal error.
class CStep : public SYMI::IManagerCB {
public:
    void onDone() override { result += "done;"; }
    void onFatalError() override { result += "fatal;"; }
    std::string result;
};

// The machine's screen size, as the main application's window manager has
// it; the screen object is the root unless the test gives one.
class CTestWindowManager : public UUII::IUUIWindowManager {
public:
    const char* getTitle() override { return "Zel test"; }
    void getScreenSize(std::int32_t& width, std::int32_t& height) override
    {
        width = 800;
        height = 480;
    }
    PegThing* getRootThing() override
    {
        return screenObject != nullptr ? screenObject : PegThing::presentationManager();
    }
    PegThing* getSecondRootThing() override { return nullptr; }
    PegThing* screenObject = nullptr; // UI thread
};

// "<type> d<data> (x, y) m(dx, dy)" of each pointer message the kit hands it.
class CPointerLog : public PegThing {
public:
    explicit CPointerLog(const PegRect& rect)
        : PegThing(rect)
    {
    }
    // Runs on the UI thread while take is called from the test's thread, hence the lock. The
    // message then goes on to the base class, so the kit's own handling still takes place.
    int message(const PegMessage& m) override
    {
        if (m.type == PegMessage::pointerDown || m.type == PegMessage::pointerUp || m.type == PegMessage::pointerMove) {
            std::lock_guard lock(mutex);
            entries.push_back(std::to_string(m.type) + " d" + std::to_string(m.data) + " (" + std::to_string(m.point.x)
                + ", " + std::to_string(m.point.y) + ") m(" + std::to_string(m.movementX()) + ", "
                + std::to_string(m.movementY()) + ")");
        }
        return PegThing::message(m);
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        // Leaves an empty list behind, so each take gives just what came since the one before.
        return std::exchange(entries, {});
    }
    std::mutex mutex;
    std::vector<std::string> entries;
};

// "<action> <button> <x> <y>" of each pointing state.
class CPointingStates : public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
public:
    // Logs the states as sent, so that a test can compare them with the pointer messages the kit
    // makes of them in CPointerLog.
    void onMessage(const PDCI::CMsgPDCPointingStateChanged& m) override
    {
        std::lock_guard lock(mutex);
        entries.push_back(std::to_string(m.mAction) + " " + std::to_string(m.mButton) + " "
            + std::to_string(m.mPositionX) + " " + std::to_string(m.mPositionY));
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(entries, {});
    }
    std::mutex mutex;
    std::vector<std::string> entries;
};

class CCountingAction : public UIF::IUIFActionCB {
public:
    void execute(UIF::CUIFWidget*) override { ++count; }
    int count = 0;
};

// Sets up what the manager needs from the process: IO points, messaging, the thread manager and
// the UI thread. The test's own thread drives the manager and enters the UI thread through the
// caller; each step settles before its result is read.
class UuiWin32WholeUiTest : public oxf::test::Fixture {
protected:
    // Called from SetUp and not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual platform::window::BackendChoice backendChoice() const { return platform::window::BackendChoice::headless; }
    void SetUp() override
    {
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        oxf::test::Fixture::SetUp();
        // Messaging and the last pointing state belong to the process. If messaging were still
        // started from an earlier test, the mouse would get through where a test expects it to be
        // dropped.
        MSGI::IMsgChannel::resetMessaging();
        PDCI::CMsgPDCPointingStateChanged::resetLastState();
        IOPI::IIOPointMGR::setInstance(&points);
        UIF::CUIFClickable::resetPressedFeedback();
        // As the UI manager's registration does: receivers find the UI thread.
        THM::CThreadMGR::createInstance();
        THM::CThreadMGR::getInstance()->registerNamedThread(UUII::GetUIWinThread(), "WinThread");
        caller = std::make_unique<UUII::test::CCaller>(UUII::GetUIWinThread());
        manager = std::make_unique<UUIWin32::CUUIWin32MGR>(backendChoice());
        UUII::IUUIMGR::setInstance(manager.get());
    }
    void TearDown() override
    {
        // Skipped when a test never opened the window or has already closed it. Settling lets the
        // UI thread finish with the window before the objects below go.
        if (UUIWin32::CWinMsgAdapter::getInstance() != nullptr) {
            manager->doTerminate();
            oxf::test::settle();
        }
        // Roughly the reverse of SetUp: the caller goes before the thread it calls, the UI thread
        // before the thread manager, and the process-wide manager pointer is cleared before the
        // manager is destroyed.
        caller.reset();
        UUII::CUUIWinThread::destroyUIWinThread();
        THM::CThreadMGR::destroyInstance();
        UUII::IUUIMGR::clearInstance(manager.get());
        manager.reset();
        IOPI::IIOPointMGR::clearInstance(&points);
        PDCI::CMsgPDCPointingStateChanged::resetLastState();
        MSGI::IMsgChannel::resetMessaging();
        oxf::test::Fixture::TearDown();
    }
    // A null window manager leaves the default one in place. The window opens on the UI thread, so
    // the token's outcome is read after settling.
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
    // Runs f on the UI thread, where the kit's objects live, and returns after everything has
    // settled. That is why the callers may capture their locals by reference and read the results
    // straight afterwards.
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
        // Enters at the backend instead of calling the window procedure, so the road from the
        // window to the kit is covered as well.
        UUIWin32::CWinMsgAdapter::getInstance()->getBackend().inject(m);
        ASSERT_TRUE(oxf::test::settle());
    }
    // The shown pixel, as the window presents it.
    std::uint32_t shown(int x, int y)
    {
        std::uint32_t pixel = 0;
        // The corners of a PegRect are both inside it, so equal corners make a rectangle of one
        // pixel.
        onUi([&] { static_cast<L32Screen*>(PegThing::screen())->copyShown(PegRect(x, y, x, y), &pixel, 1); });
        // Drops the top byte, so the result compares directly with a colour such as 0x0080FF.
        return pixel & 0xFFFFFFu;
    }
    // A press, moves, a release and a pan through the window reach the kit
    // as pointing states, as does a click sent from elsewhere.
    void mouseThroughPointingStates();

    platform::window::HeadlessBackend& backend()
    {
        // The cast holds for the headless choice alone; what also runs on SDL has to use
        // getBackend() itself.
        return static_cast<platform::window::HeadlessBackend&>(UUIWin32::CWinMsgAdapter::getInstance()->getBackend());
    }

    // Declared first, so it is made before the other members and outlives them.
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
    // No adapter was ever started, so the manager just lets go of the token, and that alone must
    // report "done;". Terminating afterwards has to work without a window too.
    manager->doPrepareTerminate(new SYMI::CConfirmationToken(&step));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(step.result, "done;");
    manager->doTerminate();
    ASSERT_TRUE(oxf::test::settle());
}

TEST_F(UuiWin32WholeUiTest, TheDefaultWindowManagerGivesTheSmallScreen)
{
    open(nullptr);
    // The client area has 240 rows, while the screen's rows run from 0 to 240, which makes 241.
    // The columns match: 0 to 319 are 320.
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
    // The picture is written below the current directory, so the process moves to a temporary
    // folder for the copy. It moves back before the checks, as a failing assert would leave the
    // test and skip that step.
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
        // 480 and not 481: the screen's extra row must not get into the picture.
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
    // The test's own reference keeps the action alive whatever the button does with its own, so
    // the count can be read until the release at the end.
    action->addRef();
    // The widgets are built on the UI thread, since the kit's tree may be drawn there at any time
    // once the window is open.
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
    // The button covers x 300 to 499 and y 200 to 279. So (100, 100) shows the root alone, and
    // (400, 240) is the middle of the button.
    EXPECT_EQ(shown(100, 100), 0x0080FFu) << "the root's fill";
    EXPECT_EQ(shown(400, 240), 0xC0C0C0u) << "the button's fill";

    // Needed before the click: the window's mouse travels as pointing states, which are dropped
    // until messaging has started.
    MSGI::IMsgChannel::startMessaging();
    inject(WindowMessage::Type::LButtonDown, 400, 240);
    // The pressed look appears with a later redraw, so time has to pass before the pixel is read.
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(shown(400, 240), 0x2299FFu) << "pressed blue until the release";
    EXPECT_EQ(action->count, 0);
    // Compares rows 0 to 479, the ones the window shows, and leaves out the screen's extra row.
    // Running on the UI thread keeps drawing out of the comparison.
    onUi([] {
        EXPECT_TRUE(platform::testing::matchesReference(*static_cast<L32Screen*>(PegThing::screen()),
            PegRect(0, 0, 799, 479), "whole_ui_pressed", ZEL_UI_REFERENCE_DIR));
    });

    inject(WindowMessage::Type::LButtonUp, 400, 240);
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());
    // Together with the count of 0 while pressed, this shows that the release fires the action and
    // the press does not.
    EXPECT_EQ(action->count, 1) << "the release fires the action once";
    EXPECT_EQ(shown(400, 240), 0xC0C0C0u);
    action->release();
    EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
}

// Shared by the headless and the SDL fixture, so it uses just what both backends offer.
void UuiWin32WholeUiTest::mouseThroughPointingStates()
{
    CTestWindowManager windowManager;
    open(&windowManager);
    // As large as the window, so the points used below all fall on it.
    auto* log = new CPointerLog(PegRect(0, 0, 799, 479));
    std::unique_ptr<CPointingStates> states;
    onUi([&] {
        PegThing::presentationManager()->addChild(log, false);
        states = std::make_unique<CPointingStates>();
    });

    // Neither log may get anything: with a sender there is no second road by which the mouse could
    // reach the kit.
    inject(WindowMessage::Type::LButtonDown, 10, 20);
    inject(WindowMessage::Type::LButtonUp, 10, 20);
    EXPECT_TRUE(states->take().empty()) << "before messaging has started the mouse is dropped";
    EXPECT_TRUE(log->take().empty());

    MSGI::IMsgChannel::startMessaging();
    inject(WindowMessage::Type::LButtonDown, 10, 20);
    inject(WindowMessage::Type::MouseMove, 15, 25);
    inject(WindowMessage::Type::MouseMove, 15, 25);
    inject(WindowMessage::Type::LButtonUp, 15, 25);
    inject(WindowMessage::Type::MouseMove, 30, 35);
    // Action 1 is the press, 2 a move and 0 the release. Four states come from five injected
    // messages, because the repeated move is dropped in the window procedure.
    EXPECT_EQ(states->take(), (std::vector<std::string> { "1 1 10 20", "2 1 15 25", "0 1 15 25", "2 1 30 35" }))
        << "the same place twice sends one move";
    // Each movement is the distance from the pointer's previous place. The first counts from (0,
    // 0) and gives (10, 20), the next is 15 - 10 and 25 - 20, the release stays put, and the last
    // is 30 - 15 and 35 - 25. The data is 1 for a move with the button down and 0 for one without.
    EXPECT_EQ(log->take(),
        (std::vector<std::string> { "10 d1 (10, 20) m(10, 20)", "9 d1 (15, 25) m(5, 5)", "11 d0 (15, 25) m(0, 0)",
            "9 d0 (30, 35) m(15, 10)" }));

    // A one-finger pan is pointing states too.
    for (const auto& [flags, x, y] :
        { std::tuple { WindowMessage::flagBegin, 50, 60 }, std::tuple { WindowMessage::flagEnd, 55, 65 } }) {
        // Built by hand because the inject helper sets neither the gesture code nor the flags.
        WindowMessage pan;
        pan.type = WindowMessage::Type::Gesture;
        pan.code = WindowMessage::gesturePan;
        pan.flags = flags;
        pan.x = x;
        pan.y = y;
        UUIWin32::CWinMsgAdapter::getInstance()->getBackend().inject(pan);
        ASSERT_TRUE(oxf::test::settle());
    }
    // Two gesture messages make three states: the begin presses at (50, 60), and the end first
    // moves to (55, 65) and then releases there.
    EXPECT_EQ(states->take(), (std::vector<std::string> { "1 1 50 60", "2 1 55 65", "0 1 55 65" }));
    EXPECT_EQ(log->take().size(), 3U);

    // A click of a script or a PC tool takes the same road.
    PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedSender sender;
    // This state never passes through the window, yet its movement counts from the end of the pan:
    // 40 - 55 = -15 and 45 - 65 = -20. The kit keeps one pointer position for both sources.
    sender.send(1, 1, 40, 45);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(log->take(), (std::vector<std::string> { "10 d1 (40, 45) m(-15, -20)" }));
    // The receiver was made on the UI thread and goes there too; left to the end of the function,
    // it would be destroyed on the test's thread.
    onUi([&] { states.reset(); });
    EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
}

TEST_F(UuiWin32WholeUiTest, TheMouseReachesTheKitThroughPointingStates) { mouseThroughPointingStates(); }

// The same window on SDL's dummy video driver.
class UuiWin32WholeUiSdlTest : public UuiWin32WholeUiTest {
protected:
    platform::window::BackendChoice backendChoice() const override { return platform::window::BackendChoice::sdl; }
    // As a member it is set when the fixture is constructed, so before SetUp and before the window
    // opens SDL's video, and it lasts until after TearDown.
    platform::testing::ScopedEnv driver { "SDL_VIDEODRIVER", "dummy" };
};

TEST_F(UuiWin32WholeUiSdlTest, TheMouseReachesTheKitThroughPointingStates) { mouseThroughPointingStates(); }

// The place is stored before the window opens, through the same call that a Move message of the
// window ends in. The opening window has to pick it up.
TEST_F(UuiWin32WholeUiSdlTest, TheWindowOpensWhereItWasLastMoved)
{
    // SDL knows its desktop only once its video is open.
    UUIWin32::CWindowPosition::store(70, 90);
    CTestWindowManager windowManager;
    open(&windowManager);
    PegPoint at;
    onUi([&] { at = UUIWin32::CWinMsgAdapter::getInstance()->getBackend().windowPosition(); });
    EXPECT_EQ(at, (PegPoint { 70, 90 }));
}

TEST_F(UuiWin32WholeUiTest, TheSnapshotSourceServesTheScreenObjectAsShown)
{
    PDCI::CScreenCapture capture;
    std::int16_t left = 0;
    std::int16_t top = 0;
    // With nothing registered yet, the static call has to answer false by itself.
    EXPECT_FALSE(PDCI::IScreenSource::captureRegistered(capture)) << "no window yet";

    CTestWindowManager windowManager;
    open(&windowManager);
    // The window opened with the root as its screen object. The new object takes over here, and
    // the source learns its area when a later pass shows it, hence the tick before the queries.
    onUi([&] {
        auto* object = new UIF::test::CTestWidget(100, 50, 200, 100, new UIF::CUIFDefaultPresentationModel());
        object->getVisualAspect(0)->getFillColor() = UIF::CUIFColor(0x123456u);
        PegThing::presentationManager()->addChild(object);
        windowManager.screenObject = object;
        UIF::CUIFWidget::addDirtyRect(object->clipRect());
    });
    oxf::test::advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(oxf::test::settle());

    ASSERT_TRUE(PDCI::IScreenSource::getRegisteredScreenOrigin(left, top));
    // The object's corner and not the window's, which would be (0, 0).
    EXPECT_EQ(left, 100);
    EXPECT_EQ(top, 50);
    ASSERT_TRUE(PDCI::IScreenSource::captureRegistered(capture));
    EXPECT_EQ(capture.bitsPerPixel, 32);
    EXPECT_EQ(capture.width, 200);
    EXPECT_EQ(capture.height, 100);
    EXPECT_EQ(capture.flags & PDCI::CScreenCapture::kFlagPalette, 0);
    EXPECT_TRUE(capture.palette.empty());
    // 200 x 100 pixels of 4 bytes are 80000 bytes, with no padding between the rows.
    ASSERT_EQ(capture.pixels.size(), 200U * 100U * 4U);
    // The lowest byte of a pixel comes first, so the fill 0x123456 reads 56, 34, 12 and then the
    // unused top byte.
    EXPECT_EQ(capture.pixels[0], 0x56);
    EXPECT_EQ(capture.pixels[1], 0x34);
    EXPECT_EQ(capture.pixels[2], 0x12);
    // The last pixel takes bytes 79996 to 79999; its third byte, at 79998, is 0x12 again, so the
    // copy reached the far corner.
    EXPECT_EQ(capture.pixels[capture.pixels.size() - 2], 0x12) << "the object's last pixel";

    // Control + C copies the window manager's screen, not the whole window.
    platform::testing::TempFolder run("zel-clipboard-object");
    const std::filesystem::path before = platform::os::currentDirectory();
    ASSERT_TRUE(platform::os::setCurrentDirectory(run.path()));
    onUi([] { UUIWin32::CWinMsgAdapter::getInstance()->copyScreenToClipboard(); });
    // Back to the old directory before the loop, whose asserts can leave the test early.
    platform::os::setCurrentDirectory(before);
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(run / "screenshots")) {
        const auto picture = platform::gui::readPng(file.path().string());
        ASSERT_TRUE(picture.has_value()) << file.path();
        // The object's 200 x 100, where a copy of the window would be 800 x 480.
        EXPECT_EQ(picture->width, 200);
        EXPECT_EQ(picture->height, 100);
        ++pictures;
    }
    EXPECT_EQ(pictures, 1);

    // Cleared before the shutdown, so the window manager does not hand out a widget that is going
    // away with the kit.
    onUi([&] { windowManager.screenObject = nullptr; });
    manager->doTerminate();
    ASSERT_TRUE(oxf::test::settle());
    // Two separate things: a capture is refused, and the source itself is no longer registered.
    // TearDown then finds no adapter and does not terminate a second time.
    EXPECT_FALSE(PDCI::IScreenSource::captureRegistered(capture)) << "the window is gone";
    EXPECT_FALSE(PDCI::IScreenSource::hasInstance());
}

} // namespace
