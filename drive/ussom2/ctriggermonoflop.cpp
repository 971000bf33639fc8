#include "drive/ussom2/ctriggermonoflop.h"

#include "drive/ussom2/usstrace.h"
#include "frame/exmi/exceptions.h"
#include "frame/mmu/ctypedevent.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/ossi/ossiassert.h"
#include "frame/twd/cthreadwatchdog.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/tcsi/ctracearea.h"

#include <string>

namespace USS {

namespace {

    class toStartTrigger_CTriggerMonoFlop_Event
        : public MMU::CTypedEvent<toStartTrigger_CTriggerMonoFlop_Event, 31000, 0, CTriggerMonoFlop> {
    public:
        ZEL_EVENT(toStartTrigger_CTriggerMonoFlop_Event)
    };
    class toStopTrigger_CTriggerMonoFlop_Event
        : public MMU::CTypedEvent<toStopTrigger_CTriggerMonoFlop_Event, 31001, 0, CTriggerMonoFlop> {
    public:
        ZEL_EVENT(toStopTrigger_CTriggerMonoFlop_Event)
    };

    // A missing clock output fails the boot step with its name instead of
    // asserting: the points come from the network file in the data folder.
    IOPI::IDigitalOutput* findOutput(const char* name)
    {
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        IOPI::IDigitalOutput* output = nullptr;
        if (points != nullptr && points->hasIOPoint(name))
            output = IOPI::asDigitalOutput(points->getIOPoint(name));
        if (output == nullptr)
            getTraceArea().traceText(TCSI::eTraceError, std::string("Output not found: ") + name);
        return output;
    }

} // namespace

// ROOT { idle (initial), waitFFStart1 (5 ms), waitFFStart2 (5 ms), triggerMF }
struct CTriggerMonoFlop::Chart : OMChart<CTriggerMonoFlop, Chart> {
    using OMChart::OMChart;

    class CTriggerMonoFlop_ROOT : public Root {
    public:
        using Root::Root;
        void entryAction() override
        {
            o().set(o().mMonoFlop, 0);
            o().set(o().mFlipFlop, 0);
        }
    };

    class CTriggerMonoFlop_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != toStartTrigger_CTriggerMonoFlop_Event::kId)
                return OMTakeResult::NotConsumed;
            return go(chart().waitFFStart1, [this] {
                o().mWatchDog->rearm();
                o().pulse(o().mMonoFlop);
            });
        }
    };

    class CTriggerMonoFlop_waitFFStart1 : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return 5; }
        OMTakeResult onTimeout() override
        {
            return go(chart().waitFFStart2, [this] { o().pulse(o().mFlipFlop); });
        }
    };

    class CTriggerMonoFlop_waitFFStart2 : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return 5; }
        OMTakeResult onTimeout() override { return go(chart().triggerMF); }
    };

    class CTriggerMonoFlop_triggerMF : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            o().pulse(o().mMonoFlop);
            o().startTimerCyclic(o().mPeriodMs);
        }
        void exitAction() override { o().stopTimer(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toStopTrigger_CTriggerMonoFlop_Event::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    CTriggerMonoFlop_ROOT root { *this };
    CTriggerMonoFlop_idle idle { *this, root, OMInitial };
    CTriggerMonoFlop_waitFFStart1 waitFFStart1 { *this, root };
    CTriggerMonoFlop_waitFFStart2 waitFFStart2 { *this, root };
    CTriggerMonoFlop_triggerMF triggerMF { *this, root };
};

CTriggerMonoFlop::CTriggerMonoFlop(OMThread* thread)
    : OMReactive(thread)
    , mWatchDog(std::make_unique<TWD::CThreadWatchDog>(thread))
{
    mChart.make(*this);
}

CTriggerMonoFlop::~CTriggerMonoFlop() { stopTimer(); }

bool CTriggerMonoFlop::resolveOutputs()
{
    mFlipFlop = findOutput(kFlipFlopClockPoint);
    mMonoFlop = findOutput(kMonoFlopClockPoint);
    return mFlipFlop != nullptr && mMonoFlop != nullptr;
}

void CTriggerMonoFlop::initialize(SYMI::CConfirmationTokenPtr token, std::uint32_t periodMs)
{
    mPeriodMs = periodMs;
    // The working threads at normal OS priority or lower: a parasite on
    // every thread would hold more than half of the process's 60 message
    // timers, and a burst of messages that start timers would exhaust them.
    mWatchDog->attach(100, 0, token);
    bool ready = mFlipFlop != nullptr && mMonoFlop != nullptr;
    for (IOPI::IDigitalOutput* output : { mFlipFlop, mMonoFlop }) {
        if (output == nullptr)
            continue;
        const bool started = output->startup();
        const bool enabled = output->enable();
        ready = ready && started && enabled;
    }
    if (!ready || !startBehavior()) {
        if (token)
            token->fail();
    }
}

bool CTriggerMonoFlop::startBehavior()
{
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

void CTriggerMonoFlop::startTrigger()
{
    toStartTrigger_CTriggerMonoFlop_Event ev;
    dispatchNow(ev);
}

void CTriggerMonoFlop::stopTrigger()
{
    toStopTrigger_CTriggerMonoFlop_Event ev;
    dispatchNow(ev);
}

void CTriggerMonoFlop::onMessage(const MSGI::CMsgTimer&)
{
    if (!mChart->triggerMF.isActive())
        return;
    pulse(mMonoFlop);
    if (mWatchDog->check())
        return;
    // Without retriggering the monoflop runs out and the circuit cuts the
    // motor.
    stopTrigger();
    auto* exception = new EXMI::CZEL_ThreadWatchdogDeadlineMissed("A Process has missed its deadline!", 1);
    if (EXMI::IExmMGR* manager = EXMI::IExmMGR::getInstance())
        manager->raiseException(exception);
    else
        EXMI::CExceptionRef drop(exception);
}

bool CTriggerMonoFlop::isTriggering() const { return mChart->triggerMF.isActive(); }

void CTriggerMonoFlop::pulse(IOPI::IDigitalOutput* output)
{
    for (int i = 0; i < kPulseLength; ++i)
        set(output, 1);
    set(output, 0);
}

void CTriggerMonoFlop::set(IOPI::IDigitalOutput* output, std::int32_t value)
{
    if (output != nullptr)
        output->setValue(value);
}

} // namespace USS
