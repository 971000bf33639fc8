#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

// What a byte channel tells its one user. No virtual destructor.
class ICommunicationChannelCB {
public:
    virtual void onConnected() = 0;
    virtual void onDisconnected() = 0;
    virtual void onReceived(std::uint32_t count) = 0;
    virtual void onSent(std::uint32_t count) = 0;
    virtual void onTransmissionError() = 0;

protected:
    ~ICommunicationChannelCB() = default;
};

// A byte channel to a PC. enable opens it, disable closes it; receive and
// send start one transfer of exactly length bytes whose end comes through
// the callback.
class ICommunicationChannel : public IIOPoint {
public:
    virtual bool receive(std::uint8_t* buffer, std::uint32_t length) = 0;
    virtual bool registerCallback(ICommunicationChannelCB* callback) = 0;
    virtual bool send(const std::uint8_t* data, std::uint32_t length) = 0;
    virtual bool configure(std::int32_t setting1, std::int32_t setting2) = 0;
    virtual bool unregisterCallback(ICommunicationChannelCB* callback) = 0;
    virtual bool isAvailable() = 0;

    // Whether the channel is open afterwards.
    bool open() { return enable(); }
    // Whether it was open.
    bool close() { return disable(); }
};

} // namespace IOPI
