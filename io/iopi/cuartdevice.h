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
    bool isOpen() const { return mOpen; }
    // A request of that direction is under way.
    bool isReadPending() const { return mReadPending; }
    bool isWritePending() const { return mWritePending; }
    // The point's answer: a count, or -1 when the bytes come later.
    std::int32_t read(std::uint8_t* buffer, std::int32_t length, CUartDeviceReadCB* callback);
    std::int32_t write(const std::uint8_t* data, std::int32_t length, CUartDeviceWriteCB* callback);
    void abortRead();
    void abortWrite();

    const std::string& getName() const { return mName; }
    bool hasPoint() const { return mPoint != nullptr; }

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

    std::string mName;
    IUartDevice* mPoint = nullptr;
    IStreamReader* mReader = nullptr;
    IStreamWriter* mWriter = nullptr;
    CUartDeviceReadCB* mReadCB = nullptr;
    std::uint8_t* mReadBuffer = nullptr;
    std::int32_t mReadLength = 0;
    bool mReadPending = false;
    CUartDeviceWriteCB* mWriteCB = nullptr;
    const std::uint8_t* mWriteData = nullptr;
    std::int32_t mWriteLength = 0;
    bool mWritePending = false;
    bool mOpen = false;

    OMChartPtr<Chart> mChart;
};

} // namespace IOPI
