#pragma once

#include "messaging/msbi/cmsg.h"
#include "messaging/msbi/imsghandler.h"

#include <cstdint>

namespace MSBI {

// The answer of a message box: the answer and the identity of the request.
class CMsgUIMessageBoxResult : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 37;

    CMsgUIMessageBoxResult(std::int32_t answer, std::int32_t requestId)
        : mAnswer(answer)
        , mRequestId(requestId)
    {
    }

    const char* getName() const override { return "MsgUIMessageBoxResult"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override { handler.onMsgUIMessageBoxResult(*this); }

    std::int32_t getAnswer() const { return mAnswer; }
    std::int32_t getRequestId() const { return mRequestId; }

private:
    std::int32_t mAnswer;
    std::int32_t mRequestId;
};

} // namespace MSBI
