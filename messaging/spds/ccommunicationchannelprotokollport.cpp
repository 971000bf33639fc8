#include "messaging/spds/ccommunicationchannelprotokollport.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

void CCommunicationChannelProtokollPort::setPort(SPDI::IProtokollPort* port)
{
    Lock lock(getChannelMutex());
    port_ = port;
}

bool CCommunicationChannelProtokollPort::doOpen()
{
    if (port_ == nullptr) {
        ZEL_ASSERT(false);
        return false;
    }
    // Connected from the start, whatever the state of the outer link.
    notifyConnected();
    return true;
}

void CCommunicationChannelProtokollPort::doClose()
{
    requestBuffer_ = nullptr;
    requestLength_ = 0;
    requestFilled_ = 0;
    // Sends still out belong to the closed session: their confirmations
    // must not be taken for those of later sends.
    for (SUnconfirmed& entry : unconfirmed_)
        entry.stale = true;
    notifyDisconnected();
}

void CCommunicationChannelProtokollPort::doReceive(std::uint8_t* buffer, std::uint32_t length)
{
    if (buffer == nullptr || length == 0 || requestBuffer_ != nullptr) {
        ZEL_ASSERT(false);
        return;
    }
    requestBuffer_ = buffer;
    requestLength_ = length;
    requestFilled_ = 0;
    satisfy();
}

void CCommunicationChannelProtokollPort::satisfy()
{
    while (requestBuffer_ != nullptr) {
        if (!hasCurrent_) {
            if (port_ == nullptr)
                return;
            current_ = port_->getNextReceived();
            hasCurrent_ = !current_.isEmpty();
            if (!hasCurrent_)
                return;
        }
        BTI::ITypedReader& reader = *current_;
        const std::uint32_t got
            = reader.readBytes(requestBuffer_ + requestFilled_, requestLength_ - requestFilled_);
        requestFilled_ += got;
        if (reader.isAtEnd() || !reader.isGood() || got == 0) {
            current_ = SPDI::CTypedReaderPtr(nullptr);
            hasCurrent_ = false;
        }
        if (requestFilled_ == requestLength_) {
            const std::uint32_t count = requestLength_;
            requestBuffer_ = nullptr;
            requestLength_ = 0;
            requestFilled_ = 0;
            notifyReceived(count);
        }
    }
}

void CCommunicationChannelProtokollPort::doSend(const std::uint8_t* data, std::uint32_t length)
{
    if (port_ == nullptr || length == 0) {
        ZEL_ASSERT(false);
        return;
    }
    SPDI::CTypedWriterPtr writer = port_->createWriter();
    const std::uint32_t taken = writer->writeBlock(data, length);
    ZEL_ASSERT(taken == length);
    unconfirmed_.push_back({length, false});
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
    if (unconfirmed_.empty())
        return;
    const SUnconfirmed entry = unconfirmed_.front();
    unconfirmed_.pop_front();
    if (!entry.stale)
        notifySent(entry.count);
}

void CCommunicationChannelProtokollPort::onConnectionFailed()
{
    // The outer link dropped the datagram: the frame inside it is never
    // confirmed, and the inner link's own timeout deals with that.
    Lock lock(getChannelMutex());
    if (!unconfirmed_.empty())
        unconfirmed_.pop_front();
}

} // namespace SPDS
