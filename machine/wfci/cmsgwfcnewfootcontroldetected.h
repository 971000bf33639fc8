#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace WFCI {

// A wireless foot control not yet paired has made itself known.
class CMsgWFCNewFootControlDetected : public MSGI::CTypedMessage<CMsgWFCNewFootControlDetected> {
public:
    ZEL_MESSAGE(CMsgWFCNewFootControlDetected)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;

    static auto attributes() { return std::make_tuple(MSGI::attribute("ID", &CMsgWFCNewFootControlDetected::mID)); }

    std::string mID;
};

} // namespace WFCI
