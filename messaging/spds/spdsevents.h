#pragma once

#include "oxf/OMEvent.h"

#include <cstdint>

namespace SPDS {

class CSpdDatagramm;

// A datagram handed to a link's sender. The event owns the record until the
// sender takes it; a record never taken (event refused or purged) is freed
// with the event.
class evSPDSend : public OMEvent {
public:
    static constexpr OMEventId kId = 801;
    explicit evSPDSend(CSpdDatagramm* datagramm);
    ~evSPDSend() override;
    CSpdDatagramm* take();

private:
    CSpdDatagramm* datagramm_;
};

class evSPDCommunicationChannelConnected : public OMEvent {
public:
    static constexpr OMEventId kId = 802;
    evSPDCommunicationChannelConnected() : OMEvent(kId) {}
};

class evSPDCommunicationChannelDisconnected : public OMEvent {
public:
    static constexpr OMEventId kId = 803;
    evSPDCommunicationChannelDisconnected() : OMEvent(kId) {}
};

class evSPDCommunicationChannelReceived : public OMEvent {
public:
    static constexpr OMEventId kId = 804;
    explicit evSPDCommunicationChannelReceived(std::uint32_t count) : OMEvent(kId), count_(count) {}
    std::uint32_t getCount() const { return count_; }

private:
    std::uint32_t count_;
};

class evSPDCommunicationChannelSent : public OMEvent {
public:
    static constexpr OMEventId kId = 805;
    explicit evSPDCommunicationChannelSent(std::uint32_t count) : OMEvent(kId), count_(count) {}
    std::uint32_t getCount() const { return count_; }

private:
    std::uint32_t count_;
};

class evSPDCommunicationChannelTransmissionError : public OMEvent {
public:
    static constexpr OMEventId kId = 806;
    evSPDCommunicationChannelTransmissionError() : OMEvent(kId) {}
};

// What a link's context hands on to its receiver and sender, synchronously
// on the link's thread.
class onCommunicationChannelConnected_Event : public OMEvent {
public:
    static constexpr OMEventId kId = 31000;
    onCommunicationChannelConnected_Event() : OMEvent(kId) {}
};

class onCommunicationChannelDisconnected_Event : public OMEvent {
public:
    static constexpr OMEventId kId = 31001;
    onCommunicationChannelDisconnected_Event() : OMEvent(kId) {}
};

// Received (to the receiver) and sent (to the sender) share their id.
class onCommunicationChannelTransfer_Event : public OMEvent {
public:
    static constexpr OMEventId kId = 31002;
    explicit onCommunicationChannelTransfer_Event(std::uint32_t count) : OMEvent(kId), count_(count) {}
    std::uint32_t getCount() const { return count_; }

private:
    std::uint32_t count_;
};

using onCommunicationChannelConnected_CSpdCommunicationChannelReceiver_Event = onCommunicationChannelConnected_Event;
using onCommunicationChannelConnected_CSpdCommunicationChannelSender_Event = onCommunicationChannelConnected_Event;
using onCommunicationChannelDisconnected_CSpdCommunicationChannelReceiver_Event = onCommunicationChannelDisconnected_Event;
using onCommunicationChannelDisconnected_CSpdCommunicationChannelSender_Event = onCommunicationChannelDisconnected_Event;
using onCommunicationChannelReceived_CSpdCommunicationChannelReceiver_Event = onCommunicationChannelTransfer_Event;
using onCommunicationChannelSent_CSpdCommunicationChannelSender_Event = onCommunicationChannelTransfer_Event;

} // namespace SPDS
