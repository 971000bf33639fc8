#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "io/uhdi/iinputpollercb.h"
#include "machine/mssom2/cmanualspeedsensor.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <memory>

namespace UHD {
class CAnalogInputPoller;
}

namespace MSSOM2 {

// Polls the speed slider "aiSsuSlider", applies its calibration and
// publishes its position; without the input the slider stands at 100 %.
class CManualSpeedSensor::CStartStopSensorObserver : public UHDI::IInputPollerCB {
public:
    static constexpr const char* kSliderPoint = "aiSsuSlider";
    // Moves up to this size are not reported.
    static constexpr std::uint32_t kDeadBand = 3;

    CStartStopSensorObserver(CManualSpeedSensor& sensor, OMThread* thread);
    ~CStartStopSensorObserver() override;

    void setInput(IOPI::IAnalogInput* input) { mInput = input; }
    IOPI::IAnalogInput* getInput() const { return mInput; }
    void setPollingRate(std::uint32_t ms) { mPollingRateMs = ms; }
    void setCalibration(PARI::CPublicParamSetPacker* calibration) { mCalibration = calibration; }
    void start(SYMI::CConfirmationTokenPtr token);
    void startPolling();
    void stopPolling();

    // The calibrated value of a reading in the slider's range.
    std::uint32_t map(std::int32_t reading) const;

    void onInputValue(std::int32_t value) override;

private:
    std::int32_t correction(std::int32_t id) const;
    void publish(std::int32_t percent);

    CManualSpeedSensor& mSensor;
    OMThread* mThread;
    std::uint32_t mLastValue = 0;
    std::uint32_t mPollingRateMs = 200;
    IOPI::IAnalogInput* mInput = nullptr;
    PARI::CPublicParamSetPacker* mCalibration = nullptr;
    std::unique_ptr<UHD::CAnalogInputPoller> mPoller;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender mPublisher;
};

} // namespace MSSOM2
