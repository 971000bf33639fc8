#include "asl/asl/ctestvsrsensor.h"

#include "asl/asl/aslevents.h"
#include "asl/asl/asltrace.h"
#include "asl/asl/asltracedstate.h"
#include "asl/asl/ccommandrunner.h"
#include "asl/asl/cgetled.h"
#include "asl/asl/cgetxydata.h"
#include "asl/asl/cseenattribute.h"
#include "asl/asl/csetled.h"
#include "asl/asl/cvsrversions.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ASL {

namespace {

    // The sums come from the foot's resolutions and readings: one beyond
    // what a parameter holds is its nearest end, no number at all is 0.
    std::int32_t roundAway(double value)
    {
        if (std::isnan(value))
            return 0;
        constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
        constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(std::clamp(value + (value < 0.0 ? -0.5 : 0.5), kLowest, kHighest));
    }
} // namespace

// ROOT { working { testVsrSensorIdle { idle (initial), sendingCommandFailed } (initial),
//                  switchingLedOn { settingLed { settingLed_running (initial), settingLed_stopping } (initial),
//                                   checkingLedOn { running (initial), stopping } },
//                  testRunning { gettingXYData (initial), waiting, waitForCmdExecution },
//                  switchingLedOff { resettingLed (initial), checkingLedOff } } (initial),
//        terminationPrepared }
struct CTestVsrSensor::Chart : OMChart<CTestVsrSensor, Chart> {
    using OMChart::OMChart;

    class CTestVsrSensor_ROOT : public Root {
    public:
        using Root::Root;
    };

    using TLeaf = CTracedState<Leaf>;
    using TComposite = CTracedState<Composite>;

    // A command failure or time-out ends the test without the LED off.
    static bool isFailure(const OMEvent& ev)
    {
        return ev.getId() == evASLCommandTimeout::kId || ev.getId() == evASLCommandFailed::kId;
    }

    class CTestVsrSensor_working : public TComposite {
    public:
        using TComposite::TComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The token goes with the event.
            if (ev.getId() == evASLDoPrepareTerminate::kId)
                return this->go(this->chart().terminationPrepared);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_testVsrSensorIdle : public TComposite {
    public:
        using TComposite::TComposite;
        void entryAction() override
        {
            TComposite::entryAction();
            o().mTestStarted = false;
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoStart::kId)
                return go(chart().switchingLedOn, [this] { o().mTestStarted = true; });
            if (ev.getId() == evASLDoStopTestVsrSensor::kId && !o().mTestStarted) {
                o().sendCommandDone();
                return OMTakeResult::Consumed;
            }
            if (isFailure(ev))
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_sendingCommandFailed : public TLeaf {
    public:
        using TLeaf::TLeaf;
        void entryAction() override
        {
            info("CTestVsrSensorFailed");
            trace(TCSI::eTraceError, "VSR-Command execution command CTestVsrSensor failed.");
            if (o().mCallback != nullptr)
                o().mCallback->commandFailed();
            if (o().mExecutor != nullptr)
                o().finish();
        }
    };

    // A failure or time-out of any step leads to the failure path.
    class CTestVsrSensor_phase : public TComposite {
    public:
        using TComposite::TComposite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (isFailure(ev))
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_switchingLedOn : public TComposite {
    public:
        using TComposite::TComposite;
        void entryAction() override
        {
            TComposite::entryAction();
            o().mLedAttempts = 0;
            o().switchLed(true);
        }
    };

    class CTestVsrSensor_settingLed : public CTestVsrSensor_phase {
    public:
        using CTestVsrSensor_phase::CTestVsrSensor_phase;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().checkingLedOn, [this] { o().addStep(o().mGetLed); });
            return CTestVsrSensor_phase::handleEvent(ev);
        }
    };

