/*
 * Declares the stepper handler together with the state that its message handlers, the runner's
 * callbacks and the configuration share. Messages change the target, the mode flags or the current
 * ramp; the callbacks update the position and clear the moving flag. The handler owns the mapping,
 * the executors, the runner and the calculators, and some of these point at each other, which
 * fixes the order of destruction. None of this state is guarded by a lock, so it relies on being
 * used from one thread.
 */
#pragma once

#include "io/iopi/cstepperrampstrategyroot.h"
#include "io/uhd/isteppercmdrunnercb.h"
#include "messaging/msgi/cmsgvalue.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "frame/symi/cconfirmationtoken.h"
#include "thread/ttai/cmsgttaresetnotension.h"
#include "thread/ttai/cmsgttasetnotension.h"
#include "thread/ttai/cmsgttasettension.h"
#include "thread/ttai/cmsgttasteppercalibrate.h"
#include "thread/ttai/cmsgttasteppermovetoposition.h"
#include "thread/ttai/cmsgttasteppermovetoregulatorposition.h"
#include "thread/ttai/cmsgttasteppermovetotension.h"
#include "thread/ttai/cmsgttastepperstatechanged.h"
#include "thread/ttai/cmsgttastepperstrategy.h"
#include "thread/ttang1/cdeviceunitrange.h"
#include "thread/ttang1/itension2stepperposition.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class CStepperRampTraversingTimeCalculator;
}

namespace UHD {
class CStepperCmdExecutorMove;
class CStepperCmdExecutorScript;
class CStepperCmdRunner;
} // namespace UHD

namespace TTANG1 {

class CTraceTension;

// Drives the thread-tension stepper "stThreadTension": turns tensions into
// positions through the configured mapping, limits them to the stepper's
// range, approaches lower positions with an overshoot, and reports every
// finished move. Stored as "TTANG1_CTTAHandler"; everything runs on the
// owner "TTA"'s thread.
class CTTAHandler : public UHD::IStepperCmdRunnerCB,
                    public SERI::IComplexType,
                    public MSGI::CMsgValue::CMsgValueReceiver,
                    public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender,
                    public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver,
                    public TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateReceiver,
                    public TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionReceiver,
                    public TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionReceiver,
                    public TTAI::CMsgTTAStepperMoveToRegulatorPosition::CMsgTTAStepperMoveToRegulatorPositionReceiver,
                    public TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionReceiver,
                    public TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver,
                    public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB,
                    public TTAI::CMsgTTAStepperStrategy::CMsgTTAStepperStrategyReceiver,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    static constexpr const char* kClassName = "TTANG1_CTTAHandler";
    static constexpr const char* kStepperName = "stThreadTension";
    static constexpr const char* kParameterSet = "TTA";
    static constexpr const char* kCalibrationScript = "startupscripts.zip|_action_calibratetta.xml";
    // Tension state codes of CMsgTTASetTension.
    static constexpr std::int32_t kNormalTension = -1;
    static constexpr std::int32_t kNoTension = 0;
    static constexpr std::int32_t kMaximumTension = 10;
    // Reported after CMsgTTASetNoTension, whereas CMsgTTASetTension reports the code it was sent,
    // 0 for no tension.
    static constexpr std::int32_t kNoTensionState = 10;

    explicit CTTAHandler(OMThread* thread);
    // Defined in the source file because the unique_ptr members need complete types there, and
    // this header only forward-declares them.
    ~CTTAHandler() override;
    // A copy would delete the same mapping twice, and the runner and the parameter set would still
    // call back to the original.
    CTTAHandler(const CTTAHandler&) = delete;
    CTTAHandler& operator=(const CTTAHandler&) = delete;

    void onCmdDone(UHDI::IStepperCmd* command) override;
    void onCmdFailed(UHDI::IStepperCmd* command) override;
    // The mapping's record, or the default one without a mapping.
    virtual void getCalibrationPoints(TCalibrationPoints& points);

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    bool readConfiguration();
    // The calibrate step: confirmed when the reference's first command ends.
    void calibrate(SYMI::CConfirmationTokenPtr token);
    // True only when the tension could be applied and no move was running.
    bool setTension(double tension, double offset);
    // µs the stepper needs for the steps of an offset change.
    std::int32_t getTraversingTime(double offset);

