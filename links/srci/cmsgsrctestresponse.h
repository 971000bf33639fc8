#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SRCI {

// The state of a test, as the component that runs it reports it. The class
// keeps the last response it delivered.
class CMsgSRCTestResponse : public MSGI::CTypedMessage<CMsgSRCTestResponse> {
public:
    ZEL_MESSAGE(CMsgSRCTestResponse)
    enum EResponse : std::int32_t {
        eNotYetStarted = 0,
        eRunning = 1,
        eStepping = 2,
        ePassed = 3,
        eFailed = 4,
    };

    static auto attributes() { return std::make_tuple(MSGI::attribute("Response", &CMsgSRCTestResponse::mResponse)); }

    CMsgSRCTestResponse() = default;
    std::int32_t getResponse() const { return mResponse; }

    // Stores the response as the last one, then delivers (channel locked).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;
    void traceSend(TCSI::CTraceArea& area) override;

    // Read under the channel's lock; 0 until a response was delivered.
    static std::int32_t getLastResponse();
    // Back to 0 (tests only: the process never calls it).
    static void resetLastResponse();

    std::int32_t mResponse = 0;
};

} // namespace SRCI
