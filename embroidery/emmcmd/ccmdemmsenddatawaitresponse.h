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
        // Entries of the derived class, which describes them.
        return std::make_tuple(CMDI::attribute<Derived, std::string>("DataToSend", &Derived::mDataToSend),
            CMDI::attribute<Derived, std::string>("Response", &Derived::mResponse),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }

    std::int32_t mTimeoutMs = 1;
    std::string mDataToSend;
    std::string mResponse;

protected:
    CCmdEMMSendDataWaitResponse() = default;
};

} // namespace EMMCmd
