/*
 * Samples the motor current in a fixed period, publishes its average and feeds an over-current
 * state chart. initialize looks up the input, starts the chart and then the timer; each tick runs
 * through sample to process, which stores the raw value in a ring, converts it to mA and posts
 * either an over-current or a current-ok event. The chart judges the single sample, while
 * ZEL_CURRENT and the power evaluator work from the average. Which limit and offset apply depends
 * on whether the drive reports its low current as active.
 */
#include "drive/ums/ccurrentobserver.h"

#include "drive/ums/cdrive.h"
#include "drive/ums/cpowerevaluator.h"
#include "drive/ums/umsevents.h"
#include "drive/ums/umsexceptions.h"
#include "drive/ums/umstrace.h"
#include "frame/exmi/exceptions.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "io/iopi/ianaloginput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/ccvi/cconditionitems.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace UMS {

namespace {

    // A configured time of 0 or less becomes 1 ms; a negative one would otherwise turn into a huge
    // unsigned value.
    unsigned toTimeout(std::int32_t ms) { return static_cast<unsigned>(std::max(ms, 1)); }

} // namespace

// ROOT { idle (initial), warmUp (WarmUpTimeMs),
//        overCurrentException { overCurrent (initial), coolDown (CoolDownTimeMs) } }
struct CCurrentObserver::Chart : OMChart<CCurrentObserver, Chart> {
    using OMChart::OMChart;

    class CCurrentObserver_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CCurrentObserver_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toOverCurrent_CCurrentObserver_Event::kId)
                return go(chart().warmUp);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCurrentObserver_warmUp : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return toTimeout(o().mWarmUpTimeMs); }
        OMTakeResult onTimeout() override
        {
            // The exception belongs to this transition, so it is raised once for each warm-up that
            // runs out and not at each further sample above the limit.
            return go(chart().overCurrentException, [this] { o().raiseOverCurrent(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // One normal sample ends the warm-up, and the next over-current waits the full time
            // again. Further over-current events are not consumed here and leave the timeout
            // running.
            if (ev.getId() == toCurrentOk_CCurrentObserver_Event::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCurrentObserver_overCurrentException : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Handled in the composite, so a start raises the exception in overCurrent and in
            // coolDown alike, without changing the state or the running cool-down.
            if (ev.getId() == toStartDrive_CCurrentObserver_Event::kId) {
                o().raiseOverCurrent();
                return OMTakeResult::Consumed;
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CCurrentObserver_overCurrent : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toCurrentOk_CCurrentObserver_Event::kId)
                return go(chart().coolDown);
            return OMTakeResult::NotConsumed;
        }
    };

    class CCurrentObserver_coolDown : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return toTimeout(o().mCoolDownTimeMs); }
        OMTakeResult onTimeout() override { return go(chart().idle); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Back without a new exception. The next normal sample enters coolDown again, and its
            // time starts from the beginning.
            if (ev.getId() == toOverCurrent_CCurrentObserver_Event::kId)
                return go(chart().overCurrent);
            return OMTakeResult::NotConsumed;
        }
    };

    CCurrentObserver_ROOT root { *this };
    CCurrentObserver_idle idle { *this, root, OMInitial };
    CCurrentObserver_warmUp warmUp { *this, root };
    CCurrentObserver_overCurrentException overCurrentException { *this, root };
    CCurrentObserver_overCurrent overCurrent { *this, overCurrentException, OMInitial };
    CCurrentObserver_coolDown coolDown { *this, overCurrentException };
};

CCurrentObserver::CCurrentObserver(OMThread* thread, CDrive* drive)
    : OMReactive(thread)
    , mDrive(drive)
    , mRawObservable("Current (ADC)", getTraceArea(), 0)
    , mMilliVoltObservable("Current (ADC mV)", getTraceArea(), 0)
    , mMilliAmpereObservable("Current (mA)", getTraceArea(), 0)
{
    mChart.make(*this);
}

// The tick is stopped while the chart and the ring still exist.
CCurrentObserver::~CCurrentObserver() { stopTimer(); }

