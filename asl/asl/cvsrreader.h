#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"

#include <array>
#include <cstdint>
#include <memory>

namespace IOPI {
class IStreamReader;
class IUartDevice;
} // namespace IOPI

namespace ASL {

class CAslConfigurations;
class IVSRReaderCB;
struct evASLOnStreamReceived;
struct evASLStreamErrorOccurred;

// Collects one answer of a known length from the foot within a time-out;
// a time-out or a line error resets the UART before the next read.
class CVSRReader : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr const char* kPointName = "uartVsr";
    static constexpr std::int32_t kDefaultTimeoutMs = 100;
    static constexpr std::int32_t kErrorTypes = 6;

    CVSRReader(OMThread* thread, const CAslConfigurations* configurations);
    ~CVSRReader() override;

    // Finds "uartVsr" and keeps it and its stream reader.
    bool connect();
    // For tests and the manager: the device to use instead.
    void connect(IOPI::IUartDevice* device);
    IOPI::IUartDevice* getDevice() const { return mDevice; }

    void read(std::uint8_t* buffer, std::int32_t length, IVSRReaderCB* callback);
    void read(std::uint8_t* buffer, std::int32_t length, IVSRReaderCB* callback, std::int32_t timeoutMs);
    void resetUartDevice();
    // From the device's context: posts the pre-allocated event of the type
    // (types outside 1 to 5 count as 0).
    virtual void onUartError(std::int32_t type);
    // From the device's context.
    void onDataReceived();
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);

    bool isReading() const;
    bool isTerminationPrepared() const;
    std::uint16_t getStreamErrorCount() const { return mStreamErrors; }

    void onMessage(const MSGI::CMsgTimer& tick) override;

private:
    struct Chart;
    void post(OMEvent* event);
    void startRead(std::uint8_t* buffer, std::int32_t length);
    void received();
    void timedOut();
    void resetDevice();
    void streamError(std::int32_t type);

    IOPI::IUartDevice* mDevice = nullptr;
    IOPI::IStreamReader* mStreamReader = nullptr;
    const CAslConfigurations* mConfigurations;
    IVSRReaderCB* mCallback = nullptr;
    std::int32_t mTimeoutMs = kDefaultTimeoutMs;
    std::uint16_t mStreamErrors = 0;
    std::int32_t mLastPosition = 0;
    std::unique_ptr<evASLOnStreamReceived> mReceived;
    std::array<std::unique_ptr<evASLStreamErrorOccurred>, kErrorTypes> mErrors;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
