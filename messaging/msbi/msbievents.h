#pragma once

#include "frame/mmu/ctypedevent.h"
#include "messaging/msbi/imsg.h"

namespace MSBI {

// Carries a bus message to a bus client's own thread. The event holds one
// reference of the message from its making to its end, whether it was
// handled or refused.
class evDispatchMsg : public MMU::CTypedEvent<evDispatchMsg, 10001, 0> {
public:
    ZEL_EVENT(evDispatchMsg)

    explicit evDispatchMsg(IMsg& message)
        : mMessage(&message)
    {
        mMessage->addRef();
    }
    ~evDispatchMsg() override { mMessage->release(); }
    evDispatchMsg(const evDispatchMsg&) = delete;
    evDispatchMsg& operator=(const evDispatchMsg&) = delete;

    IMsg& getMessage() const { return *mMessage; }

private:
    IMsg* mMessage;
};

} // namespace MSBI
