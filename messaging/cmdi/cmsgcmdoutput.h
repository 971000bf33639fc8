#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace CMDI {

// A text a script writes for whoever shows its output, with the id of the
// session that wrote it.
class CMsgCMDOutput : public MSGI::CTypedMessage<CMsgCMDOutput> {
public:
    ZEL_MESSAGE(CMsgCMDOutput)
    static constexpr std::uint16_t kPoolSize = 32;

    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("SessionId", &CMsgCMDOutput::mSessionId), MSGI::attribute("Text", &CMsgCMDOutput::mText));
    }

    std::int32_t getSessionId() const { return mSessionId; }
    const std::string& getText() const { return mText; }

    std::int32_t mSessionId = 0;
    std::string mText;
};

} // namespace CMDI
