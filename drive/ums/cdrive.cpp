#include "drive/ums/cdrive.h"

#include "drive/ums/cbrakeobserver.h"
#include "drive/ums/cbrakepwm.h"
#include "drive/ums/chammerobserver.h"
#include "drive/ums/cspeedramp.h"
#include "drive/ums/umsevents.h"
#include "drive/ums/umstrace.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/ianalogoutput.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cpublicparamsetpacker.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <limits>
#include <string>

namespace UMS {

namespace {

    constexpr std::int32_t kTempLayer = 2;

    template <class T> void addAttribute(SERI::ISerContext& sink, const char* name, T& member)
    {
        SERI::CSimpleAttribute<T> attribute(name, &member, false);
        sink.addSimpleAttribute(attribute);
    }

    // The point of that name when the registry has it, of the kind asked.
    template <class T> T* lookUp(IOPI::IIOPointMGR* points, const char* name, T* (*as)(IOPI::IIOPoint*))
    {
        if (points == nullptr || !points->hasIOPoint(name))
            return nullptr;
        return as(points->getIOPoint(name));
    }

    bool prepare(IOPI::IIOPoint* point)
    {
        if (point == nullptr)
            return false;
        const bool started = point->startup();
        const bool enabled = point->enable();
        return started && enabled;
    }

} // namespace

// ROOT { stopped (initial),
//        running { idle (initial) { noHammer (initial), Hammer, postHammer (timer 100 ms) },
//                  braking (timer BrakeRateMs) },
//        changeDirection { preChangeDir (100 ms) (initial), changeDir (150 ms), postChangeDir (50 ms),
//                          endChangeDir } }
struct CDrive::Chart : OMChart<CDrive, Chart> {
    using OMChart::OMChart;

    class CDrive_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CDrive_stopped : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartChangeDir_CDrive_Event::kId)
                return go(chart().changeDirection);
            if (ev.getId() == toStartDrive_CDrive_Event::kId) {
                return go(chart().running, [this] {
                    o().setDirectionOutput();
                    o().resumeSpeed();
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_running : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override
        {
            if (!o().mFastForward)
                o().startObserving(false);
        }
        void exitAction() override { o().startObserving(false); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartChangeDir_CDrive_Event::kId)
                return go(chart().changeDirection);
            if (ev.getId() == toStopDrive_CDrive_Event::kId) {
                return go(chart().stopped, [this] {
                    o().mRamp->stopRamp();
                    o().applySpeed(0);
                    o().setBrake(1);
                });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_idle : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().startObserving(o().mFastForward); }
        void exitAction() override
        {
            if (!o().mFastForward)
                o().startObserving(false);
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartBrake_CDrive_Event::kId)
                return go(chart().braking);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_noHammer : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartHammer_CDrive_Event::kId)
                return go(chart().hammer);
            if (ev.getId() == toStartAcc_CDrive_Event::kId) {
                o().rampOrApply();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_Hammer : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().applySpeed(0); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopHammer_CDrive_Event::kId)
                return go(chart().postHammer);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_postHammer : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().startTimerCyclic(100); }
        void exitAction() override
        {
            o().stopTimer();
            o().rampOrApply();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toTimer_CDrive_Event::kId)
                return go(chart().noHammer);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_braking : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().mRamp->stopRamp();
            o().startTimerCyclic(static_cast<std::uint32_t>(std::max(o().mBrakeRateMs, 1)));
            o().applySpeed(o().mTargetSpeed);
            o().mBrakePWM->startBrake(100);
        }
        void exitAction() override
        {
            o().stopTimer();
            o().mBrakePWM->stopBrake();
            o().resumeSpeed();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toTimer_CDrive_Event::kId) {
                if (o().isSpeedWithinTolerance())
                    return go(chart().idle);
                return OMTakeResult::Consumed;
            }
            if (ev.getId() == toStartBrake_CDrive_Event::kId)
                return go(*this);
            return OMTakeResult::NotConsumed;
        }
    };

    class CDrive_changeDirection : public Composite {
    public:
        using Composite::Composite;
        void entryAction() override { o().mPendingChangeResult = 1; }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStartChangeDir_CDrive_Event::kId)
                o().mPendingChangeResult = 2;
            else if (ev.getId() == toStartDrive_CDrive_Event::kId)
                o().mPendingChangeResult = 1;
            else if (ev.getId() == toStopDrive_CDrive_Event::kId)
                o().mPendingChangeResult = 0;
            else
                return OMTakeResult::NotConsumed;
            return OMTakeResult::Consumed;
        }
    };

    class CDrive_preChangeDir : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().setBrake(o().mUseBrakeAtDirChange ? 1 : 0);
            o().setDac(0);
        }
        unsigned timeoutMs() const override { return 100; }
        OMTakeResult onTimeout() override { return go(chart().changeDir); }
    };

    class CDrive_changeDir : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().setDirectionOutput();
            o().setBrake(1);
        }
        unsigned timeoutMs() const override { return 150; }
        OMTakeResult onTimeout() override { return go(chart().postChangeDir); }
    };

    class CDrive_postChangeDir : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().setBrake(0);
            o().setDac(0);
        }
        unsigned timeoutMs() const override { return 50; }
        OMTakeResult onTimeout() override { return go(chart().endChangeDir); }
    };

    class CDrive_endChangeDir : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().resumeSpeed(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != OMNullEventId)
                return OMTakeResult::NotConsumed;
            switch (o().mPendingChangeResult) {
            case 0:
                return go(chart().stopped);
            case 2:
                return go(chart().changeDirection);
            default:
                return go(chart().running);
            }
        }
    };

    CDrive_ROOT root { *this };
    CDrive_stopped stopped { *this, root, OMInitial };
    CDrive_running running { *this, root };
    CDrive_idle idle { *this, running, OMInitial };
    CDrive_noHammer noHammer { *this, idle, OMInitial };
    CDrive_Hammer hammer { *this, idle };
    CDrive_postHammer postHammer { *this, idle };
    CDrive_braking braking { *this, running };
    CDrive_changeDirection changeDirection { *this, root };
    CDrive_preChangeDir preChangeDir { *this, changeDirection, OMInitial };
    CDrive_changeDir changeDir { *this, changeDirection };
    CDrive_postChangeDir postChangeDir { *this, changeDirection };
    CDrive_endChangeDir endChangeDir { *this, changeDirection };
};

