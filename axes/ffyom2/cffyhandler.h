#pragma once

#include "axes/ffyi/cmsgffycalibrate.h"
#include "axes/ffyi/cmsgffymovetopositionsteps.h"
#include "axes/ffyi/cmsgffysetcurrent.h"
#include "axes/ffyi/cmsgffysetmaxtraversingrangemm.h"
#include "axes/ffyi/cmsgffysetworkfeedmm.h"
#include "axes/ffyi/cmsgffystepperstrategy.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/ffyi/cstepperaxisrange.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace PARI {
class CPublicParamSetPacker;
}

namespace UHD {
class CStepperCmdExecutorMove;
class CStepperCmdRunner;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace FFYOM2 {

class CFFYMaxSpeed;
class CFFYStepperAdjustment;
class CFFYStepperAdjustmentUFY;

// Drives the fabric feed Y's stepper "stFabricFeedY": turns the feed in mm
// into moves released in the window "FFY_Enable", calibrates in
// "FFY_Calibration", switches the current, follows its parameters and
// publishes the feed's state after every finished command. Stored as
// "FFYOM2_CFFYHandler"; everything runs on the owner "FFY"'s thread.
class CFFYHandler : public UHD::IStepperCmdRunnerCB,
                    public SERI::IComplexType,
                    public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver,
                    public FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentReceiver,
                    public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
                    public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender,
                    public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver,
                    public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                    public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                    public FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategyReceiver,
                    public FFYI::CStepperAxisRange {
public:
    static constexpr const char* kClassName = "FFYOM2_CFFYHandler";
    static constexpr const char* kStepperName = "stFabricFeedY";
    static constexpr const char* kEnableWindow = "FFY_Enable";
    static constexpr const char* kCalibrationWindow = "FFY_Calibration";
    static constexpr const char* kParameterSet = "FFY";
    static constexpr const char* kProbeOutput = "doProbe1";
    // The sub mode of the buttonhole calibration with the length measurement.
    static constexpr std::int32_t kSubModeCalibrationButtonhole = 110;
    // The wait of the done report while the shaft is in the feed's window.
    static constexpr unsigned kDoneDelayMs = 10;

    // thread: the owner's, which the runner and the composites run on.
    explicit CFFYHandler(OMThread* thread);
    ~CFFYHandler() override;
    CFFYHandler(const CFFYHandler&) = delete;
    CFFYHandler& operator=(const CFFYHandler&) = delete;

    // The read-configuration step; false fails it.
    bool readConfiguration();
    // A reference run that ends at the last target; behaviour 0 waits for
    // the calibration window.
    void calibrate(std::int32_t behavior);

    // mm (absolute) to steps, rounded half away from zero and clamped to the
    // device range; value is left relative to the logical origin.
    std::int32_t mmToSteps(double& value) const;
    // Through the step table of the feed mode; false leaves mm unchanged.
    bool stepsToMm(std::int32_t steps, double& mm);

    void onCmdDone(UHDI::IStepperCmd* command) override;
    void onCmdFailed(UHDI::IStepperCmd*) override {}

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    void onMessage(const FFYI::CMsgFFYCalibrate& message) override;
    void onMessage(const FFYI::CMsgFFYSetCurrent& message) override;
    void onMessage(const FFYI::CMsgFFYSetWorkFeedMm& message) override;
    void onMessage(const FFYI::CMsgFFYMoveToPositionSteps& message) override;
    void onMessage(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    void onMessage(const FFYI::CMsgFFYStepperStrategy& message) override;

    std::int32_t getPosition() const { return mPosition; }
    std::int32_t getTarget() const { return mTarget; }
    bool isCurrentOff() const { return mCurrentOff; }
    bool isUpperFeedMode() const { return mUpperFeedMode; }
    double getStepRemainder() const { return mStepRemainder; }
    double getRequestedPosition() const { return mRequestedPosition; }
    const IOPI::CStepperRampStrategyRef& getDefaultRamp() const { return mRampDefault; }
    const IOPI::CStepperRampTraversingTimeCalculator& getCalculator() const { return *mCalculator; }
    UHD::CStepperCmdRunner& getRunner() const { return *mRunner; }
    UHD::CStepperCmdTriggerUMSRestricted& getEnableTrigger() const { return *mEnableTrigger; }
    CFFYMaxSpeed& getMaxSpeed() const { return *mMaxSpeed; }

    // Configuration besides the range.
    bool mUseStepRemainder = false;

private:
    // A move to the target unless the feed stands there idle; by
    // direction (Forward or Back) or with the Default ramp.
    void moveToTarget(std::int32_t behavior, bool byDirection);
    void setUpCalculator();
    void useDefault(const IOPI::CStepperRampStrategyRef& strategy);
    void publishState(std::optional<std::int32_t> steps, std::optional<double> mm);
    CFFYStepperAdjustment& table();

    OMThread* mThread;
    bool mUpperFeedMode = false;
    bool mUpperFeedModeForced = false;
    std::int32_t mLastBehavior = 0;
    std::int32_t mPosition = 0;
    bool mCurrentOff = false;
    std::int32_t mTarget = 0;
    std::string mProbeOutputName = kProbeOutput;
    IOPI::CStepperRampStrategyRoot mRampStrategies;
    IOPI::CStepperRampStrategyRef mRampCalibrate;
    IOPI::CStepperRampStrategyRef mRampDefault;
    IOPI::CStepperRampStrategyRef mRampBack;
    IOPI::CStepperRampStrategyRef mRampForward;
    IOPI::CStepperRampStrategyRef mRampCurrentOff;
    double mStepRemainder = 0.0;
    double mRequestedPosition = 0.0;
    std::uint16_t mObjectId = 1;

    std::unique_ptr<CFFYMaxSpeed> mMaxSpeed;
    std::unique_ptr<CFFYStepperAdjustment> mAdjustment;
    std::unique_ptr<CFFYStepperAdjustmentUFY> mAdjustmentUFY;
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mCalculator;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> mExecutor;
    std::unique_ptr<UHD::CStepperCmdRunner> mRunner;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> mCalibrationTrigger;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> mEnableTrigger;
    IOPI::IDigitalOutput* mProbeOutput = nullptr;
};

} // namespace FFYOM2
