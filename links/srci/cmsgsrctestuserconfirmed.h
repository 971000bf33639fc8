/*
 * Defines a message that carries one confirmation value as its only attribute.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SRCI {

// The operator's confirmation of a test step.
class CMsgSRCTestUserConfirmed : public MSGI::CTypedMessage<CMsgSRCTestUserConfirmed> {
public:
    ZEL_MESSAGE(CMsgSRCTestUserConfirmed)
    enum EConfirmation : std::int32_t { eOK = 0, eCancelled = 1 };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("Confirmation", &CMsgSRCTestUserConfirmed::mConfirmation));
    }

    CMsgSRCTestUserConfirmed() = default;
    std::int32_t getConfirmation() const { return mConfirmation; }
    void traceSend(TCSI::CTraceArea& area) override;

    // A plain integer, so it can hold values outside the enumeration. The default 0 equals eOK: a
    // message whose value was not set reads as confirmed.
    std::int32_t mConfirmation = 0;
};

} // namespace SRCI