CDrive::CDrive(OMThread* thread)
    : OMReactive(thread)
    , mSpeedParameters(std::make_unique<PARI::CPublicParamSetPacker>("SRC_CALIBRATION_SPEED"))
    , mDacObservable("Speed DAC", getDriveArea(), 0)
    , mSpeedObservable("Speed Ref (rpm)", getDriveArea(), 0)
{
    mMaxSpeed = 0x7FFFFFFF;
    mMaxSpeed = getSpeedAtDac(0xFFFF);
    mChart.make(*this);
}

CDrive::~CDrive()
{
    if (mPowerDownRegistered)
        if (PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance())
            if (PDOI::IPowerDownObserver* observer = manager->getPowerDownObserver())
                observer->unregisterPowerDownCB(this);
}

bool CDrive::createObservers()
{
    OMThread* thread = OMReactive::getThread();
    mRamp = std::make_unique<CSpeedRamp>(*this, thread);
    mHammerObserver = std::make_unique<CHammerObserver>(*this, thread);
    mBrakeObserver = std::make_unique<CBrakeObserver>();
    mBrakePWM = std::make_unique<CBrakePWM>(thread);
    return true;
}

bool CDrive::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    const bool published = mSpeedParameters->loadAndPublish();
    if (mBrakeObserver)
        mBrakeObserver->checkConfiguration();
    if (mUseSpeedConfig) {
        publishParameter(PARI::SRC_CALIBRATION_SPEED_FACTOR, mSpeedFactor);
        publishParameter(PARI::SRC_CALIBRATION_SPEED_DIVISOR, mSpeedDivisor);
        publishParameter(PARI::SRC_CALIBRATION_SPEED_OFFSET, mSpeedOffset);
        publishParameter(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, mSpeedDac55rpm);
    }
    return loaded && published;
}

