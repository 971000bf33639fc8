#pragma once

#include "messaging/msbi/imsg.h"
#include "oxf/OMEvent.h"

namespace MSBI {

// Carries a bus message to a bus client's own thread. The event holds one
// reference of the message from its making to its end, whether it was
// handled or refused.
class evDispatchMsg : public OMEvent {
public:
    static constexpr OMEventId kId = 10001;

    explicit evDispatchMsg(IMsg& message) : OMEvent(kId), mMessage(&message) { mMessage->addRef(); }
    ~evDispatchMsg() override { mMessage->release(); }
    evDispatchMsg(const evDispatchMsg&) = delete;
    evDispatchMsg& operator=(const evDispatchMsg&) = delete;

    IMsg& getMessage() const { return *mMessage; }

private:
    IMsg* mMessage;
};

} // namespace MSBI
