#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace UICI {

// The result the operator chose in the message box of a box id.
class CMsgUICMessageBoxResult : public MSGI::CTypedMessage<CMsgUICMessageBoxResult> {
public:
    ZEL_MESSAGE(CMsgUICMessageBoxResult)
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("BoxId", &CMsgUICMessageBoxResult::mBoxId),
            MSGI::attribute("Result", &CMsgUICMessageBoxResult::mResult));
    }
    std::int32_t mBoxId = 0;
    std::int32_t mResult = 0;
};

} // namespace UICI
