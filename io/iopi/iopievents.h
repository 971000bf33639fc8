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

// The package's further pooled events; no chart of the package posts them.
class evIOPIBufferReleased : public MMU::CTypedEvent<evIOPIBufferReleased, 7402, 8> {
public:
    ZEL_EVENT(evIOPIBufferReleased)
};

class evIOPIConnected : public MMU::CTypedEvent<evIOPIConnected, 7403, 8> {
public:
    ZEL_EVENT(evIOPIConnected)
};

class evIOPIDisconnected : public MMU::CTypedEvent<evIOPIDisconnected, 7404, 8> {
public:
    ZEL_EVENT(evIOPIDisconnected)
};

class evIOPIEnabled : public MMU::CTypedEvent<evIOPIEnabled, 7405, 8> {
public:
    ZEL_EVENT(evIOPIEnabled)
};

class evIOPINewOrder : public MMU::CTypedEvent<evIOPINewOrder, 7406, 8> {
public:
    ZEL_EVENT(evIOPINewOrder)
};

class evIOPIOrderSent : public MMU::CTypedEvent<evIOPIOrderSent, 7407, 8> {
public:
    ZEL_EVENT(evIOPIOrderSent)
};

class evIOPIReceived : public MMU::CTypedEvent<evIOPIReceived, 7412, 8> {
public:
    ZEL_EVENT(evIOPIReceived)
};

class evIOPIStreamError : public MMU::CTypedEvent<evIOPIStreamError, 7413, 8> {
public:
    ZEL_EVENT(evIOPIStreamError)
};

class evIOPIStreamReceive : public MMU::CTypedEvent<evIOPIStreamReceive, 7414, 8> {
public:
    ZEL_EVENT(evIOPIStreamReceive)
};

class evIOPIStreamReceived : public MMU::CTypedEvent<evIOPIStreamReceived, 7415, 8> {
public:
    ZEL_EVENT(evIOPIStreamReceived)
};

class evIOPIStreamSend : public MMU::CTypedEvent<evIOPIStreamSend, 7416, 8> {
public:
    ZEL_EVENT(evIOPIStreamSend)
};

class evIOPIStreamSent : public MMU::CTypedEvent<evIOPIStreamSent, 7417, 8> {
public:
    ZEL_EVENT(evIOPIStreamSent)
};

class evIOPITest123 : public MMU::CTypedEvent<evIOPITest123, 7418, 8> {
public:
    ZEL_EVENT(evIOPITest123)
};

} // namespace IOPI
