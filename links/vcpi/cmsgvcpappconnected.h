#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <string>

namespace VCPI {

// The link's announcement that an application connected or went away.
class CMsgVCPAppConnected : public MSGI::CTypedMessage<CMsgVCPAppConnected> {
public:
    ZEL_MESSAGE(CMsgVCPAppConnected)
    static constexpr std::uint16_t kPoolSize = 16;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("App", &CMsgVCPAppConnected::mApp),
            MSGI::attribute("Connected", &CMsgVCPAppConnected::mConnected));
    }

    std::string mApp;
    bool mConnected = false;
};

} // namespace VCPI
