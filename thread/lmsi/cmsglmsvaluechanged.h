#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace LMSI {

// A measured fabric movement, in sensor counts.
class CMsgLMSValueChanged : public MSGI::CTypedMessage<CMsgLMSValueChanged> {
public:
    ZEL_MESSAGE(CMsgLMSValueChanged)

    static auto attributes() { return std::make_tuple(MSGI::attribute("Delta", &CMsgLMSValueChanged::mDelta, false)); }

    std::int32_t mDelta = 0;
};

} // namespace LMSI
