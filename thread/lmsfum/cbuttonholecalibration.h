#pragma once

#include "axes/ffyi/cmsgffycalibrate.h"
#include "axes/ffyi/cmsgffymovetopositionsteps.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "frame/symi/cconfirmationtoken.h"
#include "io/iopi/iinterruptcb.h"
#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/cmsgsrctestresponse.h"
#include "machine/ccvi/cmsgccvcheckconditionset.h"
#include "machine/ccvi/cmsgccvconditionsetresult.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "trace/tcsi/cobservablereactive.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class IDigitalInput;
}

namespace LMSFum {

class CLMSFumConfiguration;
class CSensitivityAdjust;

// Finds the sensitivities of channels A and B at which the sensor just sees
// the fabric move: strokes the fabric feed Y between -half and +half of its
// range while it steps the channels, and stores the two values.
// ROOT { idle (initial), started, ConditionsValid, running {
// waitForFFYInitialization (initial, 1 s), calibrating (5 s), delay, done,
// failed }, storing, ROOT_calibrating (1 s), waitForTerminate }
class CButtonHoleCalibration : public TCSI::CObservableReactive,
                               public IOPI::IInterruptCB,
                               public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateSender,
                               public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsSender,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                               public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                               public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                               public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
                               public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver,
                               public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver {
public:
    enum ECalibrationState : std::int32_t {
        eCS_InitSensitivity = 0,
        eCS_CoraseAdjustA = 1,
        eCS_FineAdjustA = 2,
        eCS_CoraseAdjustB = 3,
        eCS_FineAdjustB = 4,
    };
    static constexpr const char* kConditionSet = "LMS_ButtonHoleCalibration";
    static constexpr std::int32_t kHighest = 220;
    static constexpr std::int32_t kSignalPulses = 16;
    // How long the store's answer may take.
    static constexpr unsigned kStoreLimitMs = 10000;

    // On the manager's thread.
    CButtonHoleCalibration(OMThread* thread, CLMSFumConfiguration& configuration, CSensitivityAdjust& adjust);
    ~CButtonHoleCalibration() override;
    CButtonHoleCalibration(const CButtonHoleCalibration&) = delete;
    CButtonHoleCalibration& operator=(const CButtonHoleCalibration&) = delete;

    // Starts the chart; a configuration that does not load fails the token.
    void start(SYMI::CConfirmationTokenPtr token);
    // Ends the calibration in any state; the framework deletes it once it
    // has ended when it owns it.
    void terminate(SYMI::CConfirmationTokenPtr token);

    void onMessage(const SRCI::CMsgSRCTestCommand& message) override;
    void onMessage(const CCVI::CMsgCCVConditionSetResult& message) override;
    void onMessage(const FFYI::CMsgFFYWorkFeedStateChanged& message) override;
    void onInterrupt() override;

    const char* getStateName() const;
    std::int32_t getPhase() const { return mPhase; }
    std::int32_t getFineA() const { return mFineA; }
    std::int32_t getFineB() const { return mFineB; }
    std::int32_t getCoarseA() const { return mCoarseA; }
    std::int32_t getHalfStroke() const { return mHalfStroke; }
    std::int32_t getStrokeRange() const { return mStrokeRange; }

private:
    struct Chart;
    class CStoreLink;

    void post(OMEvent* ev);
    bool signalCheck();
    void runStart();
    void stepEntry();
    bool evaluate();
    void doneEntry();
    void storeResult();
    void onStored(bool stored);
    void setA(std::int32_t value);
    void setB(std::int32_t value);
    void move(std::int32_t steps);
    void respond(std::int32_t response);

    bool mDone = false;
    bool mFailed = false;
    std::int32_t mPhase = eCS_InitSensitivity;
    bool mDirection = false;
    std::int32_t mFineA = 0;
    std::int32_t mFineB = 0;
    std::int32_t mCoarseA = 0;
    std::int32_t mCoarseB = 0;
    std::int32_t mLastCount = 0;
    std::int32_t mLargestOutput = 0;
    std::int32_t mHalfStroke = 10;
    std::int32_t mStrokeRange = 10;
    std::int32_t mAttempts = 0;
    std::int32_t mSignalAdjustDelay = 0;
    std::int32_t mCalibrateStepperSinglePeriod = 0;
    PARI::CParameterPtr mSensitivityA;
    PARI::CParameterPtr mSensitivityB;
    CLMSFumConfiguration& mConfiguration;
    CSensitivityAdjust& mAdjust;
    IOPI::IDigitalInput* mCounter = nullptr;
    std::shared_ptr<CStoreLink> mStoreLink;
    OMChartPtr<Chart> mChart;
};

} // namespace LMSFum
