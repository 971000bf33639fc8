/*
 * Turns the frames a link delivers into whole datagrams and hands them to the port's user. Frames
 * enter through appendFrame, collect in mAssembly and move to mReceived with the last fragment;
 * the user is then called back and fetches them with getNextReceived. mMutex guards the assembly,
 * the queue and the pointers to link and sender, and is not held during calls to the user or the
 * link.
 */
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

CProtokollPort::CProtokollPort(std::uint8_t portId, SPDI::IProtokollCB* callback, CSpdSender* sender, CSpdContext* link)
    : mPortId(portId)
    , mCallback(callback)
    , mSender(sender)
    , mLink(link)
{
    ZEL_ASSERT(mCallback != nullptr);
}

CProtokollPort::~CProtokollPort()
{
    CSpdContext* link = nullptr;
    {
        Lock lock(mMutex);
        link = mLink;
    }
    // Null once detachFromLink has run, so a port that outlives its link has nothing to close.
    if (link != nullptr)
        link->closePort(*this);
}

void CProtokollPort::detachFromLink()
{
    Lock lock(mMutex);
    mLink = nullptr;
    mSender = nullptr;
}

SPDI::CTypedReaderPtr CProtokollPort::getNextReceived()
{
    Lock lock(mMutex);
    if (mReceived.empty())
        return SPDI::CTypedReaderPtr(nullptr);
    // The queue gives up its ownership here because the counted pointer takes over the reader's
    // lifetime.
    CSpdReader* reader = mReceived.front().release();
    mReceived.pop_front();
    return SPDI::CTypedReaderPtr(reader);
}

SPDI::CTypedWriterPtr CProtokollPort::createWriter()
{
    Lock lock(mMutex);
    return SPDI::CTypedWriterPtr(new CSpdWriter(mPortId, mSender, mCallback));
}

EFrameTaken CProtokollPort::appendFrame(const std::uint8_t* data, std::uint32_t count, bool last)
{
    const EAppended appended = append(data, count, last);
    // The user hears of the datagram once the lock is let go: a user that
    // takes a lock of its own here and fetches under that lock (the tunnel
    // channel) would otherwise take the two locks in both orders.
    if (appended == EAppended::eQueued || appended == EAppended::eQueuedFull)
        mCallback->onReceived();
    // The link sees only three outcomes: a kept fragment and a datagram queued below the limit
    // both count as eTaken.
    if (appended == EAppended::eTooLarge)
        return EFrameTaken::eTooLarge;
    return appended == EAppended::eQueuedFull ? EFrameTaken::eQueueFull : EFrameTaken::eTaken;
}

CProtokollPort::EAppended CProtokollPort::append(const std::uint8_t* data, std::uint32_t count, bool last)
{
    Lock lock(mMutex);
    // An empty last fragment with nothing before it is no datagram.
    if (!mAssembly && count == 0)
        return EAppended::eKept;
    if (!mAssembly)
        mAssembly = std::make_unique<CSpdReader>();
    const std::size_t size = mAssembly->getSize() + static_cast<std::size_t>(count);
    if (!datagramFitsHeap(size, mAssembly->getCapacity())) {
        // Read before the reset, since the heap message below reports how much had been collected.
        const std::size_t held = mAssembly->getSize();
        // The port does not remember the drop: the next frame that carries bytes starts a new
        // datagram.
        mAssembly.reset();
        if (size > kMaxDatagramSize)
            traceError("Datagram on port " + std::to_string(mPortId) + " exceeds " + std::to_string(kMaxDatagramSize)
                + " bytes, dropped");
        else
            traceError("Datagram on port " + std::to_string(mPortId) + " exceeds " + std::to_string(held)
                + " bytes, more than the heap can give it, dropped");
        return EAppended::eTooLarge;
    }
    mAssembly->append(data, count);
    if (!last)
        return EAppended::eKept;
    // The move leaves mAssembly null, which is how the next frame knows to start a new reader.
    mReceived.push_back(std::move(mAssembly));
    // The datagram that brings the queue up to kMaxQueuedDatagrams is itself queued and already
    // reports full.
    return mReceived.size() >= kMaxQueuedDatagrams ? EAppended::eQueuedFull : EAppended::eQueued;
}

void CProtokollPort::discardAssembly()
{
    // Complete datagrams in mReceived stay available to the user.
    Lock lock(mMutex);
    mAssembly.reset();
}

std::size_t CProtokollPort::getQueuedCount()
{
    Lock lock(mMutex);
    return mReceived.size();
}

} // namespace SPDS
