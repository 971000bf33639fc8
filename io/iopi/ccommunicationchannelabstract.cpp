/*
 * Keeps the state of a communication channel and leaves the transport to a derived class. The
 * public calls check the state and pass on to doOpen, doClose, doReceive and doSend; the derived
 * class answers through the notify methods, which update the state and then call the one
 * registered callback. A callback has to be registered before enable can open anything, and
 * transfers also need notifyConnected first. One receive and one send may be pending at a time.
 * Callbacks run with the mutex held; as it is recursive, they may call the channel again from the
 * same thread.
 */
#include "io/iopi/ccommunicationchannelabstract.h"

#include "frame/ossi/ossiassert.h"

namespace IOPI {

namespace {
    constexpr const char* kSource = "iopi/ccommunicationchannelabstract";
} // namespace

using Lock = std::lock_guard<std::recursive_mutex>;

bool CCommunicationChannelAbstract::enable()
{
    Lock lock(mMutex);
    if (mCallback != nullptr && !mOpen)
        mOpen = doOpen();
    return mOpen;
}

bool CCommunicationChannelAbstract::disable()
{
    Lock lock(mMutex);
    // mOpen is cleared before doClose, so a disable nested inside the close finds the channel
    // closed and does nothing. The result tells whether this call closed it.
    const bool wasOpen = mOpen;
    if (wasOpen) {
        mOpen = false;
        doClose();
    }
    return wasOpen;
}

bool CCommunicationChannelAbstract::receive(std::uint8_t* buffer, std::uint32_t length)
{
    Lock lock(mMutex);
    if (length != 0 && buffer == nullptr) {
        OSSI::assertFailed(kSource, 134);
        return false;
    }
    if (!mOpen || !mConnected || mReceivePending)
        return false;
    // Set before doReceive, because notifyReceived refuses a completion that has no pending
    // receive, even one reported from within that call.
    mReceivePending = true;
    if (length != 0) {
        doReceive(buffer, length);
    } else {
        // An empty receive completes at once without reaching doReceive. The flag is cleared
        // before the callback, which may therefore start the next receive.
        mReceivePending = false;
        if (mCallback != nullptr)
            mCallback->onReceived(0);
    }
    return true;
}

bool CCommunicationChannelAbstract::send(const std::uint8_t* data, std::uint32_t length)
{
    Lock lock(mMutex);
    if (length != 0 && data == nullptr) {
        OSSI::assertFailed(kSource, 181);
        return false;
    }
    // True means that the send was accepted; its end is reported through onSent.
    if (!mOpen || !mConnected || mSendPending)
        return false;
    mSendPending = true;
    if (length != 0) {
        doSend(data, length);
    } else {
        mSendPending = false;
        if (mCallback != nullptr)
            mCallback->onSent(0);
    }
    return true;
}

bool CCommunicationChannelAbstract::registerCallback(ICommunicationChannelCB* callback)
{
    Lock lock(mMutex);
    if (callback == nullptr) {
        OSSI::assertFailed(kSource, 164);
        return false;
    }
    // A second registration is refused, even of the same callback, until the first is
    // unregistered.
    if (mCallback != nullptr)
        return false;
    mCallback = callback;
    return true;
}

bool CCommunicationChannelAbstract::unregisterCallback(ICommunicationChannelCB* callback)
{
    Lock lock(mMutex);
    if (callback == nullptr) {
        OSSI::assertFailed(kSource, 229);
        return false;
    }
    if (mCallback != callback)
        return false;
    mCallback = nullptr;
    return true;
}

bool CCommunicationChannelAbstract::configure(std::int32_t setting1, std::int32_t setting2)
{
    Lock lock(mMutex);
    // Settings reach doConfigure only while the channel is closed; the result is true in either
    // case.
    if (!mOpen)
        doConfigure(setting1, setting2);
    return true;
}

bool CCommunicationChannelAbstract::doConfigure(std::int32_t, std::int32_t) { return false; }

bool CCommunicationChannelAbstract::isOpen() const
{
    Lock lock(mMutex);
    return mOpen;
}

bool CCommunicationChannelAbstract::isConnected() const
{
    Lock lock(mMutex);
    return mConnected;
}

void CCommunicationChannelAbstract::notifyConnected()
{
    Lock lock(mMutex);
    if (mCallback == nullptr) {
        OSSI::assertFailed(kSource, 64);
        return;
    }
    mConnected = true;
    mCallback->onConnected();
}

void CCommunicationChannelAbstract::notifyDisconnected()
{
    Lock lock(mMutex);
    if (mCallback == nullptr) {
        OSSI::assertFailed(kSource, 76);
        return;
    }
    // A derived close reports disconnected too: one report per drop.
    if (mDisconnecting)
        return;
    mDisconnecting = true;
    mConnected = false;
    // Pending transfers are dropped here without onReceived or onSent; onDisconnected is the only
    // report the callback gets for them.
    mReceivePending = false;
    mSendPending = false;
    disable();
    // The guard is lifted before the callback, which may open the channel again and must then be
    // able to see the next drop.
    mDisconnecting = false;
    mCallback->onDisconnected();
}

void CCommunicationChannelAbstract::notifyReceived(std::uint32_t count)
{
    Lock lock(mMutex);
    if (mCallback == nullptr) {
        OSSI::assertFailed(kSource, 88);
        return;
    }
    // A completion that arrives after notifyDisconnected has dropped its receive ends here too and
    // does not reach the callback.
    if (!mReceivePending) {
        OSSI::assertFailed(kSource, 89);
        return;
    }
    mReceivePending = false;
    mCallback->onReceived(count);
}

void CCommunicationChannelAbstract::notifySent(std::uint32_t count)
{
    Lock lock(mMutex);
    if (mCallback == nullptr) {
        OSSI::assertFailed(kSource, 98);
        return;
    }
    if (!mSendPending) {
        OSSI::assertFailed(kSource, 99);
        return;
    }
    // Cleared before onSent, so the callback can start the next send directly.
    mSendPending = false;
    mCallback->onSent(count);
}

} // namespace IOPI
