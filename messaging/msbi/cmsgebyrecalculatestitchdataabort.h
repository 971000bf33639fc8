/*
 * Carries one request number across the bus; dispatchTo passes the message to the handler's abort
 * slot, which reads the number with getRequest.
 */
#pragma once

#include "messaging/msbi/cmsg.h"
#include "messaging/msbi/imsghandler.h"

#include <cstdint>

namespace MSBI {

// Stops the recalculation of a request.
class CMsgEbyRecalculateStitchDataAbort : public CMsg {
public:
    // By the default accepts, a handler takes this message when 6 or 40 is set in its
    // subscription.
    static constexpr std::int32_t kMsgId = 6;

    explicit CMsgEbyRecalculateStitchDataAbort(std::int32_t request)
        : mRequest(request)
    {
    }

    const char* getName() const override { return "MsgEbyRecalculateStitchDataAbort"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override { handler.onMsgEbyRecalculateStitchDataAbort(*this); }

    std::int32_t getRequest() const { return mRequest; }

private:
    std::int32_t mRequest;
};

} // namespace MSBI
