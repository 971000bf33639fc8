#pragma once

// For the tests of the script commands only: scripts written as text and
// run by executers on the test's session threads.

#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/cmditestsupport.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace CMDITest {

// One script on an executer of its own.
class CScriptRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    void onCmdExecuterFailed() override { mReports.emplace_back("failed"); }
    void onCmdExecuterSuccessful() override { mReports.emplace_back("successful"); }

    // "" while it runs, then "successful" or "failed" (more than one report
    // shows as all of them).
    std::string result() const
    {
        std::string text;
        for (const std::string& report : mReports)
            text += (text.empty() ? "" : ",") + report;
        return text;
    }
    // The variable, or NaN when it does not exist.
    double variable(const std::string& name) const
    {
        CMDI::CCmdSession::CVariableContext* variables = mExecuter->getSession().getVariableContext(false);
        double value = 0.0;
        if (variables == nullptr || !variables->getVariable(name, value))
            return std::numeric_limits<double>::quiet_NaN();
        return value;
    }
    bool hasVariable(const std::string& name) const
    {
        CMDI::CCmdSession::CVariableContext* variables = mExecuter->getSession().getVariableContext(false);
        double value = 0.0;
        return variables != nullptr && variables->getVariable(name, value);
    }

    CMDI::CCmdExecuter* mExecuter = nullptr;
    bool mLoaded = false;
    std::vector<std::string> mReports;
};

class CCmdScriptTest : public CmdiTest {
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
        for (auto& run : mRuns)
            stop(*run);
        oxf::test::settle();
        mRuns.clear();
        mSecondRunner.reset();
        mSecond.reset();
        CmdiTest::TearDown();
    }

    // The script's commands, each an element of the root composite.
    static std::string script(const std::vector<std::string>& commands)
    {
        std::string text = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\""
                           + std::to_string(commands.size()) + "\">";
        for (const std::string& command : commands)
            text += command;
        return text + "</Commands></CCmdComposite></OBJECT>";
    }
    // One command as an item of a collection.
    static std::string element(const std::string& type, const std::string& body = "")
    {
        return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
    }
    // A command attribute; type "NULL" for none.
    static std::string held(const std::string& name, const std::string& type, const std::string& body = "")
    {
        return "<" + name + " TYPE=\"" + type + "\">" + body + "</" + name + ">";
    }
    static std::string value(const std::string& name, const std::string& text)
    {
        return "<" + name + ">" + text + "</" + name + ">";
    }
    static std::string text(const std::string& name, const std::string& text)
    {
        return value(name, "\"" + text + "\"");
    }
    static std::string setVariable(const std::string& name, double v)
    {
        return element("CCmdSetVariable", text("Name", name) + value("Value", number(v)));
    }
    static std::string number(double v)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        return buffer;
    }
    static std::string wait(std::int32_t ms) { return element("CCmdWait", value("TimeoutMs", std::to_string(ms))); }

    // Loads the script text on the thread (the test's "CSI" thread by
    // default) and starts it.
    CScriptRun& start(const std::string& text, OMThread* on = nullptr)
    {
        mRuns.push_back(std::make_unique<CScriptRun>());
        CScriptRun& run = *mRuns.back();
        OMThread* target = on != nullptr ? on : thread();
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
        run.mExecuter = nullptr;
        oxf::test::settle();
    }
    void runOn(OMThread* on, std::function<void()> work)
    {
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
