#include "messaging/spds/ccommunicationchannelprotokollport.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

void CCommunicationChannelProtokollPort::setPort(SPDI::IProtokollPort* port)
{
    Lock lock(getChannelMutex());
    mPort = port;
}

bool CCommunicationChannelProtokollPort::doOpen()
{
    if (mPort == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    // Connected from the start, whatever the state of the outer link.
    notifyConnected();
    return true;
}

void CCommunicationChannelProtokollPort::doClose()
{
    // What is left of the datagram being read cannot be trusted to start a
    // frame: the inner link starts again at a datagram of its own.
    mCurrent = SPDI::CTypedReaderPtr(nullptr);
    mHasCurrent = false;
    mRequestBuffer = nullptr;
    mRequestLength = 0;
    mRequestFilled = 0;
    // Sends still out belong to the closed session: their confirmations
    // must not be taken for those of later sends.
    for (SUnconfirmed& entry : mUnconfirmed)
        entry.stale = true;
    notifyDisconnected();
}

void CCommunicationChannelProtokollPort::doReceive(std::uint8_t* buffer, std::uint32_t length)
{
    if (buffer == nullptr || length == 0 || mRequestBuffer != nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    mRequestBuffer = buffer;
    mRequestLength = length;
    mRequestFilled = 0;
    satisfy();
}

void CCommunicationChannelProtokollPort::satisfy()
{
    while (mRequestBuffer != nullptr) {
        if (!mHasCurrent) {
            if (mPort == nullptr)
                return;
            mCurrent = mPort->getNextReceived();
            mHasCurrent = !mCurrent.isEmpty();
            if (!mHasCurrent)
                return;
        }
        BTI::ITypedReader& reader = *mCurrent;
        const std::uint32_t got = reader.readBytes(mRequestBuffer + mRequestFilled, mRequestLength - mRequestFilled);
        mRequestFilled += got;
        if (reader.isAtEnd() || !reader.isGood() || got == 0) {
            mCurrent = SPDI::CTypedReaderPtr(nullptr);
            mHasCurrent = false;
        }
        if (mRequestFilled == mRequestLength) {
            const std::uint32_t count = mRequestLength;
            mRequestBuffer = nullptr;
            mRequestLength = 0;
            mRequestFilled = 0;
            notifyReceived(count);
        }
    }
}

void CCommunicationChannelProtokollPort::doSend(const std::uint8_t* data, std::uint32_t length)
{
    if (mPort == nullptr || length == 0) {
        ZEL_ASSERT(false);
        return;
    }
    SPDI::CTypedWriterPtr writer = mPort->createWriter();
    const std::uint32_t taken = writer->writeBlock(data, length);
    ZEL_ASSERT(taken == length);
    mUnconfirmed.push_back({ length, false });
    // Releasing the writer sends the datagram.
}

void CCommunicationChannelProtokollPort::onReceived()
{
    Lock lock(getChannelMutex());
    satisfy();
}

void CCommunicationChannelProtokollPort::onSent()
{
    Lock lock(getChannelMutex());
    // Only this channel sends on its port: a confirmation without a send is
    // a fault of the link.
    if (mUnconfirmed.empty()) {
        ZEL_ASSERT(false);
        return;
    }
    const SUnconfirmed entry = mUnconfirmed.front();
    mUnconfirmed.pop_front();
    if (!entry.stale)
        notifySent(entry.count);
}

void CCommunicationChannelProtokollPort::onLinkDown()
{
    // The peer is gone: what it left in the tunnel (a header without its
    // payload, a stray byte, datagrams not yet read) belongs to it. The next
    // peer starts on an empty tunnel and a fresh inner link.
    Lock lock(getChannelMutex());
    mCurrent = SPDI::CTypedReaderPtr(nullptr);
    mHasCurrent = false;
    if (mPort != nullptr)
        while (!mPort->getNextReceived().isEmpty()) {
        }
    disable();
}

void CCommunicationChannelProtokollPort::onConnectionFailed()
{
    // The outer link dropped the datagram: the frame inside it is never
    // confirmed, and the inner link's own timeout deals with that.
    Lock lock(getChannelMutex());
    if (!mUnconfirmed.empty())
        mUnconfirmed.pop_front();
}

} // namespace SPDS
