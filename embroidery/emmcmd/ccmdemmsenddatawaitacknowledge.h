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
        using C = CCmdEMMSendDataWaitAcknowledge;
        return std::make_tuple(
            CMDI::attribute("DataToSend", &C::mDataToSend), CMDI::attribute("TimeoutMs", &C::mTimeoutMs));
    }

    std::int32_t mTimeoutMs = 1;
    std::string mDataToSend;

protected:
    CCmdEMMSendDataWaitAcknowledge() = default;
};

} // namespace EMMCmd
