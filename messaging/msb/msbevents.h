#pragma once

#include "frame/mmu/ctypedevent.h"
#include "messaging/msbi/imsg.h"

namespace MSB {

class evInitializeMSB : public MMU::CTypedEvent<evInitializeMSB, 401, 0> {
public:
    ZEL_EVENT(evInitializeMSB)
};

// Holds one reference of the message from the send to the event's end,
// whether the bus handled it or not.
class evSendMsg : public MMU::CTypedEvent<evSendMsg, 402, 0> {
public:
    ZEL_EVENT(evSendMsg)
    explicit evSendMsg(MSBI::IMsg& message)
        : mMessage(&message)
    {
        mMessage->addRef();
    }
    ~evSendMsg() override { mMessage->release(); }
    evSendMsg(const evSendMsg&) = delete;
    evSendMsg& operator=(const evSendMsg&) = delete;

    MSBI::IMsg& getMessage() const { return *mMessage; }

private:
    MSBI::IMsg* mMessage;
};

class evMSBTerminate : public MMU::CTypedEvent<evMSBTerminate, 403, 0> {
public:
    ZEL_EVENT(evMSBTerminate)
};

} // namespace MSB
