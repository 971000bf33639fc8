#include "drive/ussom2/cuppershaftsecurity.h"

#include "drive/ussom2/cinputpollercontext.h"
#include "drive/ussom2/ctriggermonoflop.h"
#include "drive/ussom2/usstrace.h"
#include "frame/mmu/ctypedevent.h"
#include "frame/ossi/ossiassert.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <algorithm>
#include <utility>

namespace USS {

namespace {

    class toKeySense_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toKeySense_CUpperShaftSecurity_Event, 31000, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toKeySense_CUpperShaftSecurity_Event)
    };
    class toKeyRelease_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toKeyRelease_CUpperShaftSecurity_Event, 31001, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toKeyRelease_CUpperShaftSecurity_Event)
    };
    class toMotorCtrlOn_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toMotorCtrlOn_CUpperShaftSecurity_Event, 31002, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toMotorCtrlOn_CUpperShaftSecurity_Event)
    };
    class toMotorCtrlOff_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toMotorCtrlOff_CUpperShaftSecurity_Event, 31003, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toMotorCtrlOff_CUpperShaftSecurity_Event)
    };
    class toActivateMsg_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toActivateMsg_CUpperShaftSecurity_Event, 31004, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toActivateMsg_CUpperShaftSecurity_Event)
    };
    class toDeactivateMsg_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toDeactivateMsg_CUpperShaftSecurity_Event, 31005, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toDeactivateMsg_CUpperShaftSecurity_Event)
    };
    class toThreadFailed_CUpperShaftSecurity_Event
        : public MMU::CTypedEvent<toThreadFailed_CUpperShaftSecurity_Event, 31006, 0, CUpperShaftSecurity> {
    public:
        ZEL_EVENT(toThreadFailed_CUpperShaftSecurity_Event)
    };

    template <class T> void addAttribute(SERI::ISerContext& sink, const char* name, T& member)
    {
        SERI::CSimpleAttribute<T> attribute(name, &member, false);
        sink.addSimpleAttribute(attribute);
    }

    // A stored time of 0 or less runs out at once: to the framework a
    // timeout of 0 is none, which would hold the security up for good.
    unsigned toTimeout(std::int64_t ms) { return static_cast<unsigned>(std::clamp<std::int64_t>(ms, 1, 0xFFFFFFFF)); }

} // namespace

// ROOT { inaktiv (initial), waitCTL (TimeWaitCtlMs),
//        triggerState { activate (initial, TimeOutUSS), hold, waitRetrigger (WaitRetriggerMs) },
//        threadFailed }
struct CUpperShaftSecurity::Chart : OMChart<CUpperShaftSecurity, Chart> {
    using OMChart::OMChart;

    class CUpperShaftSecurity_ROOT : public Root {
    public:
        using Root::Root;
        void entryAction() override
        {
            o().publish(false);
            for (CInputPollerContext* context :
                { o().mFootControlInput.get(), o().mKeyInput.get(), o().mMainMotorInput.get() }) {
                ZEL_ASSERT(context != nullptr);
                if (context != nullptr)
                    context->startPolling();
            }
        }
    };

