#pragma once

#include "io/iopi/iuartdevice.h"
#include "links/vcpi/cmsgvcpappconnected.h"
#include "links/vcpi/cmsgvcppackage.h"
#include "oxf/OMReactive.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class OMThread;

namespace VCP {

// The serial link to the accessory on one UART point: cuts the byte stream
// into packages and publishes them, writes the packages addressed to the
// peer, and pings the peer to tell connects and disconnects ("zm").
class CVCPUART : public OMReactive,
                 public IOPI::IUartDeviceCB,
                 public VCPI::CMsgVCPPackage::CMsgVCPPackageSender,
                 public VCPI::CMsgVCPPackage::CMsgVCPPackageReceiver,
                 public VCPI::CMsgVCPAppConnected::CMsgVCPAppConnectedSender {
public:
    static constexpr std::size_t kBufferSize = 20000;
    static constexpr unsigned kWaitMs = 777;
    static constexpr unsigned kAnswerWindowMs = 200;
    static constexpr unsigned kPingMs = 1000;
    static constexpr unsigned kIdleMs = 3500;
    static constexpr unsigned kPackageMs = 2000;
    static constexpr const char* kAppName = "zm";

    enum EReadState { eStartByte = 1, eSmallHeader = 2, eExtendedHeader = 3, ePayload = 4 };

    CVCPUART(const std::string& uartName, OMThread* thread);
    ~CVCPUART() override;

    // Finds the device (or restarts a known one's stream); whether one is
    // known.
    bool resolveUart();
    // Post their event only on a real change.
    void start();
    void stop();
    bool isStarted() const { return mStarted; }

    // The device's completions, from any thread: each posts one event.
    void onError(std::int32_t code) override;
    void onDataReceived() override;
    void onDataSent() override;

    // Queues the packages addressed to the peer.
    void onMessage(const VCPI::CMsgVCPPackage& message) override;

    const char* getStateName() const;
    std::size_t getPendingCount() const { return mPending.size(); }

private:
    struct Chart;

    void post(OMEvent* ev);
    void open();
    void close();
    void restartStream();
    void readNext(EReadState state);
    void assemble();
    void sendNext();
    void completeWrite();
    bool sendPing(bool reset);
    void announce(bool connected);
    void traceMissingPoint();

    std::string mUartName;
    IOPI::IUartDevice* mDevice = nullptr;
    IOPI::IStreamReader* mReader = nullptr;
    IOPI::IStreamWriter* mWriter = nullptr;
    std::array<std::uint8_t, 8> mHeader {};
    std::vector<std::uint8_t> mPayload;
    std::vector<std::uint8_t> mTransmit;
    EReadState mReadState = eStartByte;
    std::deque<VCPI::CVCPPackagePtr> mPending;
    bool mStarted = false;

    OMChartPtr<Chart> mChart;
};

} // namespace VCP
