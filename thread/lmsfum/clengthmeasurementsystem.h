#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "frame/symi/cconfirmationtoken.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMChart.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "thread/lmsi/cmsglmsactivate.h"
#include "thread/lmsi/cmsglmsvaluechanged.h"

#include <cstdint>

class OMThread;

namespace IOPI {
class IDigitalInput;
}

namespace LMSI {
class ILengthMeasurementSystemMGR;
}

namespace LMSFum {

class CLMSFumConfiguration;
class CSensitivityAdjust;

// Turns the pulses of the length-measurement counter into movement reports
// for the sewing controller: one per pass of "LMS_ReadPosition" while the
// drive runs, and what is left StopDelayMs after it stopped. Applies the
// channel sensitivities when the measurement is switched on or off.
// Working { Idle (initial), OnControl { Measuring (initial), waitEnd } };
// the receivers post its events to its own queue.
class CLengthMeasurementSystem : public OMReactive,
                                 public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                 public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                 public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                 public MSGI::CMsgTimer::CMsgTimerReceiver,
                                 public LMSI::CMsgLMSActivate::CMsgLMSActivateReceiver,
                                 public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedSender {
public:
    static constexpr const char* kWindow = "LMS_ReadPosition";
    static constexpr const char* kCounter = "diLmsAbCounter";
    static constexpr const char* kCounterFallback = "diLmsCount";

    // On the manager's thread.
    explicit CLengthMeasurementSystem(OMThread* thread);
    ~CLengthMeasurementSystem() override;
    CLengthMeasurementSystem(const CLengthMeasurementSystem&) = delete;
    CLengthMeasurementSystem& operator=(const CLengthMeasurementSystem&) = delete;

    void setRelations(
        LMSI::ILengthMeasurementSystemMGR* manager, CSensitivityAdjust& adjust, CLMSFumConfiguration& configuration);
    // Finds the counter input; false without one.
    bool resolve();
    // Starts the chart and the measurement; the token fails when the chart
    // does not start.
    void initialize(SYMI::CConfirmationTokenPtr token);
    void activate(bool on);
    // The signed count change since the last reading, positive when the
    // counter counted up, across the counter's wrap.
    std::int32_t readDelta();

    void onMessage(const LMSI::CMsgLMSActivate& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;
    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

    // The active leaf's name, "" before the start.
    const char* getStateName() const;
    bool isWindowRegistered() const { return mWindowRegistered; }
    std::int32_t getCounterRange() const { return mCounterRange; }

private:
    struct Chart;

    void post(OMEvent* ev);
    void sendDelta();
    void onControlEntry();

    std::int32_t mCounterRange = 0;
    std::int32_t mHalfRange = 0;
    std::int32_t mLastCount = 0;
    bool mWindowRegistered = false;
    LMSI::ILengthMeasurementSystemMGR* mManager = nullptr;
    CLMSFumConfiguration* mConfiguration = nullptr;
    CSensitivityAdjust* mAdjust = nullptr;
    IOPI::IDigitalInput* mCounter = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace LMSFum