    class CUpperShaftSecurity_inaktiv : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toKeySense_CUpperShaftSecurity_Event::kId)
                return go(chart().waitCTL, [this] { o().mTrigger->startTrigger(); });
            if (ev.getId() == toThreadFailed_CUpperShaftSecurity_Event::kId)
                return go(chart().threadFailed);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_waitCTL : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return toTimeout(o().mTimeWaitCtlMs); }
        OMTakeResult onTimeout() override
        {
            if (o().mMainMotorInput->getLastValue())
                return go(chart().activate, [this] { o().publish(true); });
            return go(chart().inaktiv, [this] { o().mTrigger->stopTrigger(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toThreadFailed_CUpperShaftSecurity_Event::kId)
                return go(chart().threadFailed, [this] { o().mTrigger->stopTrigger(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_triggerState : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toMotorCtrlOff_CUpperShaftSecurity_Event::kId)
                return go(chart().inaktiv, [this] { o().release(); });
            if (ev.getId() == toThreadFailed_CUpperShaftSecurity_Event::kId)
                return go(chart().threadFailed, [this] { o().release(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_activate : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return toTimeout(o().mTimeOutUSS); }
        OMTakeResult onTimeout() override
        {
            return go(chart().inaktiv, [this] { o().release(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toKeySense_CUpperShaftSecurity_Event::kId)
                return go(*this);
            if (ev.getId() == toActivateMsg_CUpperShaftSecurity_Event::kId)
                return go(chart().hold);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_hold : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toDeactivateMsg_CUpperShaftSecurity_Event::kId)
                return go(chart().waitRetrigger);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_waitRetrigger : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return toTimeout(o().mWaitRetriggerMs); }
        OMTakeResult onTimeout() override
        {
            return go(chart().inaktiv, [this] {
                o().mTrigger->stopTrigger();
                o().publish(false);
            });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == toKeySense_CUpperShaftSecurity_Event::kId)
                return go(chart().activate);
            if (ev.getId() == toActivateMsg_CUpperShaftSecurity_Event::kId)
                return go(chart().hold);
            return OMTakeResult::NotConsumed;
        }
    };

    class CUpperShaftSecurity_threadFailed : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override
        {
            getTraceArea().traceText(TCSI::eTraceError, "SW Failure - No Retrigger possible");
        }
    };

    CUpperShaftSecurity_ROOT root { *this };
    CUpperShaftSecurity_inaktiv inaktiv { *this, root, OMInitial };
    CUpperShaftSecurity_waitCTL waitCTL { *this, root };
    CUpperShaftSecurity_triggerState triggerState { *this, root };
    CUpperShaftSecurity_activate activate { *this, triggerState, OMInitial };
    CUpperShaftSecurity_hold hold { *this, triggerState };
    CUpperShaftSecurity_waitRetrigger waitRetrigger { *this, triggerState };
    CUpperShaftSecurity_threadFailed threadFailed { *this, root };
};

CUpperShaftSecurity::CUpperShaftSecurity(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CUpperShaftSecurity::~CUpperShaftSecurity() = default;

bool CUpperShaftSecurity::resolveRelations()
{
    OMThread* thread = OMReactive::getThread();
    mKeyInput = std::make_unique<CInputPollerContext>(kKeyPoint, thread, *this);
    mFootControlInput = std::make_unique<CInputPollerContext>(kFootControlPoint, thread, *this);
    mMainMotorInput = std::make_unique<CInputPollerContext>(kMainMotorPoint, thread, *this);
    mTrigger = std::make_unique<CTriggerMonoFlop>(thread);
    return mTrigger->resolveOutputs();
}

bool CUpperShaftSecurity::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    const bool loaded = persistence != nullptr && persistence->loadObject(*this);
    bool inputs = true;
    for (CInputPollerContext* context : { mKeyInput.get(), mFootControlInput.get(), mMainMotorInput.get() })
        inputs = context != nullptr && context->checkPoint() && inputs;
    return loaded && inputs;
}

void CUpperShaftSecurity::initialize(SYMI::CConfirmationTokenPtr token)
{
    mFootControlInput->initialize(token);
    mKeyInput->initialize(token);
    mMainMotorInput->initialize(token);
    mTrigger->initialize(token, mTimeOutMonoFlopMs);
    if (!startBehavior() && token)
        token->fail();
}

bool CUpperShaftSecurity::startBehavior()
{
    ZEL_ASSERT(OMReactive::getThread() != OMThread::defaultThread());
    return OMReactive::startBehavior();
}

void CUpperShaftSecurity::onInputChanged(CInputPollerContext* context, bool value)
{
    if (context == mKeyInput.get() || context == mFootControlInput.get()) {
        if (value) {
            toKeySense_CUpperShaftSecurity_Event ev;
            take(ev);
        } else {
            toKeyRelease_CUpperShaftSecurity_Event ev;
            take(ev);
        }
        return;
    }
    if (context == mMainMotorInput.get() && context != nullptr) {
        if (value) {
            toMotorCtrlOn_CUpperShaftSecurity_Event ev;
            take(ev);
        } else {
            toMotorCtrlOff_CUpperShaftSecurity_Event ev;
            take(ev);
        }
        return;
    }
    ZEL_ASSERT(false);
}

void CUpperShaftSecurity::threadFailed()
{
    toThreadFailed_CUpperShaftSecurity_Event ev;
    take(ev);
}

void CUpperShaftSecurity::onMessage(const USSI::CMsgUSSSet& message)
{
    if (message.mActivate) {
        toActivateMsg_CUpperShaftSecurity_Event ev;
        take(ev);
    } else {
        toDeactivateMsg_CUpperShaftSecurity_Event ev;
        take(ev);
    }
}

const char* CUpperShaftSecurity::getStateName() const
{
    const Chart& c = *mChart;
    const std::pair<const OMState*, const char*> states[]
        = { { &c.inaktiv, "inaktiv" }, { &c.waitCTL, "waitCTL" }, { &c.activate, "activate" }, { &c.hold, "hold" },
              { &c.waitRetrigger, "waitRetrigger" }, { &c.threadFailed, "threadFailed" } };
    for (const auto& [state, name] : states)
        if (state->isActive())
            return name;
    return "";
}

void CUpperShaftSecurity::describe(SERI::ISerContext& sink)
{
    addAttribute(sink, "PollingRate", mPollingRate);
    addAttribute(sink, "TimeOutUSS", mTimeOutUSS);
    addAttribute(sink, "TimeWaitCtlMs", mTimeWaitCtlMs);
    addAttribute(sink, "WaitRetriggerMs", mWaitRetriggerMs);
    addAttribute(sink, "TimeOutMonoFlopMs", mTimeOutMonoFlopMs);
}

void CUpperShaftSecurity::publish(bool active) { USSI::CMsgUSSState::CMsgUSSStateSender::send(active); }

void CUpperShaftSecurity::release()
{
    publish(false);
    mTrigger->stopTrigger();
}

void CUpperShaftSecurity::take(OMEvent& ev)
{
    // Events before the chart runs (a poller telling its first value) have
    // nothing to change.
    if (isBehaviorStarted())
        dispatchNow(ev);
}

} // namespace USS
