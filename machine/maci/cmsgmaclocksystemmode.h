#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace MACI {

// Lock true forbids system-mode changes until as many unlocks have come.
class CMsgMACLockSystemMode : public MSGI::CTypedMessage<CMsgMACLockSystemMode> {
public:
    ZEL_MESSAGE(CMsgMACLockSystemMode)
    static constexpr std::uint16_t kPoolSize = 64;

    static auto attributes() { return std::make_tuple(MSGI::attribute("Lock", &CMsgMACLockSystemMode::mLock)); }

    // Locks for its own lifetime: one lock when made, one unlock when
    // destroyed.
    class CLockSystemMode : public CMsgMACLockSystemModeSender {
    public:
        CLockSystemMode() { send(true); }
        ~CLockSystemMode() override { send(false); }
        CLockSystemMode(const CLockSystemMode&) = delete;
        CLockSystemMode& operator=(const CLockSystemMode&) = delete;
    };

    bool mLock = false;
};

} // namespace MACI
