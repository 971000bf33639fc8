#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace EMMCmd {

// Sends DataToSend to the module and succeeds on the acknowledge byte; it
// fails when TimeoutMs passes first. The generation that talks to the
// module derives its class, registered under "CCmdEMMSendDataWaitAcknowledge".
template <class Derived> class CCmdEMMSendDataWaitAcknowledge : public CMDI::CTypedCmd<Derived> {
public:
    static constexpr const char* kClassName = "CCmdEMMSendDataWaitAcknowledge";

    static auto attributes()
    {
        // Entries of the derived class, which describes them.
        return std::make_tuple(CMDI::attribute<Derived, std::string>("DataToSend", &Derived::mDataToSend),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }

    std::int32_t mTimeoutMs = 1;
    std::string mDataToSend;

protected:
    CCmdEMMSendDataWaitAcknowledge() = default;
};

} // namespace EMMCmd
