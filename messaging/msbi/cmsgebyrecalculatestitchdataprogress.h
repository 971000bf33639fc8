/*
 * Pairs a progress value with the identity of the request it belongs to and delivers both to the
 * handler's progress slot.
 */
#pragma once

#include "messaging/msbi/cmsg.h"
#include "messaging/msbi/imsghandler.h"

#include <cstdint>

namespace MSBI {

// How far the recalculation of a request has got.
class CMsgEbyRecalculateStitchDataProgress : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 5;

    CMsgEbyRecalculateStitchDataProgress(std::int32_t progress, std::uintptr_t requestIdentity)
        : mProgress(progress)
        , mRequestIdentity(requestIdentity)
    {
    }

    const char* getName() const override { return "MsgEbyRecalculateStitchDataProgress"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override { handler.onMsgEbyRecalculateStitchDataProgress(*this); }

    std::int32_t getProgress() const { return mProgress; }
    std::uintptr_t getRequestIdentity() const { return mRequestIdentity; }

private:
    // Stored as given; no range is checked here.
    std::int32_t mProgress;
    // A plain integer wide enough for a pointer. It holds no reference, so it keeps no request
    // alive.
    std::uintptr_t mRequestIdentity;
};

} // namespace MSBI
