#pragma once

#include "oxf/OMReactive.h"
#include "swc/swc/iswclmssensorcb.h"
#include "thread/lmsi/cmsglmsactivate.h"
#include "thread/lmsi/cmsglmsvaluechanged.h"

#include <cstdint>

namespace SWC {

class ISewingController;

// The length-measurement sensor: switches the measurement on and off and
// feeds each measured movement into the operation table as an increment of
// SEW_LMS_CURRENT_LENGTH. SWC thread only.
class CSwcLMSSensorCB : public OMReactive,
                        public ISwcLMSSensorCB,
                        public LMSI::CMsgLMSValueChanged::CMsgLMSValueChangedReceiver,
                        public LMSI::CMsgLMSActivate::CMsgLMSActivateSender {
public:
    static constexpr std::int32_t kDefaultResolution = 333;

    CSwcLMSSensorCB(ISewingController& controller, OMThread* thread);
    ~CSwcLMSSensorCB() override;

    bool startBehavior() override;
    void setOperations(ISwcOperations* operations) override { mOperations = operations; }
    void postSensorValue(std::int32_t counts) override { toLMSSensorValueChanged(counts, false); }
    void signalPresserFootIsPossible() override { receiveEvSwcLmsPresserFootIsPossibleSignaled(); }
    void onMessage(const LMSI::CMsgLMSValueChanged& message) override
    {
        toLMSSensorValueChanged(message.mDelta, false);
    }

    // On at once when the LMS foot is among the recommended ones, else it
    // waits for it.
    void receiveEvSwcActivateLmsSensor();
    void receiveEvSwcDeActivateLmsSensor() { toSwcLmsSensorOff(); }
    void receiveEvSwcLmsPresserFootIsPossibleSignaled();
    // An absolute length is no sensor value: told as a fault of the caller,
    // then delivered as a change instead of an increment.
    virtual void setAbsoluteLMSValue(std::int32_t value);
    // The sensor counts of a length in mm.
    std::int32_t convertLMSSensorValue(float length);

    void toLMSSensorValueChanged(std::int32_t value, bool absolute);
    void toSwcLmsSensorOff();
    void toSwcLmsSensorOn();

    bool isActive() const;
    bool isWaitingForPresserFoot() const;

private:
    struct Chart;
    friend struct Chart;

    void readResolution();
    void calcLMSValue(std::int32_t value, bool absolute);
    void switchOn(bool on);

    std::int32_t mResolution = kDefaultResolution;
    ISwcOperations* mOperations = nullptr;
    ISewingController& mController;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
