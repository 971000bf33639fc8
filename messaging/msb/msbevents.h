#pragma once

#include "messaging/msbi/imsg.h"
#include "oxf/OMEvent.h"

namespace MSB {

class evInitializeMSB : public OMEvent {
public:
    static constexpr OMEventId kId = 401;
    evInitializeMSB() : OMEvent(kId) {}
};

// Holds one reference of the message from the send to the event's end,
// whether the bus handled it or not.
class evSendMsg : public OMEvent {
public:
    static constexpr OMEventId kId = 402;
    explicit evSendMsg(MSBI::IMsg& message) : OMEvent(kId), mMessage(&message) { mMessage->addRef(); }
    ~evSendMsg() override { mMessage->release(); }
    evSendMsg(const evSendMsg&) = delete;
    evSendMsg& operator=(const evSendMsg&) = delete;

    MSBI::IMsg& getMessage() const { return *mMessage; }

private:
    MSBI::IMsg* mMessage;
};

class evMSBTerminate : public OMEvent {
public:
    static constexpr OMEventId kId = 403;
    evMSBTerminate() : OMEvent(kId) {}
};

} // namespace MSB
