#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace KICI {

// Switches a key's LED on or off. The class keeps the last state of every
// LED reported.
class CMsgKICActivateLED : public MSGI::CTypedMessage<CMsgKICActivateLED> {
public:
    ZEL_MESSAGE(CMsgKICActivateLED)
    static constexpr std::uint16_t kPoolSize = 0;
    // Never a real LED: the checks take it for any.
    static constexpr std::int32_t kAnyLED = -1;

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("LEDID", &CMsgKICActivateLED::mLEDID, false),
            MSGI::attribute("Activate", &CMsgKICActivateLED::mActivate, false));
    }

    // The LED's state first, then the channel's receivers; the channel's
    // lock is held.
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    // Writes the last reported state when the LED has been reported and
    // leaves state alone otherwise; always true.
    static bool getLEDState(std::int32_t ledId, bool& state);
    // Every LED back to never reported. The process never calls it; tests do.
    static void resetLEDStates();

    std::int32_t mLEDID = 0;
    bool mActivate = false;
};

} // namespace KICI
