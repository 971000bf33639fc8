#pragma once

// For the tests of the command framework and of the modules above it: the
// virtual-clock framework with a working thread "CSI" for the sessions,
// recorded trace lines and assertions, files in memory, and small stand-in
// classes.

#include "frame/testing/cthmtestenvironment.h"
#include "messaging/cmdi/ccmdsession.h"
#include "messaging/cmdi/ctypedcmd.h"
#include "messaging/cmdi/icmdcb.h"
#include "messaging/msgi/ctypedmessage.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "trace/testing/ctestfileaccess.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace CMDITest {

// Records the reports it gets, and on which thread.
class CRecordingCB : public CMDI::ICmdCB {
public:
    explicit CRecordingCB(OMThread* thread)
        : mThread(thread)
    {
    }
    OMThread* getThread() const override { return mThread; }
    void onFailed() override { record("failed"); }
    void onSuccessful() override { record("successful"); }

    std::vector<std::string> reports()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReports;
    }
    std::vector<OMThread*> threads()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }

private:
    void record(const char* what)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReports.emplace_back(what);
        mThreads.push_back(OMThread::current());
    }

    OMThread* mThread;
    std::mutex mMutex;
    std::vector<std::string> mReports;
    std::vector<OMThread*> mThreads;
};

// Enters a creator for the test's lifetime and puts the one before back.
class CScopedCommand {
public:
    CScopedCommand(const char* name, CMDI::TCmdCreator creator);
    ~CScopedCommand();

private:
    std::string mName;
    CMDI::TCmdCreator mPrevious;
};

class CScopedMessage {
public:
    CScopedMessage(const char* name, MSGI::TMsgCreator creator);
    ~CScopedMessage();

private:
    std::string mName;
    MSGI::TMsgCreator mPrevious;
};

class CmdiTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the work on "CSI" and waits until everything is quiet.
    void onThread(std::function<void()> work);
    OMThread* thread() const { return mThread.get(); }
    void setCmdiLevel(std::int32_t level);
    // The assertions reported so far, as (source, line), and forgets them.
    std::vector<std::pair<std::string, int>> takeAssertions();

    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<SERI::CTestFileAccess> mFiles;
};

// Stands in for the parameter component's message of the program's own
// example script.
class CMsgPARSaveParameterSettings : public MSGI::CTypedMessage<CMsgPARSaveParameterSettings> {
public:
    ZEL_MESSAGE(CMsgPARSaveParameterSettings)
    static constexpr std::uint16_t kPoolSize = 0;
};

// Stand-ins with the attributes of command classes whose behaviour lives
// elsewhere; they only need to be read.
class CCmdConditional : public CMDI::CTypedCmd<CCmdConditional> {
public:
    ZEL_COMMAND(CCmdConditional)
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("CommandCheck", &CCmdConditional::mCommandCheck),
            CMDI::attribute("CommandSuccessful", &CCmdConditional::mCommandSuccessful),
            CMDI::attribute("CommandFailed", &CCmdConditional::mCommandFailed));
    }
    bool tracesNestedCommands() const override { return false; }
    void doExecute() override { notifySuccessful(); }
    CMDI::COwned<CMDI::ICmd> mCommandCheck;
    CMDI::COwned<CMDI::ICmd> mCommandSuccessful;
    CMDI::COwned<CMDI::ICmd> mCommandFailed;
};

class CCmdLogVariables : public CMDI::CTypedCmd<CCmdLogVariables> {
public:
    ZEL_COMMAND(CCmdLogVariables)
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("FileName", &CCmdLogVariables::mFileName),
            CMDI::attribute("Variables", &CCmdLogVariables::mVariables),
            CMDI::optionalAttribute("NewLine", &CCmdLogVariables::mNewLine, true));
    }
    void doExecute() override { notifySuccessful(); }
    std::string mFileName;
    std::string mVariables;
    bool mNewLine = true;
};

class CCmdMsg : public CMDI::CTypedCmd<CCmdMsg> {
public:
    ZEL_COMMAND(CCmdMsg)
    static auto attributes() { return std::make_tuple(CMDI::attribute("Message", &CCmdMsg::mMessage)); }
    void doExecute() override { notifySuccessful(); }
    CMDI::COwned<MSGI::IMessage> mMessage;
};

// Members of every kind a binding can reach; ends as the test says.
class CCmdProbe : public CMDI::CTypedCmd<CCmdProbe> {
public:
    ZEL_COMMAND(CCmdProbe)
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Long", &CCmdProbe::mLong), CMDI::attribute("Bool", &CCmdProbe::mBool),
            CMDI::attribute("Text", &CCmdProbe::mText), CMDI::attribute("UShort", &CCmdProbe::mUShort),
            CMDI::attribute("ULong", &CCmdProbe::mULong), CMDI::attribute("Char", &CCmdProbe::mChar),
            CMDI::attribute("Float", &CCmdProbe::mFloat));
    }
    void doExecute() override
    {
        ++mRuns;
        if (mOnExecute)
            mOnExecute(*this);
    }
    void onTimeout() override
    {
        ++mTimeouts;
        if (mOnTimeout)
            mOnTimeout(*this);
    }
    void onCancel() override { ++mCancels; }

    std::int32_t mLong = 0;
    bool mBool = false;
    std::string mText;
    std::uint16_t mUShort = 0;
    std::uint32_t mULong = 0;
    char mChar = 0;
    float mFloat = 0.0f;

    int mRuns = 0;
    int mTimeouts = 0;
    int mCancels = 0;
    std::function<void(CCmdProbe&)> mOnExecute;
    std::function<void(CCmdProbe&)> mOnTimeout;
};

} // namespace CMDITest
