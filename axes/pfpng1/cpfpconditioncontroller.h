#pragma once

#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvconditionitemuserconfirmed.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>

class OMThread;

namespace PFPNG1 {

// Keeps the condition item "PresserFootNeedleBarClearance" up to date: it
// holds while the foot is not overlifted with the stepper down, and once
// violated it waits for the end of the overlift and the operator's
// confirmation. The stepper position comes from
// ZEL_PRESSER_FOOT_STEPPER_POSITION (no value while the stepper moves), the
// overlift edges from the position observer on the same thread.
class CPFPConditionController : public OMReactive,
                                public CCVI::CMsgCCVConditionItemStateChanged::Sender,
                                public CCVI::CMsgCCVConditionItemUserConfirmed::Receiver,
                                public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                public CCVI::CMsgCCVConditionItemViolated::Receiver {
public:
    static constexpr std::int32_t kConditionItem = 31;

    // Built on the component's thread; subscribes to the stepper position.
    explicit CPFPConditionController(OMThread* thread);
    ~CPFPConditionController() override;

    // From the position observer: the foot passed beyond its normal travel
    // (true) or came back (false).
    void setOverlift(bool overlift);

    void onMessage(const CCVI::CMsgCCVConditionItemUserConfirmed& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;

    // The active leaf state's name ("down", "needConfirmation" ...), empty
    // before the start.
    const char* getStateName() const;

private:
    struct Chart;
    void publish(bool fulFilled, bool needsUserConfirmation);
    void take(OMEvent& ev);

    OMChartPtr<Chart> mChart;
};

} // namespace PFPNG1
