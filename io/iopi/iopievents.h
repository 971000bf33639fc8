#pragma once

#include "oxf/OMEvent.h"

namespace IOPI {

// Events of the IO-point package.
class evIOPIOnStepperMotorInterrupt : public OMEvent {
public:
    static constexpr OMEventId kId = 7401;
    evIOPIOnStepperMotorInterrupt() : OMEvent(kId) {}
};

class evIOPIUARTReceived : public OMEvent {
public:
    static constexpr OMEventId kId = 7408;
    evIOPIUARTReceived() : OMEvent(kId) {}
};

class evIOPIOnInterrupt : public OMEvent {
public:
    static constexpr OMEventId kId = 7409;
    evIOPIOnInterrupt() : OMEvent(kId) {}
};

// What a UART binding posts to itself when its point completes a transfer.
class evIOPIUartDataSent : public OMEvent {
public:
    static constexpr OMEventId kId = 7410;
    evIOPIUartDataSent() : OMEvent(kId) {}
};

class evIOPIUartDataReceived : public OMEvent {
public:
    static constexpr OMEventId kId = 7411;
    evIOPIUartDataReceived() : OMEvent(kId) {}
};

} // namespace IOPI
