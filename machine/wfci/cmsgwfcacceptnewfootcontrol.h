#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>
#include <utility>

namespace WFCI {

// Pairs the wireless foot control of that ID (Accept true) or turns it away.
class CMsgWFCAcceptNewFootControl : public MSGI::CTypedMessage<CMsgWFCAcceptNewFootControl> {
public:
    ZEL_MESSAGE(CMsgWFCAcceptNewFootControl)
    static constexpr std::uint16_t kPoolSize = 8;
    static constexpr bool kPoolOnly = true;

    CMsgWFCAcceptNewFootControl() = default;
    // The sender's order: send(accept, id).
    CMsgWFCAcceptNewFootControl(bool accept, std::string id)
        : mAccept(accept)
        , mID(std::move(id))
    {
    }

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("ID", &CMsgWFCAcceptNewFootControl::mID),
            MSGI::attribute("Accept", &CMsgWFCAcceptNewFootControl::mAccept));
    }

    bool mAccept = false;
    std::string mID;
};

} // namespace WFCI
