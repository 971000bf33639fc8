/*
 * Tests the main application in two surroundings. One fixture gives it a worker thread and four
 * logging sub-applications, and compares a shared log after each request. The other runs it on the
 * UI thread with a headless window loop, for a step that opens a modal window. Requests are
 * handled as events on another thread, so the tests call settle before they read the log or the
 * results of the tokens.
 */
#include "frame/symi/imanagercb.h"
#include "ui/uici/iuicmgr.h"
#include "ui/uici/iuimainapp.h"
#include "ui/uici/iuisubapp.h"
#include "ui/testing/uicitestsupport.h"
#include "parameters/testing/cparametermessagestest.h"

#include "frame/osswin32/cosservicemgr.h"
#include "oxf/OXFTest.h"
#include "peg/PegMessageQueue.h"
#include "peg/PegWindow.h"
#include "platform/window/HeadlessBackend.h"
#include "ui/testing/cuuitestadapter.h"
#include "ui/uuii/cuuiwinthread.h"

#include <gtest/gtest.h>
#include <functional>

#include <map>
#include <memory>
#include <string>

namespace {

// Logs its steps into the shared log, under its name.
class CSubApp : public UICI::IUISubApp {
public:
    CSubApp(OMThread* thread, std::string& log, std::string name)
        : IUISubApp(thread)
        , mLog(log)
        , mName(std::move(name))
    {
    }
    std::string getName() const override { return mName; }
    void doInitialize(UICI::CUIConfirmationTokenPtr) override { say("init"); }
    void doDeinitialize(UICI::CUIConfirmationTokenPtr) override { say("deinit"); }
    void onEnterSetup() override { say("suspend"); }
    void onExitSetup() override { say("resume"); }
    void beforeSystemDialog() override { say("before"); }
    void afterSystemDialog() override { say("after"); }

private:
    // The log is one string shared with the main application and the other sub-applications, so it
    // shows the order of steps across all of them, as in "sewing suspend;setup init;".
    void say(const char* what) { mLog += mName + " " + what + ";"; }
    std::string& mLog;
    std::string mName;
};

class CMainApp : public UICI::IUIMainApp {
public:
    CMainApp(OMThread* thread, std::string& log)
        : IUIMainApp(thread)
        , mLog(log)
    {
    }
    void doInitialize(UICI::CUIConfirmationTokenPtr) override {}
    UICI::IUISubApp* getSubApp(std::int32_t runMode, std::int32_t) override
    {
        // The sub-mode plays no part: run mode 1 gives the same sub-application for sub-modes 0
        // and 5. A mode that is not in the map, such as 9, gives none.
        auto found = subApps.find(runMode);
        return found != subApps.end() ? found->second : nullptr;
    }
    void requestSerialNumber() override { mLog += "serial number;"; }
    void requestInitialUserSetup() override { mLog += "user setup;"; }
    std::map<std::int32_t, UICI::IUISubApp*> subApps;

private:
    std::string& mLog;
};

class CTop : public UICI::IUIConfirmationCB {
public:
    // Only completions count; a failed token leaves done as it was.
    void onUIConfirmDone() override { ++done; }
    void onUIConfirmFailed() override {}
    int done = 0;
};

class CSystemStep : public SYMI::IManagerCB {
public:
    // Appends and does not overwrite, so a step that ended twice would show as "done;done;".
    void onDone() override { result += "done;"; }
    void onFatalError() override { result += "fatal;"; }
    std::string result;
};

class CUICMGR : public UICI::IUICMGR {
public:
    void doCreateSubSystem() override {}
    int getDefaultPriority() const override { return 0; }
    UICI::IUIMainApp* getMainApp() override { return main; }
    // Null at first, which lets one test run the manager without a main application and then with
    // one.
    UICI::IUIMainApp* main = nullptr;
};

class UiciMainAppTest : public PARI::test::CParameterMessagesTest {
protected:
    void SetUp() override
    {
        CParameterMessagesTest::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&manager);
        // The prompt flag outlives a fixture; without this an earlier test would decide whether
        // the next one asks for the language.
        UICI::IUIMainApp::resetLanguagePrompt();
        // A serial number, so that only the tests that clear it are asked.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(static_cast<PARI::PARAM_ID>(819), new PARI::CVariant(std::int32_t { 7 }))));
        OMThread* ui = worker.thread.get();
        runOn(worker, [&] {
            main = std::make_unique<CMainApp>(ui, log);
            for (auto [mode, name] :
                { std::pair { 0, "sewing" }, { 1, "embroidery" }, { 2, "service" }, { 3, "setup" } })
                subs[mode] = std::make_unique<CSubApp>(ui, log, name);
            for (auto& [mode, sub] : subs) {
                main->subApps[mode] = sub.get();
                EXPECT_TRUE(sub->startBehavior(ui));
            }
            EXPECT_TRUE(main->startBehavior(ui));
        });
        // Each request is settled before the next, so start meets an initialised application. No
        // sub-application is active yet, so the start leaves the log empty for the test.
        main->initialize(token());
        oxf::test::settle();
        main->start();
        oxf::test::settle();
        atEnd([this] {
            runOn(worker, [this] {
                // Goes before the sub-applications, as its map and its active pointer refer to
                // them without owning them. Both are destroyed on the worker thread, where they
                // were created.
                main.reset();
                subs.clear();
            });
        });
    }
    void TearDown() override
    {
        CParameterMessagesTest::TearDown();
        MSBI::IMsgBusMGR::clearInstance(&manager);
    }
    UICI::CUIConfirmationTokenPtr token()
    {
        // The fixture keeps no reference to the token, so top.done grows once the last holder of
        // the step has let go.
        return new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top);
    }
    void enter(std::int32_t runMode, std::int32_t subMode = 0)
    {
        main->enterRunMode(runMode, subMode, token());
        oxf::test::settle();
    }
    // Empties the log as it is read, so each comparison covers only the steps since the previous
    // call.
    std::string take() { return std::exchange(log, {}); }
    CSubApp& sub(std::int32_t mode) { return *subs.at(mode); }

    UICI::test::CBusMGR manager;
    // Outlives the thread manager, which it never registered with.
    CUICMGR uic;
    CTop top;
    std::string log;
    std::unique_ptr<CMainApp> main;
    std::map<std::int32_t, std::unique_ptr<CSubApp>> subs;
};

