#pragma once

#include <cstdint>

namespace MSBI {

class IMsg;
class IMsgHandler;

// The numbered message bus.
class IMsgBus {
public:
    virtual ~IMsgBus() = default;
    // Any thread: takes a reference and hands the message to every
    // subscribed handler that accepts it, on the bus thread.
    virtual void send(IMsg* message) = 0;
    // Higher priorities are served first; among equal ones the newest.
    // onSubscribed(false) when the handler is subscribed already.
    virtual void subscribe(IMsgHandler* handler, std::int32_t priority) = 0;
    // onUnsubscribed(false) when the handler was not subscribed.
    virtual void unsubscribe(IMsgHandler* handler) = 0;
};

} // namespace MSBI
