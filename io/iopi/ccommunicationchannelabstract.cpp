#include "io/iopi/ccommunicationchannelabstract.h"

#include "frame/ossi/ossiassert.h"

namespace IOPI {

using Lock = std::lock_guard<std::recursive_mutex>;

bool CCommunicationChannelAbstract::enable()
{
    Lock lock(mutex_);
    if (callback_ != nullptr && !open_)
        open_ = doOpen();
    return open_;
}

bool CCommunicationChannelAbstract::disable()
{
    Lock lock(mutex_);
    const bool wasOpen = open_;
    if (wasOpen) {
        open_ = false;
        doClose();
    }
    return wasOpen;
}

bool CCommunicationChannelAbstract::receive(std::uint8_t* buffer, std::uint32_t length)
{
    Lock lock(mutex_);
    if (length != 0 && buffer == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    if (!open_ || !connected_ || receivePending_)
        return false;
    receivePending_ = true;
    if (length != 0) {
        doReceive(buffer, length);
    } else {
        receivePending_ = false;
        if (callback_ != nullptr)
            callback_->onReceived(0);
    }
    return true;
}

bool CCommunicationChannelAbstract::send(const std::uint8_t* data, std::uint32_t length)
{
    Lock lock(mutex_);
    if (length != 0 && data == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    if (!open_ || !connected_ || sendPending_)
        return false;
    sendPending_ = true;
    if (length != 0) {
        doSend(data, length);
    } else {
        sendPending_ = false;
        if (callback_ != nullptr)
            callback_->onSent(0);
    }
    return true;
}

bool CCommunicationChannelAbstract::registerCallback(ICommunicationChannelCB* callback)
{
    Lock lock(mutex_);
    if (callback == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    if (callback_ != nullptr)
        return false;
    callback_ = callback;
    return true;
}

bool CCommunicationChannelAbstract::unregisterCallback(ICommunicationChannelCB* callback)
{
    Lock lock(mutex_);
    if (callback == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    if (callback_ != callback)
        return false;
    callback_ = nullptr;
    return true;
}

bool CCommunicationChannelAbstract::configure(std::int32_t setting1, std::int32_t setting2)
{
    Lock lock(mutex_);
    if (!open_)
        doConfigure(setting1, setting2);
    return true;
}

bool CCommunicationChannelAbstract::doConfigure(std::int32_t, std::int32_t)
{
    return false;
}

bool CCommunicationChannelAbstract::isOpen() const
{
    Lock lock(mutex_);
    return open_;
}

bool CCommunicationChannelAbstract::isConnected() const
{
    Lock lock(mutex_);
    return connected_;
}

void CCommunicationChannelAbstract::notifyConnected()
{
    Lock lock(mutex_);
    if (callback_ == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    connected_ = true;
    callback_->onConnected();
}

void CCommunicationChannelAbstract::notifyDisconnected()
{
    Lock lock(mutex_);
    if (callback_ == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    // A derived close reports disconnected too: one report per drop.
    if (disconnecting_)
        return;
    disconnecting_ = true;
    connected_ = false;
    receivePending_ = false;
    sendPending_ = false;
    disable();
    disconnecting_ = false;
    callback_->onDisconnected();
}

void CCommunicationChannelAbstract::notifyReceived(std::uint32_t count)
{
    Lock lock(mutex_);
    if (callback_ == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    if (!receivePending_) {
        ZEL_ASSERT(false);
        return;
    }
    receivePending_ = false;
    callback_->onReceived(count);
}

void CCommunicationChannelAbstract::notifySent(std::uint32_t count)
{
    Lock lock(mutex_);
    if (callback_ == nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    if (!sendPending_) {
        ZEL_ASSERT(false);
        return;
    }
    sendPending_ = false;
    callback_->onSent(count);
}

} // namespace IOPI
