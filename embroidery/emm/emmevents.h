#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace EMM {

// The UART device's reports, queued to the link's UART callback.
class evEMMUartError : public MMU::CTypedEvent<evEMMUartError, 20001, 8> {
public:
    ZEL_EVENT(evEMMUartError)
    explicit evEMMUartError(std::int32_t code)
        : mCode(code)
    {
    }
    std::int32_t mCode = 0;
};

class evEMMUartReceive : public MMU::CTypedEvent<evEMMUartReceive, 20002, 8> {
public:
    ZEL_EVENT(evEMMUartReceive)
};

class evEMMUartSent : public MMU::CTypedEvent<evEMMUartSent, 20003, 8> {
public:
    ZEL_EVENT(evEMMUartSent)
};

} // namespace EMM
