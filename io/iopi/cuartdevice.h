#pragma once

#include "io/iopi/iuartdevice.h"
#include "messaging/cmdi/icmdcontext.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI {

// The UART binding a command session keeps (as one of its contexts, found
// by type): claims one named UART point, runs one read and one write at a
// time on the session's thread and traces every byte that passes.
class CUartDevice : public OMReactive, public IUartDeviceCB, public CMDI::ICmdContext {
public:
    class CUartDeviceReadCB {
    public:
        virtual ~CUartDeviceReadCB() = default;
        virtual void onRead() = 0;
    };
    class CUartDeviceWriteCB {
    public:
        virtual ~CUartDeviceWriteCB() = default;
        virtual void onWritten() = 0;
    };

    CUartDevice(const std::string& pointName, OMThread* thread);
    ~CUartDevice() override;

    void open();
    void close();
    void reset();
    bool isOpen() const { return open_; }
    // The point's answer: a count, or -1 when the bytes come later.
    std::int32_t read(std::uint8_t* buffer, std::int32_t length, CUartDeviceReadCB* callback);
    std::int32_t write(const std::uint8_t* data, std::int32_t length, CUartDeviceWriteCB* callback);
    void abortRead();
    void abortWrite();

    const std::string& getName() const { return name_; }
    bool hasPoint() const { return point_ != nullptr; }

    // The point's completions, on its thread: posted to the binding.
    void onError(std::int32_t code) override;
    void onDataReceived() override;
    void onDataSent() override;

private:
    struct Chart;

    void acquire();
    void handleDataSent();
    void handleDataReceived();
    void traceBytes(const char* what, const std::uint8_t* bytes, std::int32_t length);

    std::string name_;
    IUartDevice* point_ = nullptr;
    IStreamReader* reader_ = nullptr;
    IStreamWriter* writer_ = nullptr;
    CUartDeviceReadCB* readCB_ = nullptr;
    std::uint8_t* readBuffer_ = nullptr;
    std::int32_t readLength_ = 0;
    bool readPending_ = false;
    CUartDeviceWriteCB* writeCB_ = nullptr;
    const std::uint8_t* writeData_ = nullptr;
    std::int32_t writeLength_ = 0;
    bool writePending_ = false;
    bool open_ = false;

    OMChartPtr<Chart> mChart;
};

} // namespace IOPI
