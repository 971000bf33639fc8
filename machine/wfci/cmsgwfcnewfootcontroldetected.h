#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace WFCI {

// A wireless foot control not yet paired has made itself known.
class CMsgWFCNewFootControlDetected : public MSGI::CTypedMessage<CMsgWFCNewFootControlDetected> {
public:
    ZEL_MESSAGE(CMsgWFCNewFootControlDetected)

    static auto attributes() { return std::make_tuple(MSGI::attribute("ID", &CMsgWFCNewFootControlDetected::mID)); }

    std::string mID;
};

} // namespace WFCI