TEST_F(UiciMainAppTest, SetupStacksOnTheSuspendedSubApp)
{
    enter(0);
    EXPECT_EQ(take(), "sewing init;");
    enter(3);
    EXPECT_EQ(take(), "sewing suspend;setup init;");
    EXPECT_EQ(main->getSuspendedSubApp(), &sub(0));
    enter(0);
    EXPECT_EQ(take(), "setup deinit;sewing resume;") << "sewing is resumed, never initialised again";
    EXPECT_EQ(main->getActiveSubApp(), &sub(0));
    EXPECT_EQ(main->getSuspendedSubApp(), nullptr);

    enter(3);
    take();
    // Setup was entered from sewing, so leaving it for a third mode has to end both: setup first
    // as the active one, then the suspended sewing.
    enter(1);
    EXPECT_EQ(take(), "setup deinit;sewing deinit;embroidery init;") << "left to another mode";
    EXPECT_EQ(main->getActiveSubApp(), &sub(1));
}

TEST_F(UiciMainAppTest, SameSubAppAndNoSubApp)
{
    enter(1);
    take();
    // The lookup gives the active sub-application again, so the switch returns right after storing
    // the modes.
    enter(1, 5);
    EXPECT_EQ(take(), "") << "only the stored modes change";
    EXPECT_EQ(sub(1).getSubMode(), 5);

    const int before = top.done;
    // No sub-application belongs to this mode: the active one is deinitialised and nothing takes
    // its place.
    enter(9);
    EXPECT_EQ(take(), "embroidery deinit;");
    EXPECT_EQ(main->getActiveSubApp(), nullptr);
    EXPECT_GT(top.done, before) << "the token is released all the same";
}

TEST_F(UiciMainAppTest, FirstStartPrompts)
{
    publish(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(138), new PARI::CVariant("Undefined"))));
    // Mode 2 does not ask and leaves the prompt flag clear, which is why the start in mode 0 below
    // can still ask.
    enter(2);
    main->start();
    oxf::test::settle();
    EXPECT_EQ(take(), "service init;") << "no prompt in the service mode";

    enter(0);
    // Entering a mode does not make the checks; they come with the start that follows.
    main->start();
    oxf::test::settle();
    EXPECT_EQ(take(), "service deinit;sewing init;sewing before;user setup;sewing after;");
    // The language is still undefined here; only the flag set by the previous start keeps the
    // prompt away.
    main->start();
    oxf::test::settle();
    EXPECT_EQ(take(), "") << "once per run";

    // Replaces the serial number from SetUp with a parameter that has no value. The language flag
    // is set by now, so the serial number is all that is asked for.
    publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(819))));
    main->start();
    oxf::test::settle();
    main->start();
    oxf::test::settle();
    EXPECT_EQ(take(), "sewing before;serial number;sewing after;sewing before;serial number;sewing after;")
        << "without a serial number at every start";
}

