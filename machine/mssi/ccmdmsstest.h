#pragma once

#include "machine/mssi/cmsgmssresult.h"
#include "machine/mssi/cmsgmssset.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>

namespace MSSI {

// Stands for upper-shaft control for one request: answers a request of
// State at once with State and, WaitMs later, with Result. TimeoutMs limits
// the wait for the request (0: 10 ms; negative: no limit); a request of
// another state fails it unless WaitState.
class CCmdMSSTest : public CMDI::CTypedCmd<CCmdMSSTest>, public CMsgMSSResult::CMsgMSSResultSender {
public:
    ZEL_COMMAND(CCmdMSSTest)
    static constexpr std::int32_t kDefaultTimeoutMs = 10;

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("State", &CCmdMSSTest::mState),
            CMDI::attribute("Result", &CCmdMSSTest::mResult),
            CMDI::optionalAttribute("TimeoutMs", &CCmdMSSTest::mTimeoutMs, 0),
            CMDI::optionalAttribute("WaitMs", &CCmdMSSTest::mWaitMs, 0),
            CMDI::optionalAttribute("WaitState", &CCmdMSSTest::mWaitState, false));
    }

    void doExecute() override;
    void onTimeout() override;

    std::int32_t mState = 0;
    std::int32_t mResult = 0;
    std::int32_t mTimeoutMs = 0;
    std::int32_t mWaitMs = 0;
    bool mWaitState = false;

private:
    class CRequests : public CMsgMSSSet::CMsgMSSSetReceiver {
    public:
        explicit CRequests(CCmdMSSTest& command)
            : mCommand(command)
        {
        }
        void onMessage(const CMsgMSSSet& message) override { mCommand.onRequest(message); }

    private:
        CCmdMSSTest& mCommand;
    };

    void onRequest(const CMsgMSSSet& message);

    std::unique_ptr<CRequests> mRequests;
    bool mWaiting = false;
    std::uint32_t mRequestId = 0;
};

} // namespace MSSI
