#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

#include <utility>

namespace PFE {

// Loads the network on the emulator's thread.
class evPFEStartup : public MMU::CTypedEvent<evPFEStartup, 29801, 8> {
public:
    ZEL_EVENT(evPFEStartup)
};

// The first item announcement arrived: the emulator starts ticking. The
// token it may carry is released with the event.
class evPFEDoInitialize : public MMU::CTypedEvent<evPFEDoInitialize, 29802, 8> {
public:
    ZEL_EVENT(evPFEDoInitialize)
    evPFEDoInitialize() = default;
    explicit evPFEDoInitialize(SYMI::CConfirmationTokenPtr token)
        : mToken(std::move(token))
    {
    }

    SYMI::CConfirmationTokenPtr mToken;
};

// Starts and stops a script activation's observation.
class evPFEStartObserving : public MMU::CTypedEvent<evPFEStartObserving, 29803, 8> {
public:
    ZEL_EVENT(evPFEStartObserving)
};

class evPFEStopObserving : public MMU::CTypedEvent<evPFEStopObserving, 29804, 8> {
public:
    ZEL_EVENT(evPFEStopObserving)
};

} // namespace PFE
