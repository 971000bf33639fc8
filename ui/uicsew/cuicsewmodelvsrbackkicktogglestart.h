#pragma once

#include "drive/ussi/cmsgussset.h"
#include "machine/ccvi/cmsgccvconditionitemviolated.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace VFM {
class CKeyCodeHandler;
}

namespace UICSew {

// The toggle behind the stitch regulator's back-kick button. While it is on,
// a back kick on the foot control starts and stops the main drive through
// the manual speed sensor, raising the speed limit in steps first when the
// machine stands in free-hand sewing. It owns MSS_START_STOP_WITH_FC and
// publishes its state there, and switches itself off when the foot control
// goes, a condition is violated, the machine leaves the stitch-regulator run
// mode, another part asks for it, or after 60 s at standstill. One per
// process; UI thread only. The pauses of a back kick are timers: what
// arrives meanwhile (a further back kick, the receivers' messages) waits
// until the kick has sent its release.
class CUICSewModelVSRBackKickToggleStart
    : public OMReactive,
      public UIF::CUIFValueModel,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public USSI::CMsgUSSSet::CMsgUSSSetReceiver {
public:
    static constexpr std::uint16_t kBackKickFunction = 49;
    static constexpr std::int32_t kStopMainDriveFunction = 34;
    static constexpr std::int32_t kStartStopFunction = 103;
    static constexpr std::int32_t kStartStopReleasedFunction = 33;
    static constexpr std::int32_t kStitchRegulatorRunMode = 6;
    static constexpr std::int32_t kFreeHandSubMode = 5;
    static constexpr std::int32_t kSwitchOffRequest = 3;
    static constexpr unsigned kStandstillTimeoutMs = 60000;
    static constexpr unsigned kPressPauseMs = 100;
    static constexpr unsigned kSecurityPollMs = 10;
    static constexpr int kSecurityPolls = 20;
    static constexpr unsigned kRampPeriodMs = 100;
    static constexpr std::int32_t kLowestSpeedLimit = 100;

    // A single-shot step on the message timers.
    class CStepTimer : public MSGI::CMsgTimer::CMsgTimerReceiver {
    public:
        void after(std::uint32_t ms, std::function<void()> step);
        void onMessage(const MSGI::CMsgTimer&) override;

    private:
        std::function<void()> mStep;
    };

    // Virtual function 49 of the key-code map.
    class CBackKickVirtualFunctionCB : public VFM::IVirtualFunctionCB {
    public:
        explicit CBackKickVirtualFunctionCB(CUICSewModelVSRBackKickToggleStart& model)
            : mModel(model)
        {
        }
        void onVirtualFunction() override;

    private:
        CUICSewModelVSRBackKickToggleStart& mModel;
    };

    // Starts and releases the main drive as the foot control's back kick
    // would, with the speed-limit ramp of free-hand sewing.
    class CUIFunctionStartStopMaindrive : public VFMI::CMsgVFMVirtualFunction::CMsgVFMVirtualFunctionSender,
                                          public MSGI::CMsgTimer::CMsgTimerReceiver,
                                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
    public:
        explicit CUIFunctionStartStopMaindrive(CUICSewModelVSRBackKickToggleStart& model);
        ~CUIFunctionStartStopMaindrive() override;
        // Restores a running ramp's limit, waits for the upper-shaft
        // security (10 ms polls, at most 20), starts the ramp when the
        // machine stands in free-hand sewing and sends 103; then done.
        virtual void start(std::function<void()> done);
        // Sends 33; a ramp started by start takes its next step now.
        virtual void release();

        // The ramp tick.
        void onMessage(const MSGI::CMsgTimer&) override { rampTick(); }
        const std::deque<std::int32_t>& getPendingSpeedLimits() const { return mPendingSpeedLimits; }

    private:
        void poll(int read);
        void finishStart();
        void rampTick();

        CUICSewModelVSRBackKickToggleStart& mModel;
        std::deque<std::int32_t> mPendingSpeedLimits;
        bool mRampAtRelease = false;
        std::function<void()> mDone;
        std::unique_ptr<CStepTimer> mStepTimer;
    };

    // Made once on the given framework thread with one reference kept.
    static CUICSewModelVSRBackKickToggleStart* createInstance(OMThread* thread);
    // None before createInstance and after the instance has gone.
    static CUICSewModelVSRBackKickToggleStart* getInstance();
    // Lets the kept reference go (the process never does; tests do).
    static void destroyInstance();

    ~CUICSewModelVSRBackKickToggleStart() override;

    void setActive(bool on);
    bool isToggledOn() const { return mToggledOn; }
    // A back kick arrives.
    void onBackKick();
    // The active state of the chart.
    const char* getStateName() const;
    bool isKicking() const { return mKicking; }
    CUIFunctionStartStopMaindrive& getStartStopFunction() { return *mStartStopFunction; }
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return mKeyCodeHandler.get(); }

    float getValue() override { return mToggledOn ? 1.0F : 0.0F; }
    float getMin() override { return 0.0F; }
    float getMax() override { return 1.0F; }
    float getDefault() override { return 0.0F; }
    // A touch on the screen's toggle during a back kick takes effect after
    // its release, as every receiver does.
    void setValue(float value) override;

    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const CCVI::CMsgCCVConditionItemViolated& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const PARI::CMsgPARChangeParameter& message) override;
    void onMessage(const USSI::CMsgUSSSet& message) override;

private:
    struct Chart;

    explicit CUICSewModelVSRBackKickToggleStart(OMThread* thread);
    void publishState(std::int32_t value);
    // Runs the work now, or after the back kick under way has ended.
    void whenFree(std::function<void()> work);
    void kickDone();

    bool mToggledOn = false;
    // Set while the idle state's entry switches the toggle off.
    bool mEnteringIdle = false;
    bool mKicking = false;
    std::vector<std::function<void()>> mWaiting;
    std::unique_ptr<VFM::CKeyCodeHandler> mKeyCodeHandler;
    std::unique_ptr<CBackKickVirtualFunctionCB> mBackKickCallback;
    std::unique_ptr<CUIFunctionStartStopMaindrive> mStartStopFunction;
    std::unique_ptr<CStepTimer> mPressPause;
    OMChartPtr<Chart> mChart;
};

} // namespace UICSew