void CDrive::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    mDirectionOutput = lookUp(points, "doMainMotorDirection", &IOPI::asDigitalOutput);
    if (mDirectionOutput != nullptr) {
        prepare(mDirectionOutput);
        mDirectionOutput->setValue(1);
    }
    mBrake = lookUp(points, "doMainMotorBrake", &IOPI::asDigitalOutput);
    mMotor = lookUp(points, "aoMainMotor", &IOPI::asAnalogOutput);
    mSpeed = lookUp(points, "diSpeed2", &IOPI::asDigitalInput);
    if (points != nullptr && mMotor != nullptr && mSpeed != nullptr) {
        mBrakeUsable = mBrake != nullptr && prepare(mBrake);
        prepare(mMotor);
        prepare(mSpeed);
        mSpeedLow = lookUp(points, "doMainMotorSpeedLow", &IOPI::asDigitalOutput);
        if (mSpeedLow != nullptr) {
            prepare(mSpeedLow);
            mSpeedLow->setValue(0);
        }
        mLowSpeedHighCurrent = lookUp(points, "doLowSpeedHighCurrent", &IOPI::asDigitalOutput);
        if (mLowSpeedHighCurrent != nullptr) {
            prepare(mLowSpeedHighCurrent);
            mLowSpeedHighCurrent->setValue(0);
        }
        if (IOPI::IDigitalOutput* highCurrent = lookUp(points, "doMainMotorHighCurrent", &IOPI::asDigitalOutput)) {
            prepare(highCurrent);
            highCurrent->setValue(1);
        }
        if (IOPI::IDigitalOutput* pulse = lookUp(points, "doABPosPulseLength", &IOPI::asDigitalOutput)) {
            prepare(pulse);
            pulse->setValue(103);
        }
        // No speed beyond the set-point's full scale.
        const std::int32_t fullScale = getSpeedAtDac(mMotor->getRangeMax());
        if (mMaxSpeed > fullScale) {
            getDriveArea().traceText(TCSI::eTraceError,
                "MaxSpeed " + std::to_string(mMaxSpeed) + " beyond the full scale of aoMainMotor, "
                    + std::to_string(fullScale) + " taken");
            mMaxSpeed = fullScale;
        }
    } else if (token) {
        token->fail();
    }

    mRamp->startBehavior();
    mHammerObserver->initialize();
    mBrakePWM->setBrake(mBrake, mBrakeObserver.get());
    mBrakePWM->startBehavior();

    PDOI::IPowerDownObserverMGR* manager = PDOI::IPowerDownObserverMGR::getInstance();
    PDOI::IPowerDownObserver* observer = manager != nullptr ? manager->getPowerDownObserver() : nullptr;
    // The start-up routine makes the observer before any boot step.
    ZEL_ASSERT(observer != nullptr);
    if (observer != nullptr) {
        observer->registerPowerDownCB(this);
        mPowerDownRegistered = true;
    }
    publishParameter(PARI::ZEL_REFERENCE_SPEED, 0);
    if (!isBehaviorStarted())
        startBehavior();
}

std::int32_t CDrive::setSpeed(std::int32_t speed, std::int32_t step)
{
    const std::uint32_t current = getCurrentSpeed();
    const std::int32_t oldDirection = mDirection;
    publishParameter(PARI::ZEL_REFERENCE_SPEED, speed);
    mRequestedSpeed = speed;
    mRampStartSpeed = static_cast<std::int32_t>(current);
    if (speed < 0)
        mDirection = 0;
    else if (speed > 0)
        mDirection = 1;
    mRampStep = step;
    mTargetSpeed = speed < 0 ? 0u - static_cast<std::uint32_t>(speed) : static_cast<std::uint32_t>(speed);
    mFastForward = speed >= 100;

    if (mTargetSpeed == 0) {
        post(new toStopDrive_CDrive_Event());
    } else if (mDirection != oldDirection) {
        post(new toStartChangeDir_CDrive_Event());
    } else if (current == 0) {
        post(new toStartDrive_CDrive_Event());
    } else {
        const std::uint32_t limit = mTargetSpeed + (mTargetSpeed * static_cast<std::uint32_t>(mBrakeTolerance)) / 100u;
        if (current > limit && step == 0) {
            post(mBrakeUsable ? static_cast<OMEvent*>(new toStartBrake_CDrive_Event()) : new toStartAcc_CDrive_Event());
        } else if (mTargetSpeed != current) {
            post(new toStartAcc_CDrive_Event());
        } else if (step == 0 && !isSpeedWithinTolerance()) {
            post(mBrakeUsable ? static_cast<OMEvent*>(new toStartBrake_CDrive_Event()) : new toStartAcc_CDrive_Event());
        }
    }
    return 0;
}

std::uint32_t CDrive::getCurrentSpeed() const
{
    auto speed = static_cast<std::int32_t>(mTargetSpeed);
    if (mRamp)
        mRamp->getCurrentSpeed(speed);
    return static_cast<std::uint32_t>(std::max(speed, 0));
}

