#pragma once

#include "oxf/OMEvent.h"

#include <cstddef>
#include <cstdint>

namespace MMU {
class CUntypedMemPool;
}

namespace IOPI {

// Each event class takes its blocks from a pool of its own.
#define IOPI_POOLED_EVENT_MEMBERS(count)                                                      \
    static constexpr std::uint32_t kPoolSize = count;                                         \
    static void* operator new(std::size_t size);                                              \
    static void operator delete(void* block);                                                 \
    static MMU::CUntypedMemPool& getPool();

// Events of the IO-point package.
class evIOPIOnStepperMotorInterrupt : public OMEvent {
public:
    IOPI_POOLED_EVENT_MEMBERS(8)
    static constexpr OMEventId kId = 7401;
    evIOPIOnStepperMotorInterrupt() : OMEvent(kId) {}
};

class evIOPIUARTReceived : public OMEvent {
public:
    IOPI_POOLED_EVENT_MEMBERS(8)
    static constexpr OMEventId kId = 7408;
    evIOPIUARTReceived() : OMEvent(kId) {}
};

class evIOPIOnInterrupt : public OMEvent {
public:
    IOPI_POOLED_EVENT_MEMBERS(64)
    static constexpr OMEventId kId = 7409;
    evIOPIOnInterrupt() : OMEvent(kId) {}
};

// What a UART binding posts to itself when its point completes a transfer.
class evIOPIUartDataSent : public OMEvent {
public:
    IOPI_POOLED_EVENT_MEMBERS(8)
    static constexpr OMEventId kId = 7410;
    evIOPIUartDataSent() : OMEvent(kId) {}
};

class evIOPIUartDataReceived : public OMEvent {
public:
    IOPI_POOLED_EVENT_MEMBERS(8)
    static constexpr OMEventId kId = 7411;
    evIOPIUartDataReceived() : OMEvent(kId) {}
};

} // namespace IOPI
