#pragma once

#include "axes/npxi/cmsgnpxcalibrate.h"
#include "axes/npxi/cmsgnpxmovetopositionmm.h"
#include "axes/npxi/cmsgnpxmovetopositionsteps.h"
#include "axes/npxi/cmsgnpxsetcurrent.h"
#include "axes/npxi/cmsgnpxsetmaxtraversingrangemm.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "axes/ffyi/cstepperaxisrange.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace IOPI {
class CStepperRampTraversingTimeCalculator;
class IDigitalOutput;
} // namespace IOPI

namespace UHD {
class CStepperCmdExecutorMove;
class CStepperCmdRunner;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace NPXOM2 {

class CStepperCmdTriggerThickness;

// Drives the needle position X's stepper "stNeedlePositionX": turns target
// positions into moves released in the window the presser-foot position
// chooses, calibrates in "NPX_Calibration", switches the current and
// publishes the state, and with it the step/mm mapping, after every
// finished command. Stored as "NPXOM2_CNPXHandler"; everything runs on the
// owner "NPX"'s thread.
class CNPXHandler : public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
                    public NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver,
                    public UHD::IStepperCmdRunnerCB,
                    public NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateReceiver,
                    public NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentReceiver,
                    public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver,
                    public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender,
                    public SERI::IComplexType,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                    public FFYI::CStepperAxisRange {
public:
    static constexpr const char* kClassName = "NPXOM2_CNPXHandler";
    static constexpr const char* kStepperName = "stNeedlePositionX";
    static constexpr const char* kCalibrationWindow = "NPX_Calibration";
    static constexpr const char* kProbeOutput = "doProbe2";
    // Moves that start this close to an end of travel, towards it, swing less.
    static constexpr std::int32_t kReduceSwingMargin = 20;
    // The wait of the done report before the state is published.
    static constexpr unsigned kDoneDelayMs = 5;

    // thread: the owner's, which the runner and the composites run on.
    explicit CNPXHandler(OMThread* thread);
    ~CNPXHandler() override;
    CNPXHandler(const CNPXHandler&) = delete;
    CNPXHandler& operator=(const CNPXHandler&) = delete;

    // The read-configuration step; false fails it.
    bool readConfiguration();
    // A reference run that ends at the target; behaviour 0 waits for the
    // calibration window.
    void calibrate(std::int32_t behavior);
    void switchCurrentOff();
    void selectThicknessTrigger(float thickness);

    void onCmdDone(UHDI::IStepperCmd* command) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    std::int32_t getVersion() const override { return 0; }
    void setVersion(std::int32_t) override {}

    void onMessage(const NPXI::CMsgNPXMoveToPositionMm& message) override;
    void onMessage(const NPXI::CMsgNPXMoveToPositionSteps& message) override;
    void onMessage(const NPXI::CMsgNPXCalibrate& message) override;
    void onMessage(const NPXI::CMsgNPXSetCurrent& message) override;
    void onMessage(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;

    std::int32_t getPosition() const { return mPosition; }
    std::int32_t getTarget() const { return mTarget; }
    bool isCurrentOff() const { return mCurrentOff; }
    const IOPI::CStepperRampStrategyRef& getDefaultRamp() const { return mRampDefault; }
    IOPI::CStepperRampTraversingTimeCalculator* getCalculator() const { return mCalculator.get(); }
    UHD::CStepperCmdRunner& getRunner() const { return *mRunner; }
    UHD::CStepperCmdTriggerUMSRestricted* getMoveTrigger() const { return mMoveTrigger.get(); }
    const std::vector<CStepperCmdTriggerThickness*>& getThicknessTriggers() const { return mThicknessTriggers; }
    CStepperCmdTriggerThickness* getCurrentThicknessTrigger() const { return mCurrentThickness; }
    std::int32_t getTraversingSteps() const { return mTraversingSteps; }

    // Configuration besides the range.
    bool mUseStepperDiagnostic = false;

private:
    void moveTo(std::int32_t steps, std::int32_t behavior);
    const IOPI::CStepperRampStrategyRef& strategyTowards(std::int32_t target) const;
    void publishState(std::optional<std::int32_t> position);
    void changeStrategy(const std::string& name);

    OMThread* mThread;
    std::int32_t mPosition = 0;
    std::int32_t mTarget = 0;
    bool mCurrentOff = false;
    bool mComplete = false;
    std::int32_t mTraversingSteps = 0;
    std::uint16_t mObjectId = 1;
    std::string mProbeOutputName = kProbeOutput;
    IOPI::IDigitalOutput* mProbeOutput = nullptr;
    IOPI::CStepperRampStrategyRoot mRampStrategies;
    IOPI::CStepperRampStrategyRef mRampDefault;
    IOPI::CStepperRampStrategyRef mRampCalibrate;
    IOPI::CStepperRampStrategyRef mRampCurrentOff;
    IOPI::CStepperRampStrategyRef mRampReduceSwing;
    std::vector<CStepperCmdTriggerThickness*> mThicknessTriggers;
    CStepperCmdTriggerThickness* mCurrentThickness = nullptr;

    std::unique_ptr<UHD::CStepperCmdExecutorMove> mExecutor;
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mCalculator;
    std::unique_ptr<UHD::CStepperCmdRunner> mRunner;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> mCalibrationTrigger;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> mMoveTrigger;
};

} // namespace NPXOM2