TEST_F(UiciMainAppTest, ManagerStepsGoToTheMainApplication)
{
    CUICMGR& manager = uic;
    CSystemStep step;
    SYMI::CConfirmationTokenPtr system(new SYMI::CConfirmationToken(&step));
    manager.doEnterAnyRunMode(SYMI::ERunModes::Embroidery, SYMI::ESYMISubModes::Default, system);
    // The token is failed inside the call itself, so the result can be read at once, without
    // settle.
    system.reset();
    EXPECT_EQ(step.result, "fatal;") << "no main application";
    EXPECT_FALSE(manager.doReadConfiguration());
    EXPECT_FALSE(manager.doResolveRelations());

    manager.main = main.get();
    CSystemStep entered;
    system = new SYMI::CConfirmationToken(&entered);
    manager.doEnterAnyRunMode(SYMI::ERunModes::Embroidery, SYMI::ESYMISubModes::Default, system);
    // Gives up the test's own reference. The posted event still leads to the system token through
    // its UI token, so the step stays open until the event has been handled.
    system.reset();
    oxf::test::settle();
    EXPECT_EQ(take(), "embroidery init;");
    EXPECT_EQ(entered.result, "done;") << "the step ends when the sub-application is initialised";
    EXPECT_TRUE(manager.doReadConfiguration());

    CSystemStep initialised;
    system = new SYMI::CConfirmationToken(&initialised);
    // The main application is set this time, so the failure comes from the missing UI thread. It
    // is found before startBehavior is tried.
    manager.doInitialize(system);
    system.reset();
    EXPECT_EQ(initialised.result, "fatal;") << "no UI thread";
}

// The UI thread with a window loop over the headless backend.
class UiciRunToCompletionTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        // Set only when there is none, so a service manager left by an earlier test is used again.
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        oxf::test::Fixture::SetUp();
        MSBI::IMsgBusMGR::registerInstance(&bus);
        UUII::CUUIWinThread* thread = UUII::GetUIWinThread();
        caller = std::make_unique<UUII::test::CCaller>(thread);
        backend = std::make_unique<platform::window::HeadlessBackend>();
        // The token reports to step: "done;" after settle tells that the loop's start has
        // completed before a test uses the thread.
        thread->startWinLoop(new UUII::test::CUUITestAdapter(*backend, std::make_shared<UUII::test::CAdapterLog>()),
            new SYMI::CConfirmationToken(&step));
        ASSERT_TRUE(oxf::test::settle());
        ASSERT_EQ(step.result, "done;");
    }
    void TearDown() override
    {
        // The caller goes before the thread it calls into. The backend goes after that thread,
        // because the window loop's adapter was built on it.
        caller.reset();
        UUII::CUUIWinThread::destroyUIWinThread();
        backend.reset();
        MSBI::IMsgBusMGR::clearInstance(&bus);
        oxf::test::Fixture::TearDown();
    }
    void onUi(std::function<void()> f)
    {
        // A failed assertion leaves only this helper: it is recorded, but the test that called
        // goes on.
        ASSERT_TRUE(caller->call(std::move(f)));
        ASSERT_TRUE(oxf::test::settle());
    }

    UICI::test::CBusMGR bus;
    CSystemStep step;
    std::unique_ptr<platform::window::HeadlessBackend> backend;
    std::unique_ptr<UUII::test::CCaller> caller;
};

// A main application whose initialise step runs a modal window: an event for
// it that the modal loop meets waits until the step has ended.
class CModalMainApp : public UICI::IUIMainApp {
public:
    static constexpr OMEventId kLateId = 28511;
    using IUIMainApp::IUIMainApp;
    void doInitialize(UICI::CUIConfirmationTokenPtr) override
    {
        log += "step;";
        // Posted from inside the step, so it is already waiting when the modal loop below starts
        // to take events.
        post(new OMEvent(kLateId));
        auto* window = new PegWindow(PegRect(10, 10, 109, 59));
        // Closes the window once the loop runs.
        PegMessage close(PegMessage::close, window);
        // Has to be pushed before execute, which holds this thread until the window is closed.
        PegThing::messageQueue()->push(close);
        window->execute();
        log += "step ends;";
    }
    UICI::IUISubApp* getSubApp(std::int32_t, std::int32_t) override { return nullptr; }
    std::string log;

protected:
    bool handleOuterEvent(OMEvent& event) override
    {
        // Other events go to the base, so the application's normal steps still work.
        if (event.getId() != kLateId)
            return IUIMainApp::handleOuterEvent(event);
        log += "event;";
        return true;
    }
};

TEST_F(UiciRunToCompletionTest, AStepInAModalLoopRunsToCompletion)
{
    std::unique_ptr<CModalMainApp> main;
    OMThread* ui = UUII::GetUIWinThread();
    onUi([&] {
        main = std::make_unique<CModalMainApp>(ui);
        EXPECT_TRUE(main->startBehavior(ui));
    });
    CTop top;
    main->initialize(new UICI::CUIConfirmationToken(UICI::CUIConfirmationTokenPtr(), &top));
    ASSERT_TRUE(oxf::test::settle());
    // The order is the point of the test: an event handled within the modal loop would give
    // "step;event;step ends;".
    EXPECT_EQ(main->log, "step;step ends;event;");
    EXPECT_EQ(top.done, 1);
    // Reset here so that it is destroyed on the UI thread; at the end of the scope it would go on
    // the test's thread.
    onUi([&] { main.reset(); });
}

} // namespace
