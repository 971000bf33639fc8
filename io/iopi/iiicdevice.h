#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

class IStreamerClientCB {
public:
    virtual void onStreamError(std::int32_t code) = 0;
    virtual void onReadDone() = 0;
    virtual void onWriteDone() = 0;

protected:
    ~IStreamerClientCB() = default;
};

class IIicDevice : public IIOPoint {
public:
    virtual std::int32_t getSize() = 0;
    virtual void transfer(std::uint8_t* buffer, std::int32_t ignored, IStreamerClientCB* callback)
    {
        (void)buffer;
        (void)ignored;
        (void)callback;
    }
    virtual void read(std::uint32_t address, std::uint8_t* buffer, std::int32_t length, IStreamerClientCB* callback)
        = 0;
    virtual void reserved1() {}
    virtual void reserved2(std::uint32_t a, std::uint8_t* b, std::int32_t c)
    {
        (void)a;
        (void)b;
        (void)c;
    }
    virtual void write(
        std::uint32_t address, const std::uint8_t* data, std::int32_t length, IStreamerClientCB* callback)
        = 0;
    virtual void reserved3(std::uint32_t a, const std::uint8_t* b, std::int32_t c, IStreamerClientCB* d)
    {
        (void)a;
        (void)b;
        (void)c;
        (void)d;
    }
};

} // namespace IOPI
