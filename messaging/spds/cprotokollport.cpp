#include "messaging/spds/cprotokollport.h"

#include "frame/ossi/ossiassert.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspdcontext.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdreader.h"
#include "messaging/spds/cspdwriter.h"
#include "messaging/spds/spdstrace.h"

#include <string>

namespace SPDS {

using Lock = std::lock_guard<std::recursive_mutex>;

CProtokollPort::CProtokollPort(std::uint8_t portId, SPDI::IProtokollCB* callback, CSpdSender* sender,
                               CSpdContext* link)
    : portId_(portId)
    , callback_(callback)
    , sender_(sender)
    , link_(link)
{
    ZEL_ASSERT(callback_ != nullptr);
}

CProtokollPort::~CProtokollPort()
{
    CSpdContext* link = nullptr;
    {
        Lock lock(mutex_);
        link = link_;
    }
    if (link != nullptr)
        link->closePort(*this);
}

void CProtokollPort::detachFromLink()
{
    Lock lock(mutex_);
    link_ = nullptr;
    sender_ = nullptr;
}

SPDI::CTypedReaderPtr CProtokollPort::getNextReceived()
{
    Lock lock(mutex_);
    if (received_.empty())
        return SPDI::CTypedReaderPtr(nullptr);
    CSpdReader* reader = received_.front().release();
    received_.pop_front();
    return SPDI::CTypedReaderPtr(reader);
}

SPDI::CTypedWriterPtr CProtokollPort::createWriter()
{
    Lock lock(mutex_);
    return SPDI::CTypedWriterPtr(new CSpdWriter(portId_, sender_, callback_));
}

bool CProtokollPort::appendFrame(const std::uint8_t* data, std::uint32_t count, bool last)
{
    const EAppended appended = append(data, count, last);
    // The user hears of the datagram once the lock is let go: a user that
    // takes a lock of its own here and fetches under that lock (the tunnel
    // channel) would otherwise take the two locks in both orders.
    if (appended == EAppended::eQueued)
        callback_->onReceived();
    return appended != EAppended::eTooLarge;
}

CProtokollPort::EAppended CProtokollPort::append(const std::uint8_t* data, std::uint32_t count, bool last)
{
    Lock lock(mutex_);
    if (!assembly_)
        assembly_ = std::make_unique<CSpdReader>();
    if (assembly_->getSize() + static_cast<std::size_t>(count) > kMaxDatagramSize) {
        assembly_.reset();
        traceError("Datagram on port " + std::to_string(portId_) + " exceeds " + std::to_string(kMaxDatagramSize)
                   + " bytes, dropped");
        return EAppended::eTooLarge;
    }
    assembly_->append(data, count);
    if (!last)
        return EAppended::eKept;
    if (received_.size() >= kMaxQueuedDatagrams) {
        assembly_.reset();
        traceError("Receive queue of port " + std::to_string(portId_) + " is full, datagram dropped");
        return EAppended::eKept;
    }
    received_.push_back(std::move(assembly_));
    return EAppended::eQueued;
}

void CProtokollPort::discardAssembly()
{
    Lock lock(mutex_);
    assembly_.reset();
}

std::size_t CProtokollPort::getQueuedCount()
{
    Lock lock(mutex_);
    return received_.size();
}

} // namespace SPDS
