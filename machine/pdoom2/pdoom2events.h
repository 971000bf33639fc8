#pragma once

#include "frame/mmu/ctypedevent.h"
#include "frame/symi/cconfirmationtoken.h"

namespace PDOI {
class IPowerDownCB;
}

namespace PDOOM2 {

// The events of the power-down observer's chart.

// Holds the step's token for its whole life.
struct evPDODeInit : MMU::CTypedEvent<evPDODeInit, 15201, 8> {
    ZEL_EVENT(evPDODeInit)
    explicit evPDODeInit(SYMI::CConfirmationTokenPtr aToken)
        : token(std::move(aToken))
    {
    }
    SYMI::CConfirmationTokenPtr token;
};

// The observer's own object, sent from the interrupt: never allocated there.
struct evPDOPowerDown : MMU::CTypedEvent<evPDOPowerDown, 15202, 0> {
    ZEL_EVENT(evPDOPowerDown)
};

struct evPDORegister : MMU::CTypedEvent<evPDORegister, 15203, 8> {
    ZEL_EVENT(evPDORegister)
    explicit evPDORegister(PDOI::IPowerDownCB* aCallback)
        : callback(aCallback)
    {
    }
    PDOI::IPowerDownCB* callback;
};

struct evPDOUnregister : MMU::CTypedEvent<evPDOUnregister, 15204, 8> {
    ZEL_EVENT(evPDOUnregister)
    explicit evPDOUnregister(PDOI::IPowerDownCB* aCallback)
        : callback(aCallback)
    {
    }
    PDOI::IPowerDownCB* callback;
};

struct evPDOStart : MMU::CTypedEvent<evPDOStart, 15205, 8> {
    ZEL_EVENT(evPDOStart)
};

} // namespace PDOOM2