    class CTestVsrSensor_settingLed_running : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoStopTestVsrSensor::kId)
                return go(chart().settingLed_stopping);
            return OMTakeResult::NotConsumed;
        }
    };

    // The LED is switched off once the command in flight has answered.
    class CTestVsrSensor_settingLed_stopping : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().switchingLedOff, [this] { o().startSwitchingOff(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_checkingLedOn : public CTestVsrSensor_phase {
    public:
        using CTestVsrSensor_phase::CTestVsrSensor_phase;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLLedIsOn::kId) {
                if (static_cast<evASLLedIsOn&>(ev).ledOn == 1)
                    return go(chart().testRunning);
                return go(chart().settingLed, [this] { o().switchLed(true); });
            }
            return CTestVsrSensor_phase::handleEvent(ev);
        }
    };

    class CTestVsrSensor_running : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLDoStopTestVsrSensor::kId)
                return go(chart().stopping);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_stopping : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLLedIsOn::kId)
                return go(chart().switchingLedOff, [this] { o().startSwitchingOff(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_testRunning : public TComposite {
    public:
        using TComposite::TComposite;
        void entryAction() override
        {
            TComposite::entryAction();
            if (o().mGetXYData != nullptr)
                o().mGetXYData->resetReadings();
            o().clearResults();
            o().sendResponse(SRCI::CMsgSRCTestResponse::eRunning);
            o().getXYData();
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandTimeout::kId)
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_gettingXYData : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evASLxyDataIs::kId: {
                const auto& data = static_cast<evASLxyDataIs&>(ev);
                const std::int32_t x = data.x;
                const std::int32_t y = data.y;
                return go(chart().waiting, [this, x, y] {
                    o().evaluateXY(x, y);
                    o().publishResults();
                });
            }
            case evASLDoStopTestVsrSensor::kId:
                return go(chart().waitForCmdExecution);
            case evASLCommandFailed::kId:
                return go(chart().sendingCommandFailed);
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CTestVsrSensor_waiting : public TLeaf {
    public:
        using TLeaf::TLeaf;
        void entryAction() override
        {
            TLeaf::entryAction();
            o().scheduleWaiting();
        }
        void exitAction() override { o().cancelWaiting(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == OMTimeoutEventId) {
                if (static_cast<OMTimeout&>(ev).getHandle() != o().mWaiting)
                    return OMTakeResult::Consumed;
                o().mWaiting = {};
                return go(chart().gettingXYData, [this] { o().getXYData(); });
            }
            if (ev.getId() == evASLDoStopTestVsrSensor::kId)
                return go(chart().switchingLedOff, [this] { o().startSwitchingOff(); });
            if (ev.getId() == evASLCommandFailed::kId)
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    // Stopped while a reading is in flight: that reading is not evaluated.
    class CTestVsrSensor_waitForCmdExecution : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLxyDataIs::kId)
                return go(chart().switchingLedOff, [this] { o().startSwitchingOff(); });
            if (ev.getId() == evASLCommandFailed::kId)
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_resettingLed : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLCommandDone::kId)
                return go(chart().checkingLedOff, [this] { o().addStep(o().mGetLed); });
            if (isFailure(ev))
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CTestVsrSensor_checkingLedOff : public TLeaf {
    public:
        using TLeaf::TLeaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evASLLedIsOn::kId) {
                if (static_cast<evASLLedIsOn&>(ev).ledOn != 0)
                    return go(chart().resettingLed, [this] { o().switchLed(false); });
                return go(chart().testVsrSensorIdle, [this] { o().sendCommandDone(); });
            }
            if (isFailure(ev))
                return go(chart().sendingCommandFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    CTestVsrSensor_ROOT root { *this };
    CTestVsrSensor_working working { *this, root, "working", OMInitial };
    CTestVsrSensor_testVsrSensorIdle testVsrSensorIdle { *this, working, "testVsrSensorIdle", OMInitial };
    TLeaf idle { *this, testVsrSensorIdle, "idle", OMInitial };
    CTestVsrSensor_sendingCommandFailed sendingCommandFailed { *this, testVsrSensorIdle, "sendingCommandFailed" };
    CTestVsrSensor_switchingLedOn switchingLedOn { *this, working, "switchingLedOn" };
    CTestVsrSensor_settingLed settingLed { *this, switchingLedOn, "settingLed", OMInitial };
    CTestVsrSensor_settingLed_running settingLed_running { *this, settingLed, "settingLed_running", OMInitial };
    CTestVsrSensor_settingLed_stopping settingLed_stopping { *this, settingLed, "settingLed_stopping" };
    CTestVsrSensor_checkingLedOn checkingLedOn { *this, switchingLedOn, "checkingLedOn" };
    CTestVsrSensor_running running { *this, checkingLedOn, "running", OMInitial };
    CTestVsrSensor_stopping stopping { *this, checkingLedOn, "stopping" };
    CTestVsrSensor_testRunning testRunning { *this, working, "testRunning" };
    CTestVsrSensor_gettingXYData gettingXYData { *this, testRunning, "gettingXYData", OMInitial };
    CTestVsrSensor_waiting waiting { *this, testRunning, "waiting" };
    CTestVsrSensor_waitForCmdExecution waitForCmdExecution { *this, testRunning, "waitForCmdExecution" };
    TComposite switchingLedOff { *this, working, "switchingLedOff" };
    CTestVsrSensor_resettingLed resettingLed { *this, switchingLedOff, "resettingLed", OMInitial };
    CTestVsrSensor_checkingLedOff checkingLedOff { *this, switchingLedOff, "checkingLedOff" };
    TLeaf terminationPrepared { *this, root, "terminationPrepared" };
};

CTestVsrSensor::CTestVsrSensor(OMThread* thread, CVSRReader* reader, CVSRWriter* writer)
    : OMReactive(thread)
    , CVsrCommand(reader, writer)
{
    ZEL_ASSERT(thread != nullptr && thread != OMThread::defaultThread());
    mChart.make(*this);
}

CTestVsrSensor::~CTestVsrSensor() { cancelWaiting(); }

void CTestVsrSensor::post(OMEvent* event)
{
    const bool posted = gen(event);
    ZEL_ASSERT(posted);
}

void CTestVsrSensor::describe(SERI::ISerContext& sink)
{
    CSeenAttribute<std::uint32_t> time("VSR_GETXYDATA_TIME", &mXYDataTime);
    sink.addSimpleAttribute(time);
    if (!time.wasTouched()) {
        mXYDataTime = kDefaultXYDataTimeMs;
        trace(TCSI::eTraceError,
            "ASL_CTestVsrSensor without VSR_GETXYDATA_TIME: taking " + std::to_string(kDefaultXYDataTimeMs));
    }
    CSeenAttribute<double> angle("VSR_ANGLE", &mAngle);
    sink.addSimpleAttribute(angle);
    if (!angle.wasTouched()) {
        mAngle = kDefaultAngle;
        trace(TCSI::eTraceError, "ASL_CTestVsrSensor without VSR_ANGLE: taking 0");
    }
}

void CTestVsrSensor::addStep(CVsrCommand* command)
{
    if (mRunner != nullptr && command != nullptr)
        mRunner->addCommand(command, this);
}

void CTestVsrSensor::switchLed(bool on)
{
    if (mLedAttempts < kLedAttemptMax) {
        CSetLed::setLedOn(on ? 1 : 0);
        addStep(mSetLed);
        ++mLedAttempts;
        return;
    }
    if (on)
        trace(TCSI::eTraceError, "cannot switch VSR-Foot-LED on");
    else
        info("cannot switch VSR-Foot-LED off");
    post(new evASLCommandFailed());
}

void CTestVsrSensor::startSwitchingOff()
{
    mLedAttempts = 0;
    switchLed(false);
}

void CTestVsrSensor::getXYData()
{
    info("getXYData");
    addStep(mGetXYData);
}

void CTestVsrSensor::clearResults()
{
    mXSum = 0.0;
    mYSum = 0.0;
    mBeta = 0.0;
    mPublishedX.reset();
    mPublishedY.reset();
    mPublishedDirection.reset();
}

void CTestVsrSensor::sendResponse(std::int32_t response)
{
    SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender::send(response);
}

void CTestVsrSensor::evaluateXY(std::int32_t xIncrements, std::int32_t yIncrements)
{
    const double a = mAngle * 2.0 * 3.1415926535 / 360.0;
    info("xIncrements= " + std::to_string(xIncrements));
    info("yIncrements= " + std::to_string(yIncrements));
    const double resolutionX = mVersions != nullptr ? static_cast<double>(mVersions->getResolutionX()) : 0.0;
    const double resolutionY = mVersions != nullptr ? static_cast<double>(mVersions->getResolutionY()) : 0.0;
    mX = xIncrements * resolutionX;
    mY = yIncrements * resolutionY;
    const double x = mX * std::cos(a) - mY * std::sin(a);
    const double y = -(mX * std::sin(a) + mY * std::cos(a));
    mXSum += x;
    mYSum += y;
    if (x > 0.0) {
        mBeta = std::atan(y / x) * 360.0 / 6.283185307;
        if (y < 0.0)
            mBeta += 360.0;
    } else if (x < 0.0) {
        mBeta = 180.0 - std::atan(y / -x) * 360.0 / 6.283185307;
    } else {
        mBeta = 0.0;
    }
    // One-sided on purpose: large negative sums stay.
    if (mXSum >= kSumLimit || mYSum >= kSumLimit) {
        mXSum = 0.0;
        mYSum = 0.0;
    }
    info("XSum= " + std::to_string(mXSum));
    info("YSum= " + std::to_string(mYSum));
    info("beta= " + std::to_string(mBeta));
}

void CTestVsrSensor::publishResults()
{
    if (!mPublishEnabled)
        return;
    if (mResetPending) {
        mResetPending = false;
        clearResults();
        sendResponse(SRCI::CMsgSRCTestResponse::eRunning);
        sendResponse(SRCI::CMsgSRCTestResponse::eRunning);
    }
    const auto publish = [this](std::int32_t id, PARI::CVariant* value) {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(id, value)));
    };
    const std::int32_t x = roundAway(mXSum);
    if (!mPublishedX || *mPublishedX != x) {
        publish(PARI::VSR_X_POSITION, new PARI::CVariant(x));
        mPublishedX = x;
    }
    const std::int32_t y = roundAway(mYSum);
    if (!mPublishedY || *mPublishedY != y) {
        publish(PARI::VSR_Y_POSITION, new PARI::CVariant(y));
        mPublishedY = y;
    }
    if (!mPublishedDirection || std::fabs(*mPublishedDirection - mBeta) >= 1e-13) {
        publish(PARI::VSR_DIRECTION, new PARI::CVariant(static_cast<float>(mBeta)));
        mPublishedDirection = mBeta;
    }
}

void CTestVsrSensor::sendCommandDone()
{
    info("sendCommandDone");
    if (mCallback != nullptr)
        mCallback->commandDone();
    if (mExecutor != nullptr)
        finish();
}

void CTestVsrSensor::scheduleWaiting()
{
    cancelWaiting();
    mWaiting = scheduleTimeout(mXYDataTime);
}

void CTestVsrSensor::cancelWaiting()
{
    if (mWaiting)
        cancelTimeout(mWaiting);
    mWaiting = {};
}

void CTestVsrSensor::startTest()
{
    mResetPending = true;
    post(new evASLDoStart());
}

void CTestVsrSensor::stopTest(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoStopTestVsrSensor(std::move(token)));
}

void CTestVsrSensor::prepareTerminate(SYMI::CConfirmationTokenPtr token)
{
    post(new evASLDoPrepareTerminate(std::move(token)));
}

// The test reads nothing from the foot itself; these complete the command.
void CTestVsrSensor::execute(IVSRFootCB* callback, IVsrCommandExecutor* executor)
{
    store(callback, executor);
    post(new evASLCommandDone());
}

void CTestVsrSensor::evaluate()
{
    if (mAnswer == 0x06)
        commandDone();
    else
        fail("CTestVsrSensor", mAnswer);
}

void CTestVsrSensor::onTimeElapsed() { commandTimeout(); }

void CTestVsrSensor::commandDone() { post(new evASLCommandDone()); }
void CTestVsrSensor::commandFailed() { post(new evASLCommandFailed()); }
void CTestVsrSensor::commandTimeout() { post(new evASLCommandTimeout()); }
void CTestVsrSensor::ledIsOn(bool on) { post(new evASLLedIsOn(on ? 1 : 0)); }
void CTestVsrSensor::xyDataIs(std::int32_t x, std::int32_t y) { post(new evASLxyDataIs(x, y)); }

bool CTestVsrSensor::isIdle() const { return mChart->testVsrSensorIdle.isActive(); }
bool CTestVsrSensor::isRunning() const { return mChart->testRunning.isActive(); }
bool CTestVsrSensor::isTerminationPrepared() const { return mChart->terminationPrepared.isActive(); }

} // namespace ASL
