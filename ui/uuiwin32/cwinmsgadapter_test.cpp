/*
 * Drives the adapter with a headless backend on the UI thread, once directly through startWinLoop
 * and once through the manager of the subsystem. Each test starts the window, waits with settle,
 * checks what was created, then ends the loop and checks that the adapter is gone. The fixture
 * supplies the thread and a temporary registry, and fails a test during which an assertion was
 * counted.
 */
#include "ui/uuiwin32/cwinmsgadapter.h"
#include "ui/uuiwin32/cuuiwin32mgr.h"
#include "io/iopmgr/ciopointmgr.h"

#include "frame/testing/cassertprobe.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "oxf/OXFTest.h"
#include "peg/PegPresentationManager.h"
#include "platform/testing/Isolation.h"
#include "platform/window/HeadlessBackend.h"
#include "ui/uuii/cuuiwinthread.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::window::HeadlessBackend;

// Collects the callbacks as text, so comparing with "done;" also rules out a second call or a
// failure beside it.
class CStep : public SYMI::IManagerCB {
public:
    void onDone() override { result += "done;"; }
    void onFatalError() override { result += "fatal;"; }
    std::string result;
};

// The fixture's UI thread, as the start-up routine's holder gives it.
class CTestWinThread : public THMI::IWinThread {
public:
    explicit CTestWinThread(OMThread* thread)
        : mThread(thread)
    {
    }
    OMThread* getThread() override { return mThread; }
    // Does nothing, as the fixture destroys the thread itself in TearDown.
    void terminate() override {}

private:
    OMThread* mThread;
};

class UuiWin32AdapterTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        // Created only when none is installed, and before the base SetUp runs.
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        oxf::test::Fixture::SetUp();
        thread = UUII::GetUIWinThread();
        THM::CThreadMGR::createInstance();
        THM::CThreadMGR::getInstance()->registerNamedThread(thread, "WinThread");
    }
    void TearDown() override
    {
        EXPECT_EQ(probe.count(), 0) << ::testing::PrintToString(probe.files());
        // The UI thread ends before the thread manager it was registered with in SetUp.
        UUII::CUUIWinThread::destroyUIWinThread();
        THM::CThreadMGR::destroyInstance();
        oxf::test::Fixture::TearDown();
    }

    platform::testing::TempRegistry registry;
    UUII::CUUIWinThread* thread = nullptr;
    OSSWin32::CAssertProbe probe;
};

TEST_F(UuiWin32AdapterTest, OpensTheDefaultWindowAndEndsWithTheLoop)
{
    auto owned = std::make_unique<HeadlessBackend>();
    // Ownership moves to the adapter below, so this pointer may be used only until the loop ends
    // and the adapter is deleted.
    HeadlessBackend* backend = owned.get();
    CStep step;
    thread->startWinLoop(new UUIWin32::CWinMsgAdapter(std::move(owned)), new SYMI::CConfirmationToken(&step));
    ASSERT_TRUE(oxf::test::settle());
    ASSERT_TRUE(backend->isCreated());
    EXPECT_EQ(backend->clientSize().x, 320);
    EXPECT_EQ(backend->clientSize().y, 240);
    EXPECT_EQ(backend->title(), "Zel_V39.09.14-beta-160566") << "no window manager: the version text";
    EXPECT_EQ(step.result, "done;") << "the window exists and the kit runs";
    ASSERT_NE(UUIWin32::CWinMsgAdapter::getInstance(), nullptr);

    thread->terminateWinLoop();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(UUIWin32::CWinMsgAdapter::getInstance(), nullptr) << "the UI thread deleted the adapter";
}

TEST_F(UuiWin32AdapterTest, ManagerOpensTheWindowAndEndsIt)
{
    IOPMgr::CIOPointMGR points;
    IOPI::IIOPointMGR::setInstance(&points);
    {
        // The inner scope ends the manager while points still exists and is still installed.
        UUIWin32::CUUIWin32MGR manager(platform::window::BackendChoice::headless);
        CTestWinThread winThread(thread);
        THMI::IWinThread::registerInstance(&winThread);
        THM::CThreadMGR::getInstance()->registerThreadOwner(&manager);
        EXPECT_EQ(manager.getName(), "UUI");
        EXPECT_TRUE(manager.wantsWinThread());
        manager.doCreateSubSystem();
        // The point exists after doCreateSubSystem alone; the window follows only with
        // doInitialize.
        EXPECT_TRUE(points.hasIOPoint("ioGraphicScreen"));
        CStep step;
        manager.doInitialize(new SYMI::CConfirmationToken(&step));
        ASSERT_TRUE(oxf::test::settle());
        EXPECT_EQ(step.result, "done;");
        EXPECT_NE(UUIWin32::CWinMsgAdapter::getInstance(), nullptr);
        manager.doTerminate();
        ASSERT_TRUE(oxf::test::settle());
        EXPECT_EQ(UUIWin32::CWinMsgAdapter::getInstance(), nullptr);
        EXPECT_FALSE(points.hasIOPoint("ioGraphicScreen")) << "terminate deletes the point";
        // winThread is a local object, so it has to be unregistered before the scope ends.
        THMI::IWinThread::releaseInstance();
    }
    IOPI::IIOPointMGR::clearInstance(&points);
}

} // namespace
