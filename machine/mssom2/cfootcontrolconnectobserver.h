#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/uhdi/iinputpollercb.h"
#include "machine/mssom2/cmanualspeedsensor.h"

#include <memory>

namespace UHD {
class CDigitalInputPoller;
}

namespace MSSOM2 {

// Watches the input that tells whether a foot control is plugged in.
class CManualSpeedSensor::CFootControlConnectObserver : public UHDI::IInputPollerCB {
public:
    CFootControlConnectObserver(CManualSpeedSensor& sensor, OMThread* thread);
    ~CFootControlConnectObserver() override;

    void setInput(IOPI::IDigitalInput* input) { mInput = input; }
    void setPollingRate(std::uint32_t ms) { mPollingRateMs = ms; }
    // Makes the poller and reads the input once.
    void start(SYMI::CConfirmationTokenPtr token);
    void startPolling();
    void stopPolling();
    bool isConnected() const { return mConnected; }

    void onInputValue(std::int32_t value) override;

private:
    CManualSpeedSensor& mSensor;
    OMThread* mThread;
    IOPI::IDigitalInput* mInput = nullptr;
    std::uint32_t mPollingRateMs = 200;
    bool mConnected = false;
    std::unique_ptr<UHD::CDigitalInputPoller> mPoller;
};

} // namespace MSSOM2
