#pragma once

#include "links/srci/cmsgsrctestresponse.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace SRCI {

// Waits for a test response: succeeds when the last response or a new one
// equals Response, fails at the timeout. TimeoutMs 0 does not wait; a
// negative value waits without timeout.
class CCmdSRCCheckTestResponse : public CMDI::CTypedCmd<CCmdSRCCheckTestResponse>,
                                 public CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
public:
    ZEL_COMMAND(CCmdSRCCheckTestResponse)

    static auto attributes()
    {
        return std::make_tuple(CMDI::optionalAttribute("TimeoutMs", &CCmdSRCCheckTestResponse::mTimeoutMs, 1),
            CMDI::optionalAttribute("Response", &CCmdSRCCheckTestResponse::mResponse,
                static_cast<std::int32_t>(CMsgSRCTestResponse::eRunning)));
    }

    // Made on a thread the thread manager knows; listens only while it runs.
    CCmdSRCCheckTestResponse();
    ~CCmdSRCCheckTestResponse() override;

    void doExecute() override;
    void onTimeout() override;
    void onCancel() override;
    // Responses are handled on the session's thread.
    void onSessionSet() override;
    void onMessage(const CMsgSRCTestResponse& message) override;

    std::int32_t mTimeoutMs = 1;
    std::int32_t mResponse = CMsgSRCTestResponse::eRunning;
};

} // namespace SRCI
