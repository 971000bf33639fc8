#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "messaging/msgi/cmsgtimer.h"
#include "oxf/OMReactive.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/seri/icomplextype.h"
#include "trace/tcsi/cobservablelong.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace IOPI {
class IAnalogOutput;
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace PARI {
class CPublicParamSetPacker;
}

namespace UMS {

class CBrakeObserver;
class CBrakePWM;
class CHammerObserver;
class CPositionController;
class CSpeedRamp;

// Turns the signed speed requests of the main motor (rpm, positive forward)
// into its outputs: the set-point on "aoMainMotor" through the speed ramp,
// the direction, the brake and the low-speed range. It reverses through a
// fixed brake-and-wait sequence, brakes when the motor runs clearly faster
// than asked and stands still for hammer pulses. Every request is published
// as ZEL_REFERENCE_SPEED.
// stopped, running { idle { noHammer, Hammer, postHammer }, braking },
// changeDirection { preChangeDir, changeDir, postChangeDir, endChangeDir }.
class CDrive : public OMReactive,
               public SERI::IComplexType,
               public MSGI::CMsgTimer::CMsgTimerReceiver,
               public PDOI::IPowerDownCB,
               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
public:
    static constexpr const char* kClassName = "UMS_CDrive";

    // On the main-shaft thread, which is not the framework's default one.
    explicit CDrive(OMThread* thread);
    ~CDrive() override;

    // The boot steps, in this order.
    bool createObservers();
    bool readConfiguration();
    void initialize(SYMI::CConfirmationTokenPtr token);

    // The position controller's request; answers 0.
    std::int32_t setSpeed(std::int32_t speed, std::int32_t step);
    // The ramp's speed while it runs, else the target.
    std::uint32_t getCurrentSpeed() const;
    // One set-point, at once.
    void applySpeed(std::uint32_t rpm);
    // The hammer pulsers' calls.
    void startHammer();
    void stopHammer();

    // The set-point of a speed with the calibration; switches the low-speed
    // marking as the range asks.
    std::int32_t speedToDac(std::uint32_t rpm);
    // The highest speed whose set-point does not pass dacMax.
    std::int32_t getSpeedAtDac(std::int32_t dacMax);

    bool isLowSpeedActive() const { return mLowSpeedActive; }
    bool isLowCurrentActive() const { return mLowCurrentActive; }
    bool isBrakeUsable() const { return mBrakeUsable; }
    std::int32_t getLastDac() const { return mLastDac; }
    CHammerObserver* getHammerObserver() const { return mHammerObserver.get(); }
    CBrakeObserver* getBrakeObserver() const { return mBrakeObserver.get(); }
    CSpeedRamp* getSpeedRamp() const { return mRamp.get(); }
    // The relation the manager wires; not owned.
    void setPositionController(CPositionController* controller) { mPositionController = controller; }
    CPositionController* getPositionController() const { return mPositionController; }
    // The active leaf state's name.
    const char* getStateName() const;

    // Raised to this priority before the notice.
    std::int32_t getPriority() override { return 5; }
    OMThread* getThread() override { return OMReactive::getThread(); }
    // On the power-down observer's thread: the motor's set-point goes to 0.
    void onPowerDown() override;

    bool startBehavior() override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    std::uint32_t mSpeedRateMs = 5000;
    std::int32_t mBrakeRateMs = 10;
    std::int32_t mBrakeTolerance = 10;
    std::int32_t mSpeedCorrectionFactor = 4;
    std::uint32_t mWaitReduceCorrectionMs = 60000;
    std::uint32_t mLowSpeedMax = 100;
    std::int32_t mRpmPerBit = 1630;
    bool mLowSpeedLowCurrent = false;
    // The speed at a 16-bit set-point's full scale with the default
    // calibration; brought down to the output's full scale at initialise.
    std::int32_t mMaxSpeed;
    bool mUseBrakeAtDirChange = false;
    bool mUseSpeedConfig = true;
    std::int32_t mSpeedFactor = 525;
    std::int32_t mSpeedDivisor = 10;
    std::int32_t mSpeedOffset = 55000;
    std::int32_t mSpeedDac55rpm = 3070;

private:
    struct Chart;
    struct CCalibration {
        std::int64_t base;
        std::int64_t factor;
        std::int64_t divisor;
        std::int64_t offset;
    };

    CCalibration calibration() const;
    std::int64_t dacOf(const CCalibration& c, std::uint32_t s) const;
    void publishParameter(std::int32_t id, std::int32_t value);
    bool isSpeedWithinTolerance() const;
    void resumeSpeed();
    // Ramp step > 1: the ramp from its start to the target; else the target
    // at once.
    void rampOrApply();
    void setLowSpeed(bool on);
    void setBrake(std::int32_t value);
    void setDirectionOutput();
    void setDac(std::int32_t value);
    void startObserving(bool on);
    void post(OMEvent* ev);

    std::int32_t mRequestedSpeed = 0;
    std::uint32_t mTargetSpeed = 0;
    std::int32_t mDirection = -1;
    std::int32_t mRampStep = 0;
    std::int32_t mRampStartSpeed = 0;
    bool mFastForward = false;
    std::int32_t mPendingChangeResult = 1;
    bool mLowSpeedActive = false;
    bool mLowCurrentActive = false;
    bool mBrakeUsable = false;
    std::int32_t mLastDac = 0;
    std::uint16_t mObjectId = 1;
    bool mPowerDownRegistered = false;

    IOPI::IAnalogOutput* mMotor = nullptr;
    IOPI::IDigitalOutput* mBrake = nullptr;
    IOPI::IDigitalOutput* mDirectionOutput = nullptr;
    IOPI::IDigitalOutput* mSpeedLow = nullptr;
    IOPI::IDigitalOutput* mLowSpeedHighCurrent = nullptr;
    IOPI::IDigitalInput* mSpeed = nullptr;

    std::unique_ptr<PARI::CPublicParamSetPacker> mSpeedParameters;
    std::unique_ptr<CSpeedRamp> mRamp;
    std::unique_ptr<CHammerObserver> mHammerObserver;
    std::unique_ptr<CBrakeObserver> mBrakeObserver;
    std::unique_ptr<CBrakePWM> mBrakePWM;
    CPositionController* mPositionController = nullptr;
    TCSI::CObservableLong mDacObservable;
    TCSI::CObservableLong mSpeedObservable;

    OMChartPtr<Chart> mChart;
};

} // namespace UMS
