#pragma once

#include "drive/ussi/cmsgussset.h"
#include "drive/ussi/cmsgussstate.h"
#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace USS {

class CInputPollerContext;
class CTriggerMonoFlop;

// The software half of the motor's safety circuit: a key or foot-control
// press starts the trigger, the motor-control line must answer within
// TimeWaitCtlMs, and the security then stays active for TimeOutUSS unless
// the main shaft claims it (CMsgUSSSet), and for WaitRetriggerMs after it
// let go. Publishes CMsgUSSState. inaktiv, waitCTL, triggerState
// { activate, hold, waitRetrigger }, threadFailed.
class CUpperShaftSecurity : public OMReactive,
                            public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                            public USSI::CMsgUSSState::CMsgUSSStateSender,
                            public SERI::IComplexType {
public:
    static constexpr const char* kClassName = "USS_CUpperShaftSecurity";
    static constexpr const char* kFootControlPoint = "diScActivationFootControl";
    static constexpr const char* kKeyPoint = "diScActivationKey";
    static constexpr const char* kMainMotorPoint = "diScActivationMainMotor";

    explicit CUpperShaftSecurity(OMThread* thread);
    ~CUpperShaftSecurity() override;

    // The input contexts and the trigger with its two outputs; false when an
    // output is missing.
    bool resolveRelations();
    // The stored configuration; false when it cannot be loaded or an input
    // of the circuit is missing (a missing enable line must not let the
    // motor run).
    bool readConfiguration();
    void initialize(SYMI::CConfirmationTokenPtr token);
    bool startBehavior() override;

    // A change of one of the three inputs, on the security's thread.
    void onInputChanged(CInputPollerContext* context, bool value);
    // The system's fatal error: no retrigger from now on.
    void threadFailed();
    void onMessage(const USSI::CMsgUSSSet& message) override;

    const char* getStateName() const;
    CTriggerMonoFlop* getTrigger() const { return mTrigger.get(); }

    const char* getClassName() const override { return kClassName; }
    // "PollingRate", "TimeOutUSS", "TimeWaitCtlMs", "WaitRetriggerMs",
    // "TimeOutMonoFlopMs".
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    // Kept in the configuration; the inputs are polled every 20 ms.
    std::uint32_t mPollingRate = 40;
    std::int32_t mTimeOutUSS = 2000;
    std::uint32_t mTimeWaitCtlMs = 80;
    std::int32_t mWaitRetriggerMs = 500;
    std::uint32_t mTimeOutMonoFlopMs = 20;

private:
    struct Chart;
    void publish(bool active);
    // Active false and the trigger stopped: the security is off.
    void release();
    void take(OMEvent& ev);

    std::unique_ptr<CInputPollerContext> mFootControlInput;
    std::unique_ptr<CInputPollerContext> mKeyInput;
    std::unique_ptr<CInputPollerContext> mMainMotorInput;
    std::unique_ptr<CTriggerMonoFlop> mTrigger;
    std::uint16_t mObjectId = 1;

    OMChartPtr<Chart> mChart;
};

} // namespace USS
