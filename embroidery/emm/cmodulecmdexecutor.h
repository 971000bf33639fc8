#pragma once

#include "embroidery/ebyi/cmsgebyreceivedata.h"
#include "embroidery/ebyi/cmsgebysenddata.h"
#include "frame/mmu/crcptr.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/iuartdevice.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class OMThread;

namespace EMM {

// The only road of bytes to the embroidery module: writes the bytes of each
// CMsgEBYSendData unchanged to the UART point "uartEmbroidery", collects the
// expected number of answer bytes and publishes them as CMsgEBYReceiveData
// with the request's sequence number. One request is in flight at a time; a
// request that comes while an answer is awaited replaces the awaited one.
// Everything runs on the link's thread.
class CModuleCmdExecutor : public OMReactive,
                           public EBYI::CMsgEBYSendData::CMsgEBYSendDataReceiver,
                           public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender {
public:
    static constexpr const char* kPointName = "uartEmbroidery";
    // The longest answer the link collects: more than any module exchange
    // asks for (a bootloader block with its acknowledgement is 257 bytes) and
    // no more than the serial device buffers. A request for more is dropped.
    static constexpr std::int32_t kMaxResponseSize = 4096;

    // Turns the device's reports, which come from the device's own context,
    // into events on the link's thread.
    class CUartCallback : public OMReactive, public IOPI::IUartDeviceCB {
    public:
        CUartCallback(CModuleCmdExecutor& executor, OMThread* thread);
        ~CUartCallback() override;

        void onError(std::int32_t code) override;
        void onDataReceived() override;
        void onDataSent() override;

    private:
        struct Chart;

        void post(OMEvent* ev);

        CModuleCmdExecutor& mExecutor;
        OMChartPtr<Chart> mChart;
    };

    explicit CModuleCmdExecutor(OMThread* thread);
    ~CModuleCmdExecutor() override;
    CModuleCmdExecutor(const CModuleCmdExecutor&) = delete;
    CModuleCmdExecutor& operator=(const CModuleCmdExecutor&) = delete;

    // Starts both charts and opens the device; a second call, a missing
    // device or one that is not ready fails the token.
    void initializeLink(SYMI::CConfirmationTokenPtr token);

    void onMessage(const EBYI::CMsgEBYSendData& request) override;
    // Taken by the chart at once, on the calling thread.
    void toSend(const EBYI::CMsgEBYSendData* request);
    virtual void toReceive();
    virtual void traceUartError(std::int32_t code);

    bool isWaitingForSend() const;
    bool isWaitingForReceive() const;
    CUartCallback& getUartCallback() const { return *mUartCallback; }

private:
    struct Chart;

    void sendData(const EBYI::CMsgEBYSendData* request);
    void readData(std::uint8_t* buffer, std::int32_t length);
    void queueWhileWaiting(const EBYI::CMsgEBYSendData* request);
    bool sendNextPending();
    void publishAnswer();

    std::string mReceiveBuffer;
    std::unique_ptr<CUartCallback> mUartCallback;
    std::string mPointName = kPointName;
    IOPI::IUartDevice* mDevice = nullptr;
    std::uint32_t mPendingCapacity = 0;
    std::deque<MMU::CRcPtr<const EBYI::CMsgEBYSendData>> mPending;
    MMU::CRcPtr<const EBYI::CMsgEBYSendData> mCurrent;

    OMChartPtr<Chart> mChart;
};

} // namespace EMM
