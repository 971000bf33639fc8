#pragma once

// For tests only: parameter script commands run as small scripts on a
// session thread of the virtual-clock framework, with owners of parameters
// on a thread of their own, the trace lines by area, and a check that every
// test gives back the parameters and values it took.

#include "frame/testing/cthmtestenvironment.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/testing/cmdiscripttestsupport.h"
#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgchannel.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/pari/pariregistration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace PARI::test {

using CMDITest::CScriptRun;

class CParameterScriptTest : public THM::CThmTestEnvironment, public CMDITest::CScriptText {
public:
    void SetUp() override
    {
        THM::CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        resetLatestValues();
        mPools = CPoolCheck();
        mNodes = CLinkNode::getPool().getUsedCount();
        mSessions = std::make_unique<CMDITest::CScriptSessions>("CSI");
        makeThread(mOwners, "Owner");
        CMDI::registerCommands();
        CMDI::registerMessages();
        CMDI::registerScriptCommands();
        registerCommands();
    }

    void TearDown() override
    {
        mSessions.reset();
        on(mOwners, [this] { mOwned.clear(); });
        resetLatestValues();
        mPools.expectReturned();
        EXPECT_EQ(CLinkNode::getPool().getUsedCount(), mNodes) << "observer nodes left behind";
        for (const auto& assertion : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << assertion.file << ":" << assertion.line;
        mOwners.runner.reset();
        mOwners.thread.reset();
        CMDI::getTraceArea().resetLevel();
        MSGI::IMsgChannel::resetMessaging();
        THM::CThmTestEnvironment::TearDown();
    }

    // ---- scripts --------------------------------------------------------------

    // A "VARIANT" of the type with its value as text; type 0 holds none.
    static std::string variant(const std::string& name, std::int32_t type, const std::string& content = "")
    {
        std::string body = value("VARIANT_TYPE", std::to_string(type));
        if (type != EMPTY)
            body += value("VARIANT_VALUE", content);
        return "<" + name + " TYPE=\"VARIANT\">" + body + "</" + name + ">";
    }
    CScriptRun& start(const std::string& scriptText) { return mSessions->start(scriptText); }
    void again(CScriptRun& run) { mSessions->again(run); }
    static void advance(std::int32_t ms) { oxf::test::advance(std::chrono::milliseconds(ms)); }

    // ---- parameters -----------------------------------------------------------

    // An owner of the ids on its own thread; with confirm it announces each
    // requested value as the owner would.
    COwner& own(std::vector<PARAM_ID> ids, bool confirm)
    {
        COwner* owner = nullptr;
        on(mOwners, [&] {
            mOwned.push_back(std::make_unique<COwnerOf>());
            owner = &mOwned.back()->requests;
            for (PARAM_ID id : ids)
                owner->listenToParameter(id, true);
            if (confirm) {
                COwnerOf* self = mOwned.back().get();
                owner->onSeen
                    = [self](const CMsgPARChangeParameter& request) { self->notifier.send(request.getParameter()); };
            }
        });
        return *owner;
    }
    // Announces the parameter from the test's thread; the receivers run.
    void publish(CParameter* parameter)
    {
        mNotifier.send(CParameterPtr(parameter));
        oxf::test::settle();
    }
    void request(CParameter* parameter)
    {
        mRequester.send(CParameterPtr(parameter));
        oxf::test::settle();
    }
    static std::string latest(PARAM_ID id) { return valueText(getParameter(id).get()); }

    // The lines of "CMDI" the commands traced, without the framework's own.
    std::vector<std::string> commandLines()
    {
        std::vector<std::string> found;
        for (const std::string& line : texts("CMDI"))
            if (line.rfind("CCmd", 0) == 0)
                found.push_back(line);
        return found;
    }

    // Runs the work on the thread and waits until everything is quiet.
    static void on(MSBITest::CTestThread& t, std::function<void()> work) { t.runner->run(std::move(work)); }
    MSBITest::CTestThread& owners() { return mOwners; }
    CMDITest::CScriptSessions& sessions() { return *mSessions; }

    CMsgPARParameterChanged::CMsgPARParameterChangedSender mNotifier;
    CMsgPARChangeParameter::CMsgPARChangeParameterSender mRequester;

private:
    struct COwnerOf {
        COwner requests;
        CMsgPARParameterChanged::CMsgPARParameterChangedSender notifier;
    };

    void makeThread(MSBITest::CTestThread& t, const char* name)
    {
        t.thread = std::make_unique<OMThread>(name, 0, OXF::defaultStackSize, 100, true);
        t.thread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(t.thread.get(), name);
        t.runner = std::make_unique<oxf::test::Runner>(t.thread.get());
    }
    std::unique_ptr<CMDITest::CScriptSessions> mSessions;
    MSBITest::CTestThread mOwners;
    std::vector<std::unique_ptr<COwnerOf>> mOwned;
    CPoolCheck mPools;
    std::int32_t mNodes = 0;
};

} // namespace PARI::test
