#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

// Line settings of a UART point.
struct SUartSettings {
    std::int32_t baudRate = 9600;
    std::int32_t dataBits = 8;
    std::int32_t parity = 0;
    std::int32_t stopBits = 0;
    std::int32_t flowControl = 0;
    void setBaudRate(std::int32_t rate) { baudRate = rate; }
};

// 9600 baud, 8 data bits, everything else 0.
void initUartSettings(SUartSettings& settings);

// No virtual destructor: the callback faces are never deleted through them.
class IUartDeviceCB {
public:
    virtual void onError(std::int32_t code) = 0;
    virtual void onDataReceived() = 0;
    virtual void onDataSent() = 0;

protected:
    ~IUartDeviceCB() = default;
};

// read answers -1 when the bytes come later (onDataReceived tells when).
class IStreamReader {
public:
    virtual std::int32_t getPosition() = 0;
    virtual bool open() = 0;
    virtual std::int32_t read(std::uint8_t* buffer, std::int32_t length) = 0;
    virtual std::int32_t write(const std::uint8_t* data, std::int32_t length) = 0;

protected:
    ~IStreamReader() = default;
};

class IStreamWriter {
public:
    virtual std::int32_t getPosition() = 0;
    virtual bool open() = 0;
    virtual std::int32_t read(std::uint8_t* buffer, std::int32_t length) = 0;
    virtual std::int32_t write(const std::uint8_t* data, std::int32_t length) = 0;

protected:
    ~IStreamWriter() = default;
};

class IUartDevice : public INumericIOPoint {
public:
    virtual IStreamReader* getReader() = 0;
    virtual IStreamWriter* getWriter() = 0;
    // Claims the device for one user; true when it was free.
    virtual bool lock() { return true; }
    virtual bool setCallback(IUartDeviceCB* callback) = 0;
    virtual bool setProperties(const SUartSettings& settings) = 0;
    virtual bool unlock() { return true; }
};

} // namespace IOPI
