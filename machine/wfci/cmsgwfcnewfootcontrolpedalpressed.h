#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace WFCI {

// The pedal of a wireless foot control not yet paired was pressed: the
// operator's answer to the pairing question.
class CMsgWFCNewFootControlPedalPressed : public MSGI::CTypedMessage<CMsgWFCNewFootControlPedalPressed> {
public:
    ZEL_MESSAGE(CMsgWFCNewFootControlPedalPressed)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;

    static auto attributes() { return std::make_tuple(MSGI::attribute("ID", &CMsgWFCNewFootControlPedalPressed::mID)); }

    std::string mID;
};

} // namespace WFCI
