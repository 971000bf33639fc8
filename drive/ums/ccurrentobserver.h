#pragma once

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumsovercurrentcontrol.h"
#include "frame/symi/cconfirmationtoken.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablelong.h"

#include <array>
#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class IAnalogInput;
}

namespace UMS {

class CDrive;
class CPowerEvaluator;

// Samples "aiMainMotorCurrent", publishes the averaged current as
// ZEL_CURRENT and protects the motor: an over-current that lasts
// WarmUpTimeMs raises "Current overflow or Overheat"; the protection holds
// until the current was normal for CoolDownTimeMs, and every start in that
// time raises it again. idle, warmUp, overCurrentException { overCurrent,
// coolDown }.
class CCurrentObserver : public OMReactive,
                         public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                         public SERI::IComplexType,
                         public UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public MSGI::CMsgTimer::CMsgTimerReceiver,
                         public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
public:
    static constexpr const char* kClassName = "UMS_CCurrentObserverConfig";
    static constexpr const char* kInputPoint = "aiMainMotorCurrent";
    static constexpr std::uint32_t kSlowPeriodMs = 100;
    static constexpr std::uint32_t kFastPeriodMs = 10;
    static constexpr std::size_t kRingSize = 10;

    CCurrentObserver(OMThread* thread, CDrive* drive);
    ~CCurrentObserver() override;

    bool readConfiguration();
    void createPowerEvaluator();
    // Without the input the token fails with an Error naming it.
    void initialize(SYMI::CConfirmationTokenPtr token);
    bool startBehavior() override;

    void onMessage(const UMSI::CMsgUMSDriveState& message) override;
    void onMessage(const UMSI::CMsgUMSOverCurrentControl& message) override;
    void onMessage(const MSGI::CMsgTimer&) override { sample(); }
    void sample();
    // One raw sample, as the tick hands it on.
    void process(std::int32_t raw);
    // The current of a voltage, in the range in use.
    std::int32_t toMilliAmperes(std::int32_t milliVolts) const;

    CPowerEvaluator* getPowerEvaluator() const { return mPowerEvaluator.get(); }
    std::int32_t getLastCurrent() const { return mLastCurrent; }
    std::int32_t getLastPublished() const { return mLastPublished; }
    const char* getStateName() const;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::int32_t mOverCurrentFastMA = 5200;
    std::int32_t mOverCurrentSlowMA = 3500;
    std::int32_t mWarmUpTimeMs = 3000;
    std::int32_t mFactorM = -3746;
    std::int32_t mOffsetFastMA = 8802;
    std::int32_t mOffsetSlowMA = 8802;
    std::int32_t mReferenceVoltageMV = 3300;
    std::int32_t mCoolDownTimeMs = 6000;

private:
    struct Chart;
    void raiseOverCurrent();
    void restartSampling(std::uint32_t periodMs);

    CDrive* mDrive;
    IOPI::IAnalogInput* mInput = nullptr;
    std::array<std::int32_t, kRingSize> mRing {};
    std::size_t mWrite = 0;
    std::int32_t mLastCurrent = 0;
    std::int32_t mLastPublished = 0;
    std::unique_ptr<CPowerEvaluator> mPowerEvaluator;
    TCSI::CObservableLong mRawObservable;
    TCSI::CObservableLong mMilliVoltObservable;
    TCSI::CObservableLong mMilliAmpereObservable;
    std::uint16_t mObjectId = 1;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