bool CCurrentObserver::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    return persistence != nullptr && persistence->loadObject(*this);
}

void CCurrentObserver::createPowerEvaluator()
{
    // May be called repeatedly: an evaluator that is already there is kept, with whatever was set
    // in it.
    if (mPowerEvaluator == nullptr)
        mPowerEvaluator = std::make_unique<CPowerEvaluator>();
}

void CCurrentObserver::initialize(SYMI::CConfirmationTokenPtr token)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points != nullptr && points->hasIOPoint(kInputPoint))
        mInput = IOPI::asAnalogInput(points->getIOPoint(kInputPoint));
    // A missing input fails the token, but the chart, the evaluator and the timer are started all
    // the same; sample then returns at each tick. The token itself may be null.
    if (mInput != nullptr) {
        mInput->startup();
        mInput->enable();
    } else {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Input not found: ") + kInputPoint);
        if (token)
            token->fail();
    }
    // The chart must run before the timer starts, because the samples post their events to it.
    if (!startBehavior() && token)
        token->fail();
    // The average divides by the whole ring, so these zeros count in it until ten samples have
    // been written.
    mRing.fill(0);
    mWrite = 0;
    createPowerEvaluator();
    mPowerEvaluator->start();
    restartSampling(kSlowPeriodMs);
}

bool CCurrentObserver::startBehavior()
{
    // The chart needs a thread of its own choice, not the default one. A second call finds the
    // behavior started and reports success.
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::isBehaviorStarted() || OMReactive::startBehavior();
}

void CCurrentObserver::onMessage(const UMSI::CMsgUMSDriveState& message)
{
    // Other drive states post nothing, as only a start has to be answered while the motor is
    // protected.
    if (message.mState == 1)
        postToChart(*this, new toStartDrive_CCurrentObserver_Event());
}

void CCurrentObserver::onMessage(const UMSI::CMsgUMSOverCurrentControl& message)
{
    // The ring keeps its contents over the change. Its ten samples span one second at the slow
    // period and 100 ms at the fast one.
    restartSampling(message.mStart ? kFastPeriodMs : kSlowPeriodMs);
}

void CCurrentObserver::sample()
{
    // Without the input the boot failed already; nothing is sampled.
    if (mInput == nullptr)
        return;
    std::int32_t raw = 0;
    // A failed read posts no event and leaves the ring alone, so a warm-up or cool-down already
    // running simply goes on.
    if (!mInput->getValue(raw, 1)) {
        getTraceArea().traceText(TCSI::eTraceError, std::string("Input not readable: ") + kInputPoint);
        return;
    }
    process(raw);
}

std::int32_t CCurrentObserver::toMilliAmperes(std::int32_t milliVolts) const
{
    // Without a drive the fast range applies.
    const bool low = mDrive != nullptr && mDrive->isLowCurrentActive();
    const std::int32_t offset = low ? mOffsetSlowMA : mOffsetFastMA;
    // With the default factor a lower voltage means a higher current: 2000 mV give -7492 + 8802 =
    // 1310 mA. The product is formed in 64 bits, so that a large factor does not overflow it.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(milliVolts) * mFactorM / 1000 + offset);
}

