#pragma once

// For the tests of the module script commands only: a module that records
// every request and answers it as the test says, on a thread of its own.

#include "embroidery/ebyi/cmsgebyerrorcode.h"
#include "embroidery/ebyi/cmsgebymodulesensorsactivestate.h"
#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/testing/ccmdscripttest.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace EmbroideryTest {

class CFakeModule : public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                    public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender {
public:
    // The answer to a request; none leaves it unanswered.
    using TReply = std::function<std::optional<std::string>(const std::string& request)>;

    void onMessage(const EBYI::CMsgEBYSendData& request) override
    {
        std::optional<std::string> answer;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(request.getDataToSend());
            mSizes.push_back(request.getResponseSize());
            mLastId = static_cast<std::int32_t>(request.getSequenceNumber());
            if (mReply)
                answer = mReply(request.getDataToSend());
        }
        if (answer)
            send(static_cast<std::int32_t>(request.getSequenceNumber()), *answer);
    }
    void setReply(TReply reply)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReply = std::move(reply);
    }
    // The same answer to every request.
    void answerAll(const std::string& bytes)
    {
        setReply([bytes](const std::string&) { return std::optional<std::string>(bytes); });
    }
    // Answers the last request later, with its id shifted by the offset.
    void answerLast(const std::string& bytes, std::int32_t offset = 0)
    {
        std::int32_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            id = mLastId + offset;
        }
        send(id, bytes);
    }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    std::vector<std::int32_t> sizes()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSizes;
    }

private:
    std::mutex mMutex;
    TReply mReply;
    std::vector<std::string> mRequests;
    std::vector<std::int32_t> mSizes;
    std::int32_t mLastId = -1;
};

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Scripts of the module commands on the session thread, the module on the
// second thread; the test enters the commands it runs.
class ModuleCommandTest : public CMDITest::CCmdScriptTest {
protected:
    void SetUp() override
    {
        CCmdScriptTest::SetUp();
        EBYI::registerMessages();
        resetCaches();
        runOn(mSecond.get(), [this] { mModule = std::make_unique<CFakeModule>(); });
    }
    void TearDown() override
    {
        for (auto& run : mRuns)
            stop(*run);
        runOn(mSecond.get(), [this] { mModule.reset(); });
        resetCaches();
        CCmdScriptTest::TearDown();
    }
    static void resetCaches()
    {
        PARI::resetLatestValues();
        EBYI::CMsgEBYErrorCode::channel().clearKeptMessage();
        EBYI::CMsgEBYModuleSensorsActiveState::channel().clearKeptMessage();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
    }
    // One command in a script of its own; what it did by now.
    std::string run(const std::string& command)
    {
        CMDITest::CScriptRun& started = start(script({ command }));
        oxf::test::settle();
        return started.result();
    }
    CMDITest::CScriptRun& last() { return *mRuns.back(); }
    std::vector<std::string> traced() { return texts("EMMCmdNG"); }
    static std::int32_t lastErrorCode()
    {
        const auto last = EBYI::CMsgEBYErrorCode::getLastMessage();
        return last ? last->getErrorCode() : -1;
    }

    std::unique_ptr<CFakeModule> mModule;
};

} // namespace EmbroideryTest
