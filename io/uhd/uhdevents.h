#pragma once

#include "frame/mmu/ctypedevent.h"

namespace UHD {

// Starts a poller; posted by its start.
class evUHDStart : public MMU::CTypedEvent<evUHDStart, 27201, 128> {
public:
    ZEL_EVENT(evUHDStart)
};

// Stops a poller; posted by its stop.
class evUHDStop : public MMU::CTypedEvent<evUHDStop, 27202, 128> {
public:
    ZEL_EVENT(evUHDStop)
};

// Takes a poller out of its working states before it is destroyed.
class evUHDDeinit : public MMU::CTypedEvent<evUHDDeinit, 27203, 128> {
public:
    ZEL_EVENT(evUHDDeinit)
};

// The package's further pooled events; no chart of the package posts them.

class evUHDExecuteCommand : public MMU::CTypedEvent<evUHDExecuteCommand, 27204, 8> {
public:
    ZEL_EVENT(evUHDExecuteCommand)
};

class evUHDOnCommandExecuted : public MMU::CTypedEvent<evUHDOnCommandExecuted, 27205, 8> {
public:
    ZEL_EVENT(evUHDOnCommandExecuted)
};

class evUHDOnCommandFailed : public MMU::CTypedEvent<evUHDOnCommandFailed, 27206, 8> {
public:
    ZEL_EVENT(evUHDOnCommandFailed)
};

class evUHDOnCommandTimedOut : public MMU::CTypedEvent<evUHDOnCommandTimedOut, 27207, 8> {
public:
    ZEL_EVENT(evUHDOnCommandTimedOut)
};

class evUHDOnDataReceived : public MMU::CTypedEvent<evUHDOnDataReceived, 27208, 8> {
public:
    ZEL_EVENT(evUHDOnDataReceived)
};

class evUHDOnDataSent : public MMU::CTypedEvent<evUHDOnDataSent, 27209, 8> {
public:
    ZEL_EVENT(evUHDOnDataSent)
};

class evUHDProcessCommandRequest : public MMU::CTypedEvent<evUHDProcessCommandRequest, 27210, 8> {
public:
    ZEL_EVENT(evUHDProcessCommandRequest)
};

class evUHDReceiveData : public MMU::CTypedEvent<evUHDReceiveData, 27211, 8> {
public:
    ZEL_EVENT(evUHDReceiveData)
};

class evUHDSendData : public MMU::CTypedEvent<evUHDSendData, 27212, 8> {
public:
    ZEL_EVENT(evUHDSendData)
};

class evUHDTrigger : public MMU::CTypedEvent<evUHDTrigger, 27219, 8> {
public:
    ZEL_EVENT(evUHDTrigger)
};

// What a stepper command runner and a composite command post to themselves:
// one pre-made event of each kind per object (MMU::CReusableEvent), never
// pooled and never deleted after dispatch.

class evStepperCmdPrepared : public MMU::CTypedEvent<evStepperCmdPrepared, 27213, 0> {
public:
    ZEL_EVENT(evStepperCmdPrepared)
};

class evStepperCmdTriggered : public MMU::CTypedEvent<evStepperCmdTriggered, 27214, 0> {
public:
    ZEL_EVENT(evStepperCmdTriggered)
};

class evStepperCmdDone : public MMU::CTypedEvent<evStepperCmdDone, 27215, 0> {
public:
    ZEL_EVENT(evStepperCmdDone)
};

class evStepperCmdCheckPendingCmd : public MMU::CTypedEvent<evStepperCmdCheckPendingCmd, 27216, 0> {
public:
    ZEL_EVENT(evStepperCmdCheckPendingCmd)
};

class evStepperCmdAbort : public MMU::CTypedEvent<evStepperCmdAbort, 27217, 0> {
public:
    ZEL_EVENT(evStepperCmdAbort)
};

class evStepperCmdFailed : public MMU::CTypedEvent<evStepperCmdFailed, 27218, 0> {
public:
    ZEL_EVENT(evStepperCmdFailed)
};

} // namespace UHD