void CDrive::applySpeed(std::uint32_t rpm)
{
    mSpeedObservable.value = static_cast<std::int32_t>(rpm);
    TCSI::CTraceArea& area = getDriveArea();
    if (area.isEnabled(TCSI::eTraceInfo))
        area.traceText(TCSI::eTraceInfo, "Reference Speed: " + std::to_string(rpm));
    std::int32_t dac = speedToDac(rpm);
    // The calibration is data that scripts and messages change: a value the
    // output cannot take is treated as a negative one, never asserted.
    if (mMotor != nullptr && dac > mMotor->getRangeMax()) {
        getDriveArea().traceText(TCSI::eTraceError,
            "Calculation Error valueDAC " + std::to_string(dac) + " beyond " + std::to_string(mMotor->getRangeMax()));
        dac = 0;
    }
    setDac(dac);
}

void CDrive::startHammer() { post(new toStartHammer_CDrive_Event()); }

void CDrive::stopHammer() { post(new toStopHammer_CDrive_Event()); }

CDrive::CCalibration CDrive::calibration() const
{
    CCalibration c { mSpeedDac55rpm, mSpeedFactor, mSpeedDivisor, mSpeedOffset };
    if (mUseSpeedConfig)
        return c;
    auto read = [this](PARI::PARAM_ID id, std::int64_t& value) {
        PARI::CParameterPtr parameter = mSpeedParameters->getParameter(id);
        std::int32_t number = 0;
        if (parameter && PARI::readIntValue(parameter->getValue(kTempLayer), id, number, &getTraceArea()))
            value = number;
    };
    read(PARI::SRC_CALIBRATION_SPEED_FACTOR, c.factor);
    read(PARI::SRC_CALIBRATION_SPEED_DIVISOR, c.divisor);
    read(PARI::SRC_CALIBRATION_SPEED_OFFSET, c.offset);
    read(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, c.base);
    std::int64_t done = 0;
    read(PARI::SRC_CALIBRATION_SPEED_DONE, done);
    return c;
}

std::int64_t CDrive::dacOf(const CCalibration& c, std::uint32_t s) const
{
    if (s >= mLowSpeedMax) {
        if (c.divisor == 0)
            return -1;
        return ((static_cast<std::int64_t>(s) - mLowSpeedMax) * c.factor + c.offset) / c.divisor;
    }
    if (s == 0)
        return 0;
    if (s == 55)
        return c.base;
    if (mRpmPerBit == 0)
        return -1;
    return c.base + (static_cast<std::int64_t>(s) * 100 - 5450) / mRpmPerBit;
}

std::int32_t CDrive::speedToDac(std::uint32_t rpm)
{
    const CCalibration c = calibration();
    const std::uint32_t s = std::min(rpm, static_cast<std::uint32_t>(mMaxSpeed));
    if (s >= mLowSpeedMax)
        setLowSpeed(false);
    else if (s != 0)
        setLowSpeed(true);
    std::int64_t dac = dacOf(c, s);
    if (dac < 0) {
        getDriveArea().traceText(TCSI::eTraceError, "Calculation Error valueDAC");
        dac = 0;
    }
    mLastDac = static_cast<std::int32_t>(std::min<std::int64_t>(dac, std::numeric_limits<std::int32_t>::max()));
    return mLastDac;
}

std::int32_t CDrive::getSpeedAtDac(std::int32_t dacMax)
{
    const CCalibration c = calibration();
    if (c.factor > 0 && c.divisor > 0 && static_cast<std::int64_t>(dacMax) * c.divisor >= c.offset) {
        std::int64_t s = (static_cast<std::int64_t>(dacMax) * c.divisor - c.offset) / c.factor + mLowSpeedMax;
        s = std::min<std::int64_t>(s, std::numeric_limits<std::int32_t>::max());
        while (s > 0 && dacOf(c, static_cast<std::uint32_t>(s)) > dacMax)
            --s;
        if (s >= mLowSpeedMax)
            return static_cast<std::int32_t>(s);
    }
    for (std::int64_t s = static_cast<std::int64_t>(mLowSpeedMax) - 1; s > 0; --s)
        if (dacOf(c, static_cast<std::uint32_t>(s)) <= dacMax)
            return static_cast<std::int32_t>(s);
    return 0;
}

