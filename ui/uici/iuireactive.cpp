/*
 * Runs the life cycle of a UI thing as a statechart. The public calls only post events; the chart
 * handles them later and calls doInitialize(), doDeinitialize(), startChildren() or
 * terminateChildren() as part of a transition. The two long steps wrap the caller's token in a new
 * one that reports back to this object, and its last release posts the event that moves the chart
 * on. An event that neither the active state nor a state around it takes is dropped, not kept for
 * later. startBehavior() comes first, since it binds the chart to its thread and starts it.
 */
#include "ui/uici/iuireactive.h"

#include "oxf/OMChart.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tcsiassert.h"
#include "ui/uici/uicievents.h"
#include "ui/uici/uicitrace.h"

namespace UICI {

namespace {
    // Tests the level before it opens a line, so nothing is written while info tracing is off.
    void traceInfo(const char* text)
    {
        TCSI::CTraceArea& area = getTraceArea();
        if (!area.isEnabled(TCSI::eTraceInfo))
            return;
        TCSI::TTraceLine line = area.openLine(TCSI::eTraceInfo, TCSI::eKindDefault);
        line->writeText(text);
    }
} // namespace

// ROOT { UIReactive { uninitialized (initial), initializing,
//        ready { initialized (initial), started }, uninitializing } }
struct IUIReactive::Chart : OMChart<IUIReactive, Chart> {
    using OMChart::OMChart;

    class IUIReactive_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Gets what the inner states return as NotConsumed and offers it to handleOuterEvent(). That
    // makes the hook work independently of the current inner state.
    class IUIReactive_UIReactive : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            return o().handleOuterEvent(ev) ? OMTakeResult::Consumed : OMTakeResult::NotConsumed;
        }
    };

    class IUIReactive_uninitialized : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            switch (ev.getId()) {
            case evUICIInitialize::kId: {
                // The local and the lambda hold references of their own. Even if doInitialize()
                // keeps none, the step cannot complete before these are gone.
                CUIConfirmationTokenPtr token = static_cast<evUICIInitialize&>(ev).getToken();
                return go(chart().initializing, [this, token] { o().doInitialize(token); });
            }
            case evUICITerminate::kId:
                // Of the states here, this is the one that acts on terminate: the children end
                // first, then the chart itself. A ready thing must be deinitialized before a
                // terminate has any effect, unless an override takes the event.
                o().terminateChildren();
                return terminate();
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class IUIReactive_initializing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICIConfirmDone::kId)
                return go(chart().initialized);
            // A failed initialize leads back to the start, from where initialize() can be posted
            // again.
            if (ev.getId() == evUICIConfirmFailed::kId)
                return go(chart().uninitialized);
            return OMTakeResult::NotConsumed;
        }
    };

    class IUIReactive_ready : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Deinitialize is tested here and not in the leaves, so it works from initialized and
            // from started alike. Other events go to the hook, and those it refuses pass on to the
            // outer state.
            if (ev.getId() != evUICIDeInitialize::kId)
                return o().handleReadyEvent(ev) ? OMTakeResult::Consumed : OMTakeResult::NotConsumed;
            CUIConfirmationTokenPtr token = static_cast<evUICIDeInitialize&>(ev).getToken();
            return go(chart().uninitializing, [this, token] { o().doDeinitialize(token); });
        }
    };

    class IUIReactive_initialized : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Start is taken in this leaf alone. One posted during initializing is lost, and a
            // second one in started does not start the children again.
            if (ev.getId() == evUICIStart::kId)
                return go(chart().started, [this] { o().startChildren(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class IUIReactive_started : public Leaf {
    public:
        using Leaf::Leaf;
    };

    class IUIReactive_uninitializing : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evUICIConfirmDone::kId)
                return go(chart().uninitialized);
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are built in the order of declaration, and a state takes its parent by reference, so
    // a parent must stand above its children. OMInitial marks the child that is entered by
    // default.
    IUIReactive_ROOT root { *this };
    IUIReactive_UIReactive uiReactive { *this, root, OMInitial };
    IUIReactive_uninitialized uninitialized { *this, uiReactive, OMInitial };
    IUIReactive_initializing initializing { *this, uiReactive };
    IUIReactive_ready ready { *this, uiReactive };
    IUIReactive_initialized initialized { *this, ready, OMInitial };
    IUIReactive_started started { *this, ready };
    IUIReactive_uninitializing uninitializing { *this, uiReactive };
};

IUIReactive::IUIReactive(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

// Defaulted here because Chart is a complete type at this point, while the header only declares
// it.
IUIReactive::~IUIReactive() = default;

void IUIReactive::post(OMEvent* event)
{
    const bool accepted = gen(event);
    ZEL_ASSERT(accepted);
}

void IUIReactive::initialize(CUIConfirmationTokenPtr token)
{
    // Set before the post, because the completion can follow on another thread and overrides of
    // onUIConfirmDone() read it to learn which step has ended.
    mPending = eInitialize;
    // The caller's token becomes the parent of the new one, which keeps the caller's step open
    // until this thing is done. It may be null when nobody waits.
    post(new evUICIInitialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(token, this))));
}

void IUIReactive::deinitialize(CUIConfirmationTokenPtr token)
{
    mPending = eDeinitialize;
    post(new evUICIDeInitialize(CUIConfirmationTokenPtr(new CUIConfirmationToken(token, this))));
}

void IUIReactive::start() { post(new evUICIStart()); }

void IUIReactive::terminate() { post(new evUICITerminate()); }

bool IUIReactive::startBehavior(OMThread* thread)
{
    setThread(thread);
    // The children are started only once the thing's own chart runs; a failure here leaves them
    // untouched.
    if (!OMReactive::startBehavior())
        return false;
    return getContainer().startBehavior(thread);
}

// Clears the pending step, so an override that needs to know which one ended must read
// getPending() before it calls this.
void IUIReactive::onUIConfirmDone()
{
    traceInfo("IUIReactive::onUIConfirmDone");
    post(new evUICIConfirmDone());
    mPending = eNone;
}

void IUIReactive::onUIConfirmFailed()
{
    traceInfo("IUIReactive::onUIConfirmFailed");
    post(new evUICIConfirmFailed());
    mPending = eNone;
}

bool IUIReactive::handleOuterEvent(OMEvent&) { return false; }

bool IUIReactive::handleReadyEvent(OMEvent&) { return false; }

void IUIReactive::startChildren() { getContainer().start(); }

void IUIReactive::terminateChildren() { getContainer().terminate(); }

bool IUIReactive::isUninitialized() const { return mChart->uninitialized.isActive(); }

bool IUIReactive::isInitializing() const { return mChart->initializing.isActive(); }

// False again once started: both are leaves of ready, and one of them is active at a time.
bool IUIReactive::isInitialized() const { return mChart->initialized.isActive(); }

bool IUIReactive::isStarted() const { return mChart->started.isActive(); }

bool IUIReactive::isUninitializing() const { return mChart->uninitializing.isActive(); }

} // namespace UICI
