#pragma once

#include "messaging/msbi/imsghandler.h"

#include <atomic>
#include <bitset>
#include <cstdint>
#include <mutex>

namespace MSBI {

class IMsgBus;

// A bus handler with its subscription set (numbers 0 to 40, all clear at
// construction). A plain handler runs its slots on the bus thread.
class CMsgHandler : public IMsgHandler {
public:
    CMsgHandler() = default;
    // Still subscribed: unsubscribed here, with a Warning line.
    ~CMsgHandler() override;
    CMsgHandler(const CMsgHandler&) = delete;
    CMsgHandler& operator=(const CMsgHandler&) = delete;

    // The message calls this handler's slot for its class.
    void onBusMessage(IMsg& message) override;
    bool isSubscribed(std::int32_t msgId) const override;
    void setSubscribed(std::int32_t msgId, bool on) override;

    // At the bus of the bus manager, which must exist (an assertion
    // otherwise). The accepted numbers are set with setSubscribed.
    void subscribe(std::int32_t priority);
    void unsubscribe();
    bool isSubscribedToBus() const { return mSubscribed.load(); }

protected:
    // The destructor's work, for derived classes that must leave the bus
    // while they are still whole.
    void leaveBusOnDestruction();
    // At a given bus: for the handlers the bus makes itself.
    void subscribeTo(IMsgBus& bus, std::int32_t priority);
    void unsubscribeFrom(IMsgBus& bus);

private:
    mutable std::mutex mMutex;
    std::bitset<41> mSubscriptions;
    std::atomic<bool> mSubscribed { false };
};

} // namespace MSBI
