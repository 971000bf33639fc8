#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace UICI {

// Shows a message box of a type with a text. The sequence number the
// message is stamped with is the box's id; the sender's send answers it.
class CMsgUICMessageBoxShow : public MSGI::CTypedMessage<CMsgUICMessageBoxShow> {
public:
    ZEL_MESSAGE(CMsgUICMessageBoxShow)
    static constexpr std::uint16_t kPoolSize = 0;
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("BoxType", &CMsgUICMessageBoxShow::mBoxType),
            MSGI::attribute("Text", &CMsgUICMessageBoxShow::mText));
    }
    std::int32_t mBoxType = 0;
    std::string mText;
};

} // namespace UICI