const char* CDrive::getStateName() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[] = { { &c.stopped, "stopped" }, { &c.noHammer, "noHammer" },
        { &c.hammer, "Hammer" }, { &c.postHammer, "postHammer" }, { &c.braking, "braking" },
        { &c.preChangeDir, "preChangeDir" }, { &c.changeDir, "changeDir" }, { &c.postChangeDir, "postChangeDir" },
        { &c.endChangeDir, "endChangeDir" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CDrive::onPowerDown()
{
    if (mMotor != nullptr)
        mMotor->setValue(0);
}

bool CDrive::startBehavior()
{
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

void CDrive::onMessage(const MSGI::CMsgTimer&)
{
    toTimer_CDrive_Event ev;
    dispatchNow(ev);
}

void CDrive::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "SpeedRateMs", mSpeedRateMs);
    addAttribute(sink, "BrakeRateMs", mBrakeRateMs);
    addAttribute(sink, "BrakeTolerance", mBrakeTolerance);
    addAttribute(sink, "SpeedCorrectionFactor", mSpeedCorrectionFactor);
    addAttribute(sink, "WaitReduceCorrectionMs", mWaitReduceCorrectionMs);
    addAttribute(sink, "LowSpeedMax", mLowSpeedMax);
    addAttribute(sink, "RpmPerBit", mRpmPerBit);
    addAttribute(sink, "LowSpeedLowCurrent", mLowSpeedLowCurrent);
    addAttribute(sink, "MaxSpeed", mMaxSpeed);
    addAttribute(sink, "UseBrakeAtDirChange", mUseBrakeAtDirChange);
    addAttribute(sink, "UseSpeedConfig", mUseSpeedConfig);
    addAttribute(sink, "SpeedFactor", mSpeedFactor);
    addAttribute(sink, "SpeedDivisor", mSpeedDivisor);
    addAttribute(sink, "SpeedOffset", mSpeedOffset);
    addAttribute(sink, "SpeedDac55rpm", mSpeedDac55rpm);
    if (mHammerObserver) {
        SERI::CComplexAttribute hammer("HammerObserver", mHammerObserver.get());
        sink.addComplexAttribute(hammer);
    }
    if (mBrakeObserver) {
        SERI::CComplexAttribute brake("BrakeObserver", mBrakeObserver.get());
        sink.addComplexAttribute(brake);
    }
}

void CDrive::publishParameter(std::int32_t id, std::int32_t value)
{
    send(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
}

bool CDrive::isSpeedWithinTolerance() const
{
    std::int32_t measured = std::numeric_limits<std::int32_t>::max();
    if (mSpeed != nullptr)
        mSpeed->getValue(measured);
    const auto m = static_cast<std::uint32_t>(measured);
    const auto tolerance = static_cast<std::uint32_t>(mBrakeTolerance);
    return m <= mTargetSpeed + (mTargetSpeed * tolerance) / 100u || m < tolerance;
}

void CDrive::resumeSpeed()
{
    setBrake(0);
    rampOrApply();
}

void CDrive::rampOrApply()
{
    if (mRampStep > 1) {
        mRamp->startRamp(mRampStartSpeed, static_cast<std::int32_t>(mTargetSpeed), mRampStep);
    } else {
        applySpeed(mTargetSpeed);
        mRamp->stopRamp();
    }
}

void CDrive::setLowSpeed(bool on)
{
    if (on == mLowSpeedActive)
        return;
    if (mLowSpeedLowCurrent) {
        if (mSpeedLow != nullptr)
            mSpeedLow->setValue(on ? 1 : 0);
        mLowCurrentActive = on;
    } else if (mLowSpeedHighCurrent != nullptr) {
        mLowSpeedHighCurrent->setValue(on ? 1 : 0);
    }
    mLowSpeedActive = on;
}

void CDrive::setBrake(std::int32_t value)
{
    if (mBrake != nullptr)
        mBrake->setValue(value);
}

void CDrive::setDirectionOutput()
{
    if (mDirectionOutput != nullptr)
        mDirectionOutput->setValue(mDirection == 1 ? 1 : 0);
}

void CDrive::setDac(std::int32_t value)
{
    mDacObservable.value = value;
    if (mMotor != nullptr)
        mMotor->setValue(value);
}

void CDrive::startObserving(bool on)
{
    if (!mHammerObserver || !mHammerObserver->isInUse())
        return;
    if (on)
        mHammerObserver->startObserve();
    else
        mHammerObserver->stopObserve();
}

void CDrive::post(OMEvent* ev)
{
    const bool posted = gen(ev);
    ZEL_ASSERT(posted);
}

} // namespace UMS
