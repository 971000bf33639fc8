#pragma once

#include "frame/mmu/ctypedevent.h"

namespace IOPI {

// Events of the IO-point package, each from a pool of its own.
class evIOPIOnStepperMotorInterrupt : public MMU::CTypedEvent<evIOPIOnStepperMotorInterrupt, 7401, 8> {
public:
    ZEL_EVENT(evIOPIOnStepperMotorInterrupt)
};

class evIOPIUARTReceived : public MMU::CTypedEvent<evIOPIUARTReceived, 7408, 8> {
public:
    ZEL_EVENT(evIOPIUARTReceived)
};

class evIOPIOnInterrupt : public MMU::CTypedEvent<evIOPIOnInterrupt, 7409, 64> {
public:
    ZEL_EVENT(evIOPIOnInterrupt)
};

// What a UART binding posts to itself when its point completes a transfer.
class evIOPIUartDataSent : public MMU::CTypedEvent<evIOPIUartDataSent, 7410, 8> {
public:
    ZEL_EVENT(evIOPIUartDataSent)
};

class evIOPIUartDataReceived : public MMU::CTypedEvent<evIOPIUartDataReceived, 7411, 8> {
public:
    ZEL_EVENT(evIOPIUartDataReceived)
};

} // namespace IOPI
