/*
 * Holds one test state, fixed at construction, for the handler's slot and the trace text.
 */
#pragma once

#include "messaging/msbi/cmsg.h"

#include <cstdint>

namespace MSBI {

// The state of a service test on the bus.
class CMsgSrcResponse : public CMsg {
public:
    static constexpr std::int32_t kMsgId = 8;
    // The trace code uses these values as positions in its table of names, so they must run from 0
    // without gaps.
    enum EResponse : std::int32_t {
        eTestNotYetStarted = 0,
        eTestRunning = 1,
        eTestStepping = 2,
        eTestPassed = 3,
        eTestFailed = 4,
    };

    explicit CMsgSrcResponse(std::int32_t response)
        : mResponse(response)
    {
    }

    const char* getName() const override { return "MsgSrcResponse"; }
    std::int32_t getMsgId() const override { return kMsgId; }
    void dispatchTo(IMsgHandler& handler) override;
    void traceDetails(std::string& text) const override;

    std::int32_t getResponse() const { return mResponse; }

private:
    std::int32_t mResponse;
};

} // namespace MSBI
