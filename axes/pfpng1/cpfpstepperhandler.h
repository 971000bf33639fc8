/*
 * Declares the presser-foot stepper's driver together with its stored configuration and its
 * run-time state. Requests arrive through the stepper interface or as messages, and the runner's
 * callbacks close each command. The state has no lock, so calls, messages and callbacks all have
 * to come in on the component's thread. The configuration fields are filled by readConfiguration
 * and feed every conversion, so they must be in place before positions are requested.
 */
#pragma once

#include "axes/pfpi/cmsgpfpstepperstrategy.h"
#include "axes/pfpng1/ipresserfootstepper.h"
#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/iopi/cstepperramptraversingtimecalculator.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "machine/ccvi/cmsgccvcheckandassertconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "machine/ccvi/cmsgccvconditionsetusercancelled.h"
#include "machine/ccvi/cmsgccvignoreconditionset.h"
#include "messaging/msgi/cmsgvalue.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablefloat.h"

#include <cstdint>
#include <memory>
#include <string>

// Forward declarations are enough for the pointers below, but destroying a unique_ptr needs the
// full type. The constructor and destructor are therefore defined in the source file, which
// includes the headers.
class OMThread;

namespace UHD {
class CStepperCmdExecutorMove;
class CStepperCmdExecutorScript;
class CStepperCmdRunner;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace PFPNG1 {

// Drives the presser-foot stepper "stPresserFoot": millimetres to steps and
// back, targets clamped to the travel, a reference run (or the calibration
// script) once "PFP_CalibrateStepper" holds, the stepper position published
// as ZEL_PRESSER_FOOT_STEPPER_POSITION, and a new calibration after a stall.
// Stored as "PFPNG1_PFPStepperHandler"; runs on the component's thread.
class CPFPStepperHandler : public IPresserFootStepper,
                           public SERI::IComplexType,
                           public MSGI::CMsgValue::Receiver,
                           public UHD::IStepperCmdRunnerCB,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public PFPI::CMsgPFPStepperStrategy::Receiver,
                           public CCVI::CMsgCCVConditionSetResult::Receiver,
                           public CCVI::CMsgCCVCheckAndAssertConditionSet::Sender,
                           public CCVI::CMsgCCVIgnoreConditionSet::Sender,
                           public CCVI::CMsgCCVConditionSetUserCancelled::Receiver {
public:
    static constexpr const char* kClassName = "PFPNG1_PFPStepperHandler";
    static constexpr const char* kStepperName = "stPresserFoot";
    static constexpr const char* kWindowName = "PFP_Clearance";
    static constexpr const char* kConditionSet = "PFP_CalibrateStepper";
    static constexpr const char* kCalibrationScript = "startupscripts.zip|_action_calibratepfphandler.xml";

    // On the component's thread, which the runner takes.
    CPFPStepperHandler(IPresserFootStepperOwner& owner, OMThread* thread);
    ~CPFPStepperHandler() override;
    // Not copyable: the runner holds a pointer to this object for its callbacks, and commands
    // point at mPosition.
    CPFPStepperHandler(const CPFPStepperHandler&) = delete;
    CPFPStepperHandler& operator=(const CPFPStepperHandler&) = delete;

    void calibrate(bool immediate) override;
    void calibrateAtBoot(SYMI::CConfirmationTokenPtr token) override;
    // Does no work and keeps no hold on the token.
    void initialize(SYMI::CConfirmationTokenPtr) override {}
    void moveToMm(double mm) override;
    void moveToSteps(std::int32_t target) override;
    // Has to succeed before the first move or calibration, since the ramps and the time calculator
    // are empty until then.
    bool readConfiguration() override;
    std::int32_t getDeviceUnitRangeMax() const override { return mDeviceUnitRangeMax; }
    std::int32_t getDeviceUnitRangeMin() const override { return mDeviceUnitRangeMin; }
    const char* getConfigurationName() const override { return kClassName; }
    std::uint16_t getConfigurationId() const override { return mObjectId; }
    // False means the stepper is moving and the output holds only the last stored position; the
    // same goes for getPositionMm.
    bool getPositionSteps(std::int32_t& steps) const override;
    bool getPositionMm(double& mm) const override;
    double stepsToMm(std::int32_t steps) const override;
    std::int32_t mmToSteps(double mm) const override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    void onMessage(const MSGI::CMsgValue& message) override;
    void onMessage(const PFPI::CMsgPFPStepperStrategy& message) override;
    void onMessage(const CCVI::CMsgCCVConditionSetResult& message) override;
    void onMessage(const CCVI::CMsgCCVConditionSetUserCancelled& message) override;

    void onCmdDone(UHDI::IStepperCmd* command) override;
    void onCmdFailed(UHDI::IStepperCmd* command) override;

    bool isCalibrated() const { return mCalibrated; }
    bool isMoving() const { return mMoving; }
    std::int32_t getPosition() const { return mPosition; }
    // The ramp used for moves, which a strategy message may have switched away from "Default".
    const IOPI::CStepperRampStrategyRef& getMoveRamp() const { return mRampDefault; }
    UHD::CStepperCmdRunner& getRunner() const { return *mRunner; }

    // Configuration.
    bool mCalibrateByScript = false;
    // Millimetres at which the step count equals mStepPositionAfterCalibration; a published
    // ZEL_PFP_CALIBRATION_POSITION shifts it.
    double mCalibrationPosition = 10.5;
    std::int32_t mCalibrationSteps = 0;
    // Steps per millimetre: at 39.5, a travel of 2 mm is 79 steps. It must be finite and not zero;
    // a negative factor is accepted and reverses the direction.
    double mConversionFactor = 39.5;
    std::int32_t mDeviceUnitRangeMax = 0;
    // Both ends are allowed targets, and their distance must fit in 32 bits.
    std::int32_t mDeviceUnitRangeMin = 0;
    // The step count assigned to the calibration position, and so the zero point of both
    // conversions.
    std::int32_t mStepPositionAfterCalibration = 0;

private:
    // The calibration position, mirrored by ZEL_PFP_CALIBRATION_POSITION.
    double effectiveCalibrationPosition() const;
    void runCalibration(bool immediate);
    void checkConditionSet();
    void listenToConditionSet(bool on);
    void releaseBootToken();
    void publishPosition(const double* mm);

    IPresserFootStepperOwner& mOwner;
    OMThread* mThread;
    // Cleared when a calibration starts. Set again by the end of the reference run or, by script,
    // by the offset message; moves are refused while it is false.
    bool mCalibrated = false;
    std::string mConditionSetName = kConditionSet;
    // Held from the boot calibration until a command ends, then released, or failed first if the
    // calibration or move went wrong.
    SYMI::CConfirmationTokenPtr mBootToken;
    // Running commands get this field's address, so it must outlive them.
    std::int32_t mPosition = 0;
    // The last accepted target after clamping. It filters repeated requests and is where the
    // stepper returns after a reference run.
    std::int32_t mLastTarget = 0;
    // Worked out only when a command is done, so a calibration position published later shows here
    // after the next command.
    double mPositionMm = 0.0;
    bool mMoving = false;
    std::uint16_t mObjectId = 1;
    IOPI::CStepperRampStrategyRoot mRampStrategies;
    IOPI::CStepperRampStrategyRef mRampCalibrate;
    // Holds the strategy currently chosen for moves, despite its name; calibration has its own
    // ramp.
    IOPI::CStepperRampStrategyRef mRampDefault;
    TCSI::CObservableFloat mRequestedPosition;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> mExecutor;
    std::unique_ptr<UHD::CStepperCmdExecutorScript> mScriptExecutor;
    // Its commands use the executors above and the trigger and calculator below, so the destructor
    // resets it before any of them goes.
    std::unique_ptr<UHD::CStepperCmdRunner> mRunner;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> mTrigger;
    // Empty until readConfiguration succeeds.
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mCalculator;
};

} // namespace PFPNG1
