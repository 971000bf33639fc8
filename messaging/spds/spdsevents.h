#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace SPDS {

class CSpdCommunicationChannelContext;
class CSpdDatagramm;

// The events a link posts take their blocks from paged pools: one goes with
// every datagram and every channel report, and none of them needs the heap
// once the link is warm.

// A datagram handed to a link's sender. The event owns the record until the
// sender takes it; a record never taken (event refused or purged) is freed
// with the event.
class evSPDSend : public MMU::CTypedEvent<evSPDSend, 801, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDSend)
    explicit evSPDSend(CSpdDatagramm* datagramm);
    ~evSPDSend() override;
    CSpdDatagramm* take();

private:
    CSpdDatagramm* mDatagramm;
};

class evSPDCommunicationChannelConnected
    : public MMU::CTypedEvent<evSPDCommunicationChannelConnected, 802, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDCommunicationChannelConnected)
};

class evSPDCommunicationChannelDisconnected
    : public MMU::CTypedEvent<evSPDCommunicationChannelDisconnected, 803, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDCommunicationChannelDisconnected)
};

class evSPDCommunicationChannelReceived
    : public MMU::CTypedEvent<evSPDCommunicationChannelReceived, 804, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDCommunicationChannelReceived)
    explicit evSPDCommunicationChannelReceived(std::uint32_t count)
        : mCount(count)
    {
    }
    std::uint32_t getCount() const { return mCount; }

private:
    std::uint32_t mCount;
};

class evSPDCommunicationChannelSent
    : public MMU::CTypedEvent<evSPDCommunicationChannelSent, 805, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDCommunicationChannelSent)
    explicit evSPDCommunicationChannelSent(std::uint32_t count)
        : mCount(count)
    {
    }
    std::uint32_t getCount() const { return mCount; }

private:
    std::uint32_t mCount;
};

class evSPDCommunicationChannelTransmissionError
    : public MMU::CTypedEvent<evSPDCommunicationChannelTransmissionError, 806, MMU::kPagedEventPool> {
public:
    ZEL_EVENT(evSPDCommunicationChannelTransmissionError)
};

// What a link's context hands on to its receiver and sender, synchronously
// on the link's thread; numbered in the link's own id space.
class onCommunicationChannelConnected_Event
    : public MMU::CTypedEvent<onCommunicationChannelConnected_Event, 31000, 0, CSpdCommunicationChannelContext> {
public:
    ZEL_EVENT(onCommunicationChannelConnected_Event)
};

class onCommunicationChannelDisconnected_Event
    : public MMU::CTypedEvent<onCommunicationChannelDisconnected_Event, 31001, 0, CSpdCommunicationChannelContext> {
public:
    ZEL_EVENT(onCommunicationChannelDisconnected_Event)
};

// Received (to the receiver) and sent (to the sender) share their id.
class onCommunicationChannelTransfer_Event
    : public MMU::CTypedEvent<onCommunicationChannelTransfer_Event, 31002, 0, CSpdCommunicationChannelContext> {
public:
    ZEL_EVENT(onCommunicationChannelTransfer_Event)
    explicit onCommunicationChannelTransfer_Event(std::uint32_t count)
        : mCount(count)
    {
    }
    std::uint32_t getCount() const { return mCount; }

private:
    std::uint32_t mCount;
};

using onCommunicationChannelConnected_CSpdCommunicationChannelReceiver_Event = onCommunicationChannelConnected_Event;
using onCommunicationChannelConnected_CSpdCommunicationChannelSender_Event = onCommunicationChannelConnected_Event;
using onCommunicationChannelDisconnected_CSpdCommunicationChannelReceiver_Event
    = onCommunicationChannelDisconnected_Event;
using onCommunicationChannelDisconnected_CSpdCommunicationChannelSender_Event
    = onCommunicationChannelDisconnected_Event;
using onCommunicationChannelReceived_CSpdCommunicationChannelReceiver_Event = onCommunicationChannelTransfer_Event;
using onCommunicationChannelSent_CSpdCommunicationChannelSender_Event = onCommunicationChannelTransfer_Event;

} // namespace SPDS
