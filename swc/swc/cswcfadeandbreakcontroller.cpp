/*
 * Decides through a small state chart which fade and stop requests reach the upper-shaft control.
 * The receive methods only post events; the calls on the control are made by the actions of the
 * transitions those events trigger. A stop leads from running to waitingForStopped, and the
 * reached stop position leads back with the speed restored. The two request methods go round the
 * chart and call the control directly. The control may be null: the chart then changes state all
 * the same and only the call is left out.
 */
#include "swc/swc/cswcfadeandbreakcontroller.h"

#include "drive/usci/iuppershaftcontrol.h"
#include "oxf/OMChart.h"
#include "swc/swc/swcevents.h"
#include "swc/swc/swctrace.h"
#include "trace/tcsi/tracetypes.h"

namespace SWC {

// ROOT { main { running (initial) { regularRunning (initial), fading }, waitingForStopped } }
struct CSwcFadeAndBreakController::Chart : OMChart<CSwcFadeAndBreakController, CSwcFadeAndBreakController::Chart> {
    using OMChart::OMChart;

    class CSwcFadeAndBreakController_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CSwcFadeAndBreakController_main : public Composite {
    public:
        using Composite::Composite;
    };

    // Every entry puts the motor back to its restricted maximum speed.
    class CSwcFadeAndBreakController_running : public Composite {
    public:
        using Composite::Composite;
        // With no control set, cancelFading() only leaves a warning in the trace and the state is
        // entered regardless.
        void enterDefault() override
        {
            enterState();
            o().cancelFading();
            chart().regularRunning.enterDefault();
        }
        // The stops are handled here because neither child consumes them, so they work from
        // regularRunning and from fading alike. Of the three, only the stop at the top traces a
        // null control.
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            USCI::IUpperShaftControl* control = o().mControl;
            switch (ev.getId()) {
            case evSWCStopBottom::kId:
                return go(chart().waitingForStopped, [control] {
                    if (control != nullptr)
                        control->stopNeedleDown(false);
                });
            case evSWCStopTop::kId:
                return go(chart().waitingForStopped, [this] { o().stopAtTop(); });
            case evSWCStopPreselected::kId:
                return go(chart().waitingForStopped, [control] {
                    if (control != nullptr)
                        control->stopAtStopPosition(false);
                });
            default:
                return OMTakeResult::NotConsumed;
            }
        }
    };

    class CSwcFadeAndBreakController_regularRunning : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { traceText(TCSI::eTraceInfo, " -----> regularSewing entered "); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // Taken only in this state: a further start while fading is not consumed, so the
            // fading speed is applied once per fade.
            if (ev.getId() == evSWCStartFading::kId)
                return go(chart().fading, [this] { o().startFading(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcFadeAndBreakController_fading : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // A cancel counts only while fading. In waitingForStopped it is not consumed and so
            // cannot disturb a requested stop.
            if (ev.getId() == evSWCCancelFading::kId)
                return go(chart().regularRunning, [this] { o().cancelFading(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CSwcFadeAndBreakController_waitingForStopped : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The only event that leaves this state. Further stops, fades and cancels are not
            // consumed until it arrives, so the first requested stop position stands.
            if (ev.getId() == evSWCStopPositionReached::kId)
                return go(chart().running, [this] { o().cancelFading(); });
            return OMTakeResult::NotConsumed;
        }
    };

    // Members are constructed in this order and each state takes a reference to its parent, so a
    // parent must stay above its children. OMInitial marks the child that is entered by default.
    CSwcFadeAndBreakController_ROOT root { *this };
    CSwcFadeAndBreakController_main main { *this, root, OMInitial };
    CSwcFadeAndBreakController_running running { *this, main, OMInitial };
    CSwcFadeAndBreakController_regularRunning regularRunning { *this, running, OMInitial };
    CSwcFadeAndBreakController_fading fading { *this, running };
    CSwcFadeAndBreakController_waitingForStopped waitingForStopped { *this, main };
};

CSwcFadeAndBreakController::CSwcFadeAndBreakController(OMThread* thread)
    : OMReactive(thread)
{
    mChart.make(*this);
}

CSwcFadeAndBreakController::~CSwcFadeAndBreakController() = default;

bool CSwcFadeAndBreakController::startBehavior()
{
    if (CObservableReactive::startBehavior())
        return true;
    traceText(TCSI::eTraceWarning, " CSwcFadeAndBreakController::startBehavior() failed !!!");
    return false;
}

void CSwcFadeAndBreakController::receiveEvSWCStopBottom() { postEvent<evSWCStopBottom>(*this); }
void CSwcFadeAndBreakController::receiveEvSWCStopPreselected() { postEvent<evSWCStopPreselected>(*this); }
void CSwcFadeAndBreakController::receiveEvSWCStopTop() { postEvent<evSWCStopTop>(*this); }
void CSwcFadeAndBreakController::receiveEvSWCCancelFading() { postEvent<evSWCCancelFading>(*this); }
void CSwcFadeAndBreakController::receiveEvSWCStartFading() { postEvent<evSWCStartFading>(*this); }
void CSwcFadeAndBreakController::receiveEvSWCStopPositionReached() { postEvent<evSWCStopPositionReached>(*this); }

void CSwcFadeAndBreakController::requestKickback()
{
    if (mControl != nullptr)
        mControl->startKickback();
}

// Calls the control's startFading(), whereas the chart's own step calls applyFadingSpeed(). The
// chart is not told: isFading() turns true only once evSWCStartFading has been handled.
void CSwcFadeAndBreakController::requestStartFadingByEvent()
{
    if (mControl != nullptr)
        mControl->startFading();
}

void CSwcFadeAndBreakController::cancelFading()
{
    if (mControl != nullptr)
        mControl->cancelFading();
    else
        traceText(TCSI::eTraceWarning,
            " --> CSwcFadeAndBreakController::cancelFading()  itsIUpperShaftControl  not available");
}

// Runs as the action of the transition into fading, so a missing control does not keep the chart
// from entering that state.
void CSwcFadeAndBreakController::startFading()
{
    if (mControl != nullptr)
        mControl->applyFadingSpeed();
    else
        traceText(TCSI::eTraceWarning,
            " --> CSwcFadeAndBreakController::startFading()  itsIUpperShaftControl  not available");
}

void CSwcFadeAndBreakController::stopAtTop()
{
    if (mControl != nullptr)
        mControl->stopNeedleUp(false);
    else
        traceText(TCSI::eTraceInfo, " --> itsIUpperShaftControl  not available");
}

bool CSwcFadeAndBreakController::isRegularRunning() const { return mChart->regularRunning.isActive(); }
bool CSwcFadeAndBreakController::isFading() const { return mChart->fading.isActive(); }
bool CSwcFadeAndBreakController::isWaitingForStopped() const { return mChart->waitingForStopped.isActive(); }

} // namespace SWC
