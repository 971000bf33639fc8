/*
 * Computes the stepper position that brings the foot's pressure on the fabric to the required
 * value. The spring's force is worked out from thickness and stepper position, the missing force
 * is converted into a distance, and the variant's calculation object turns that into a correction.
 * It corrects only while the stepper is idle and either the window observer reports the window or
 * the last drive state is 0; otherwise the present position is returned unchanged. initialize()
 * creates the observer, and onStop() removes it.
 */
#include "axes/pcs/cbasepressurecontroller.h"

#include "axes/pcs/pcstrace.h"
#include "drive/umsi/cmsgumsdrivestate.h"
#include "trace/seri/ccomplexattribute.h"
#include "axes/pcs/pcsattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <string>

namespace PCS {

void CBasePressureController::CBaseConfig::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "DefActuatorLimit", &mDefActuatorLimit);
    addAttribute(sink, "ControlFactor", &mControlFactor);
    addAttribute(sink, "MinPressureOffset", &mMinPressureOffset);
    addAttribute(sink, "MinPressureFactor", &mMinPressureFactor);
}

// Keeps just the latest report, which calculate() polls.
void CBasePressureController::CWindowObserver::onMessage(const UMSI::CMsgUMSPositionWindowReached& message)
{
    mInWindow = message.mInWindow;
}

CBasePressureController::CBasePressureController()
    : mBaseConfig(getSharedConfig())
{
}

// Inside a destructor the call resolves to this class's own onStop(), so an override in a derived
// class isn't reached from here.
CBasePressureController::~CBasePressureController() { onStop(); }

void CBasePressureController::describeStage(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute base("BaseConfig", &mBaseConfig);
    sink.addComplexAttribute(base);
    if (mStrategyConfig != nullptr) {
        SERI::CComplexAttribute strategy("Strategy", mStrategyConfig);
        sink.addComplexAttribute(strategy);
    }
}

void CBasePressureController::initialize(SYMI::CConfirmationTokenPtr token)
{
    onInitialize(std::move(token));
    mCalculation->resetController();
    // Made anew on the calling thread, which receives its messages.
    onStop();
    mWindowObserver = std::make_unique<CWindowObserver>();
    mWindowObserver->registerWindow(kWindowName, 0);
}

void CBasePressureController::onStop()
{
    if (mWindowObserver == nullptr)
        return;
    // The window is unregistered while the observer still exists. A repeated call ends at the null
    // test above, which lets initialize() and the destructor call this freely.
    mWindowObserver->unregisterWindow(kWindowName);
    mWindowObserver.reset();
}

void CBasePressureController::start()
{
    onStart();
    mCalculation->resetController();
}

bool CBasePressureController::calculate(const PCSI::CPressureControllerInput& input, float& position)
{
    if (!isInitialized() || !isConfigured() || !isRunning())
        TCSI::assertFailed("cbasepressurecontroller", __LINE__);
    // Without an observer, as after onStop(), the sample counts as outside the window.
    const bool inWindow = mWindowObserver != nullptr && mWindowObserver->mInWindow;
    const bool regulated = !input.stepperBusy && (inWindow || UMSI::CMsgUMSDriveState::getLastDriveState() == 0);
    float correction = 0.0F;
    if (regulated) {
        // Runs for regulated samples only, so the elapsed time handed to the variant also covers
        // any unregulated samples in between.
        updateElapsed(input.timeStamp);
        const CSharedGeneralConfig& shared = getSharedConfig();
        // Read once, because getSpringRate() asks the parameter table each time and the steps
        // below must agree on one rate.
        const float rate = shared.getSpringRate();
        // The thicker the fabric or the lower the stepper, the more the spring is compressed. With
        // 3.0 N, 0.635 N/mm, thickness 2.0 and position 1.0 the result is 3.635 N.
        mPressureOnFabric = shared.getSpringMinPressure() + rate * (input.currentThickness - input.stepperPosition);
        // A control factor of 1 removes the thickness term; a smaller one asks for more pressure
        // on thicker fabric. A required 4000 then gives 4.0 N.
        mPressureRequired = static_cast<float>(input.requiredPressure) / 1000.0F
            + (1.0F - mBaseConfig.mControlFactor) * rate * input.referenceThickness;
        // The floor rises with the thickness and wins over a lower request.
        mPressureRequired = std::max(mPressureRequired,
            mBaseConfig.mMinPressureOffset + mBaseConfig.mMinPressureFactor * input.referenceThickness);
        mDeviationPressure = mPressureRequired - mPressureOnFabric;
        mDeviationDistance = mDeviationPressure / rate;
        correction = mCalculation->calculateCorrection(mDeviationDistance, getElapsedUs());
    }
    // Missing pressure gives a positive distance, and subtracting it lowers the foot. In the
    // example 0.365 N / 0.635 is about 0.575 mm; applied in full, it moves 1.0 to 0.425, where the
    // spring gives 4.0 N.
    position = input.stepperPosition - correction;
    mDistanceCorrection = correction;
    traceValues();
    return true;
}

void CBasePressureController::traceValues()
{
    if (!traceCountdown())
        return;
    static constexpr const char* kNames[5] = { "_PressureOnFabric[N]: ", "_PressureRequired[N]: ",
        "_DeviationDistance[mm]: ", "_DistanceCorrection[mm]: ", "_DeviationPressure[N]: " };
    // Created when the first trace is due, so nothing is allocated while tracing is off. The order
    // of the names must match the indices used below.
    for (int i = 0; i < 5; ++i)
        if (mObservables[i] == nullptr)
            mObservables[i] = std::make_unique<TCSI::CObservableFloat>(
                std::string(getStrategyName()) + kNames[i], getTraceArea(), 0.0F);
    // After an unregulated sample the correction is 0, while the pressures and the distance are
    // still those of the last regulated one.
    mObservables[0]->value = mPressureOnFabric;
    mObservables[1]->value = mPressureRequired;
    mObservables[2]->value = mDeviationDistance;
    mObservables[3]->value = mDistanceCorrection;
    mObservables[4]->value = mDeviationPressure;
}

} // namespace PCS
