#pragma once

// For tests only: command scripts written as text, the report of one
// script run on an executer of its own, and a session thread that runs
// them on the framework's virtual clock.

#include "frame/thm/cthreadmgr.h"
#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/ccmdsession.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "oxf/TestRunner.h"

#include <cstdint>
#include <cstdio>
#include <functional>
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

// The text of scripts and their elements.
struct CScriptText {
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
};

// A working thread, known to the thread manager by its name, whose
// executers run the scripts it is given; they end with it.
class CScriptSessions {
public:
    explicit CScriptSessions(const char* threadName)
    {
        mThread = std::make_unique<OMThread>(threadName, 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), threadName);
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
    }
    ~CScriptSessions()
    {
        for (auto& run : mRuns)
            stop(*run);
        oxf::test::settle();
        mRunner.reset();
        mThread.reset();
    }
    CScriptSessions(const CScriptSessions&) = delete;
    CScriptSessions& operator=(const CScriptSessions&) = delete;

    // Loads the script text on the thread and starts it.
    CScriptRun& start(const std::string& text)
    {
        mRuns.push_back(std::make_unique<CScriptRun>());
        CScriptRun& run = *mRuns.back();
        OMThread* thread = mThread.get();
        on([&run, &text, thread] {
            run.mExecuter = new CMDI::CCmdExecuter(thread);
            run.mLoaded = run.mExecuter->loadScriptString(text);
            if (run.mLoaded)
                run.mExecuter->executeScript(&run, false);
        });
        return run;
    }
    // The same script again, once it has ended.
    void again(CScriptRun& run)
    {
        run.mReports.clear();
        on([&run] { run.mExecuter->executeScript(&run, false); });
    }
    void stop(CScriptRun& run)
    {
        if (run.mExecuter == nullptr)
            return;
        on([&run] { run.mExecuter->terminateScript(); });
        run.mExecuter = nullptr;
    }
    // Runs the work on the thread and waits until everything is quiet.
    void on(std::function<void()> work) { mRunner->run(std::move(work)); }
    OMThread* thread() const { return mThread.get(); }

private:
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::vector<std::unique_ptr<CScriptRun>> mRuns;
};

} // namespace CMDITest
