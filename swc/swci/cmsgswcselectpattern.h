#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SWCI {

// A pattern was selected by its number (a PC tool sends it by class name).
class CMsgSWCSelectPattern : public MSGI::CTypedMessage<CMsgSWCSelectPattern> {
public:
    ZEL_MESSAGE(CMsgSWCSelectPattern)

    static auto attributes() { return std::make_tuple(MSGI::attribute("Nr", &CMsgSWCSelectPattern::mNr)); }

    std::int32_t mNr = 0;
};

} // namespace SWCI