    void onMessage(const MSGI::CMsgValue& message) override;
    void onMessage(const TTAI::CMsgTTAStepperMoveToPosition& message) override;
    void onMessage(const TTAI::CMsgTTAStepperCalibrate& message) override;
    void onMessage(const TTAI::CMsgTTASetNoTension& message) override;
    void onMessage(const TTAI::CMsgTTAResetNoTension& message) override;
    void onMessage(const TTAI::CMsgTTAStepperMoveToRegulatorPosition& message) override;
    void onMessage(const TTAI::CMsgTTAStepperMoveToTension& message) override;
    void onMessage(const TTAI::CMsgTTASetTension& message) override;
    void onMessage(const TTAI::CMsgTTAStepperStrategy& message) override;
    void onMessage(const PARI::CMsgPARParameterChanged& message) override;
    PARI::CParameterPtr onChangeRequest(const PARI::CParameterPtr& requested) override;

    std::int32_t getPosition() const { return mPosition; }
    std::int32_t getTensionState() const { return mTensionState; }
    bool isNoTensionMode() const { return mNoTension; }
    bool isMaximumTensionMode() const { return mMaximumTension; }
    // Null until a configuration with a mapping has been read; the handler keeps ownership.
    ITension2StepperPosition* getMapping() const { return mMapping; }
    CDeviceUnitRange& getRange() { return mRange; }
    // Null before readConfiguration, and replaced each time that runs, so the pointer should not
    // be kept across it.
    CTraceTension* getTraceTension() const { return mTraceTension.get(); }

    // Configuration.
    std::int32_t mStepOffsetThreadTensionAdjustment = 0;
    std::int32_t mDefaultNoTensionPosition = 0;
    CDeviceUnitRange mRange;
    // Used only by the reference without a script.
    std::int32_t mCalibrationSteps = 0;
    // The position taken as current when a reference starts, and the base from which the values
    // sent by scripts are subtracted.
    std::int32_t mStepPositionAfterCalibration = 0;
    bool mCalibrateByScript = false;
    // Steps by which a move to a lower target first goes past it; 0 switches the overshoot off.
    std::int32_t mHysteresisOffset = 32;

private:
    bool applyTension();
    bool moveTo(std::int32_t target, bool overshoot);
    void runMove(std::int32_t target, const IOPI::CStepperRampStrategyRef& strategy);
    void reference();
    void moveWithoutLimit(std::int32_t target);
    void chooseRamp();
    void report();
    void reportConversionFailure(const char* what);

    OMThread* mThread;
    std::uint16_t mObjectId = 1;
    // Filled in by loading through describe, which needs a plain pointer, and deleted in the
    // destructor. The curve trace holds the same pointer.
    ITension2StepperPosition* mMapping = nullptr;
    IOPI::CStepperRampStrategyRoot mStrategies;

    // Commands are given its address, so the runner has to go before this object does. It changes
    // when a reference starts, when a command is done and when a calibration overrun is received.
    std::int32_t mPosition = 0;
    // The final target, also while the first leg of an overshoot is running.
    std::int32_t mTarget = 0;
    std::int32_t mRegulatorPosition = 0;
    std::int32_t mOffsetSteps = 0;
    // Unscaled, like mOffset; both are multiplied by ten on their way into the mapping.
    double mTension = 0.0;
    double mOffset = 0.0;
    std::int32_t mTensionState = kNormalTension;
    // Set by the first reference and not cleared afterwards.
    bool mCalibrated = false;
    // True while the first leg of an overshoot runs; a new request clears it so that the second
    // leg is not started.
    bool mOvershootPending = false;
    bool mMaximumTension = false;
    bool mNoTension = false;
    // True from handing over a move until a command ends or fails; a reference does not set it.
    bool mMoving = false;
    // Holds a token only from calibrate until the next command ends or fails.
    SYMI::CConfirmationTokenPtr mToken;

    IOPI::CStepperRampStrategyRef mCalibrateRamp;
    IOPI::CStepperRampStrategyRef mCurrentRamp;
    IOPI::CStepperRampStrategyRef mDynamicRamp;
    IOPI::CStepperRampStrategyRef mStaticRamp;
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mDynamicCalculator;
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mStaticCalculator;
    // Belongs to the ramp chosen by name through CMsgTTAStepperStrategy and is recalculated for
    // each such choice.
    std::unique_ptr<IOPI::CStepperRampTraversingTimeCalculator> mSelectedCalculator;
    // Points at one of the three calculators above and changes along with mCurrentRamp; null until
    // a configuration has been read.
    IOPI::CStepperRampTraversingTimeCalculator* mCurrentCalculator = nullptr;

    std::unique_ptr<UHD::CStepperCmdExecutorMove> mExecutor;
    std::unique_ptr<UHD::CStepperCmdExecutorScript> mScriptExecutor;
    // Its commands use the executors and the current calculator, so the destructor resets it
    // first.
    std::unique_ptr<UHD::CStepperCmdRunner> mRunner;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameters;
    std::unique_ptr<CTraceTension> mTraceTension;
};

} // namespace TTANG1