void CCurrentObserver::process(std::int32_t raw)
{
    const bool low = mDrive != nullptr && mDrive->isLowCurrentActive();
    const std::int32_t offset = low ? mOffsetSlowMA : mOffsetFastMA;
    const std::int32_t limit = low ? mOverCurrentSlowMA : mOverCurrentFastMA;
    mRing[mWrite] = raw;
    // The write position wraps, so the newest sample replaces the oldest.
    mWrite = (mWrite + 1) % kRingSize;
    const std::int64_t sum = std::accumulate(mRing.begin(), mRing.end(), std::int64_t { 0 });
    const auto average = static_cast<std::int32_t>(sum / static_cast<std::int64_t>(kRingSize));
    std::int32_t full = mInput != nullptr ? mInput->getRangeMax() : 0;
    // The range end is a divisor below; without an input, or with a range of 0, it becomes 1.
    if (full <= 0)
        full = 1;
    const auto milliVolts = static_cast<std::int32_t>(static_cast<std::int64_t>(raw) * mReferenceVoltageMV / full);
    const auto averageMilliVolts
        = static_cast<std::int32_t>(static_cast<std::int64_t>(average) * mReferenceVoltageMV / full);
    const std::int32_t milliAmperes = toMilliAmperes(milliVolts);
    mLastCurrent = milliAmperes;
    mRawObservable.value = raw;
    mMilliVoltObservable.value = milliVolts;
    mMilliAmpereObservable.value = milliAmperes;
    // A current equal to the limit is still normal. Each sample posts one of the two events, and
    // the state that is active decides whether it matters.
    if (milliAmperes > limit)
        postToChart(*this, new toOverCurrent_CCurrentObserver_Event());
    else
        postToChart(*this, new toCurrentOk_CCurrentObserver_Event());
    const auto averageMilliAmperes
        = static_cast<std::int32_t>(offset + static_cast<std::int64_t>(averageMilliVolts) * mFactorM / 1000);
    // Compared with the last published value and not with the previous average, so a slow drift
    // adds up until it is sent: from 1000, an average of 1050 stays silent and 1051 goes out.
    if (std::abs(averageMilliAmperes - mLastPublished) > 50) {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CURRENT, new PARI::CVariant(averageMilliAmperes),
                new PARI::CVariant(std::int32_t { 0 }), new PARI::CVariant(std::int32_t { 10000 }))));
        mLastPublished = averageMilliAmperes;
    }
    // The evaluator gets a sample each time, but the published value, which may differ from the
    // fresh average by up to 50 mA.
    if (mPowerEvaluator != nullptr)
        mPowerEvaluator->addSample(mLastPublished);
}

const char* CCurrentObserver::getStateName() const
{
    const Chart& c = *mChart;
    // Only the leaves are listed; while overCurrentException is active, one of its two children
    // gives the name. With no leaf active the result is an empty string.
    const std::pair<const OMState*, const char*> states[] = { { &c.idle, "idle" }, { &c.warmUp, "warmUp" },
        { &c.overCurrent, "overCurrent" }, { &c.coolDown, "coolDown" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CCurrentObserver::describe(SERI::ISerContext& sink)
{
    const std::pair<const char*, std::int32_t*> values[] = { { "OverCurrentFastMA", &mOverCurrentFastMA },
        { "OverCurrentSlowMA", &mOverCurrentSlowMA }, { "WarmUpTimeMs", &mWarmUpTimeMs }, { "FactorM", &mFactorM },
        { "OffsetFastMA", &mOffsetFastMA }, { "OffsetSlowMA", &mOffsetSlowMA },
        { "ReferenceVoltageMV", &mReferenceVoltageMV }, { "CoolDownTimeMs", &mCoolDownTimeMs } };
    for (const auto& [name, member] : values) {
        SERI::CSimpleAttribute<std::int32_t> attribute(name, member, false);
        sink.addSimpleAttribute(attribute);
    }
    // The evaluator is described as a nested object, so it has to exist even when initialize has
    // not run yet.
    createPowerEvaluator();
    SERI::CComplexAttribute evaluator("PowerEvaluator", mPowerEvaluator.get());
    sink.addComplexAttribute(evaluator);
}

void CCurrentObserver::raiseOverCurrent()
{
    ZEL_ASSERT(EXMI::IExmMGR::getInstance() != nullptr);
    raiseMainDriveBlocked(new EXMI::CZEL_MainDriveBlocked("Current overflow or Overheat"));
    // Clears the condition item along with the exception, so the drive counts as blocked there
    // too; this also happens when the chart raises again on a start.
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender::send(
        CCVI::kMainDriveUnblocked, false, false);
    getTraceArea().traceText(TCSI::eTraceError, "Main Motor Blocked: Current overflow or Overheat");
}

void CCurrentObserver::restartSampling(std::uint32_t periodMs)
{
    // The old period is stopped before the new one starts, even if both are equal, so the next
    // sample comes a full period after this call.
    if (isArmed())
        stopTimer();
    startTimerCyclic(periodMs);
}

} // namespace UMS
