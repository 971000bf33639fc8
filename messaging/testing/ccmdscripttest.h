/*
 * Runs test scripts on executers that live on one of two session threads, the base fixture's "CSI"
 * or the "CSI2" added here. Starting a script creates a run record, loads the script on the chosen
 * thread and executes it only if loading succeeded, so a run with mLoaded false has no reports.
 * The records stay in mRuns until TearDown, which ends the executers while both threads still
 * exist.
 */
#pragma once

// For the tests of the script commands only: scripts written as text and
// run by executers on the test's session threads.

#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "messaging/testing/cmditestsupport.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace CMDITest {

class CCmdScriptTest : public CmdiTest, public CScriptText {
protected:
    void SetUp() override
    {
        CmdiTest::SetUp();
        CMDI::registerScriptCommands();
        mSecond = std::make_unique<OMThread>("CSI2", 0, OXF::defaultStackSize, 100, true);
        mSecond->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mSecond.get(), "CSI2");
        mSecondRunner = std::make_unique<oxf::test::Runner>(mSecond.get());
    }

    void TearDown() override
    {
        // The order matters: an executer reports to its run record, so all are terminated and
        // settled before the records go. The runner goes before the thread it posts to, and the
        // base fixture, which owns "CSI", comes last.
        for (auto& run : mRuns)
            stop(*run);
        oxf::test::settle();
        mRuns.clear();
        mSecondRunner.reset();
        mSecond.reset();
        CmdiTest::TearDown();
    }

    // Loads the script text on the thread (the test's "CSI" thread by
    // default) and starts it.
    CScriptRun& start(const std::string& text, OMThread* on = nullptr)
    {
        mRuns.push_back(std::make_unique<CScriptRun>());
        // The record is held by pointer, so this reference stays valid when later starts make
        // mRuns grow.
        CScriptRun& run = *mRuns.back();
        OMThread* target = on != nullptr ? on : thread();
        // Capturing text by reference works because runOn settles before it returns.
        runOn(target, [&run, &text, target] {
            run.mExecuter = new CMDI::CCmdExecuter(target);
            run.mLoaded = run.mExecuter->loadScriptString(text);
            if (run.mLoaded)
                run.mExecuter->executeScript(&run, false);
        });
        return run;
    }
    // The same from a file of the test's file access.
    CScriptRun& startFile(const std::string& path, OMThread* on = nullptr)
    {
        mRuns.push_back(std::make_unique<CScriptRun>());
        CScriptRun& run = *mRuns.back();
        OMThread* target = on != nullptr ? on : thread();
        runOn(target, [&run, &path, target] {
            run.mExecuter = new CMDI::CCmdExecuter(target);
            run.mLoaded = run.mExecuter->loadScriptFile(path);
            if (run.mLoaded)
                run.mExecuter->executeScript(&run, false);
        });
        return run;
    }
    void stop(CScriptRun& run)
    {
        if (run.mExecuter == nullptr)
            return;
        run.mExecuter->terminateScript();
        // Makes a repeated stop, such as the one in TearDown, return early. The run's variables
        // are read through this pointer, so read them before stopping.
        run.mExecuter = nullptr;
        oxf::test::settle();
    }
    void runOn(OMThread* on, std::function<void()> work)
    {
        // Any thread other than mSecond is treated as "CSI", so pass only one of these two.
        if (on == mSecond.get()) {
            mSecondRunner->post(std::move(work));
            oxf::test::settle();
        } else {
            onThread(std::move(work));
        }
    }
    static void advance(std::int32_t ms) { oxf::test::advance(std::chrono::milliseconds(ms)); }

    // The lines of an area that hold the text.
    std::vector<std::string> linesWith(const char* area, const std::string& part)
    {
        std::vector<std::string> found;
        for (const std::string& line : texts(area))
            if (line.find(part) != std::string::npos)
                found.push_back(line);
        return found;
    }

    std::unique_ptr<OMThread> mSecond;
    std::unique_ptr<oxf::test::Runner> mSecondRunner;
    std::vector<std::unique_ptr<CScriptRun>> mRuns;
};

} // namespace CMDITest
