#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace EMMCmd {

// Sends DataToSend to the module and succeeds when its answer, as many
// bytes as Response holds, equals Response; it fails when TimeoutMs passes
// first. The generation that talks to the module derives its class,
// registered under "CCmdEMMSendDataWaitResponse".
template <class Derived> class CCmdEMMSendDataWaitResponse : public CMDI::CTypedCmd<Derived> {
public:
    static constexpr const char* kClassName = "CCmdEMMSendDataWaitResponse";

    static auto attributes()
    {
        using C = CCmdEMMSendDataWaitResponse;
        return std::make_tuple(CMDI::attribute("DataToSend", &C::mDataToSend),
            CMDI::attribute("Response", &C::mResponse), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    std::int32_t mTimeoutMs = 1;
    std::string mDataToSend;
    std::string mResponse;

protected:
    CCmdEMMSendDataWaitResponse() = default;
};

} // namespace EMMCmd
