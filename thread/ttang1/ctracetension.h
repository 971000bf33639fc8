#pragma once

#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparparameterchanged.h"

namespace TTANG1 {

class CDeviceUnitRange;
class ITension2StepperPosition;

// Republishes the service and the factory tension curve (41 points over
// the mapping inputs 0 to 10) half a second after a calibration parameter
// changed, once for a burst of changes.
class CTraceTension : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                      public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kDelayMs = 500;
    static constexpr int kPoints = 41;

    // The mapping may be none.
    CTraceTension(ITension2StepperPosition* mapping, CDeviceUnitRange& range);
    ~CTraceTension() override;

    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MSGI::CMsgTimer& message) override;

private:
    ITension2StepperPosition* mMapping;
    CDeviceUnitRange& mRange;
};

} // namespace TTANG1
