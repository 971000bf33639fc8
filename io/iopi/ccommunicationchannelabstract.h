#pragma once

#include "io/iopi/icommunicationchannel.h"

#include <mutex>

namespace IOPI {

// Common base of the byte channels to a PC: keeps the open, connected and
// pending states under one re-entrant lock and turns the implementation's
// notifications into calls of the one callback (made with the lock held).
class CCommunicationChannelAbstract : public ICommunicationChannel {
public:
    CCommunicationChannelAbstract() = default;
    ~CCommunicationChannelAbstract() override = default;
    CCommunicationChannelAbstract(const CCommunicationChannelAbstract&) = delete;
    CCommunicationChannelAbstract& operator=(const CCommunicationChannelAbstract&) = delete;

    bool disable() override;
    bool enable() override;
    bool startup() override { return true; }

    bool receive(std::uint8_t* buffer, std::uint32_t length) override;
    bool registerCallback(ICommunicationChannelCB* callback) override;
    bool send(const std::uint8_t* data, std::uint32_t length) override;
    bool configure(std::int32_t setting1, std::int32_t setting2) override;
    bool unregisterCallback(ICommunicationChannelCB* callback) override;
    bool isAvailable() override { return true; }

    bool isOpen() const;
    bool isConnected() const;

protected:
    virtual void doClose() = 0;
    virtual bool doOpen() = 0;
    virtual void doReceive(std::uint8_t* buffer, std::uint32_t length) = 0;
    virtual void doSend(const std::uint8_t* data, std::uint32_t length) = 0;
    virtual bool doConfigure(std::int32_t setting1, std::int32_t setting2);

    void notifyConnected();
    void notifyDisconnected();
    void notifyReceived(std::uint32_t count);
    void notifySent(std::uint32_t count);

    std::recursive_mutex& getChannelMutex() const { return mMutex; }

private:
    bool mConnected = false;
    mutable std::recursive_mutex mMutex;
    bool mOpen = false;
    bool mReceivePending = false;
    bool mSendPending = false;
    bool mDisconnecting = false;
    ICommunicationChannelCB* mCallback = nullptr;
};

} // namespace IOPI
