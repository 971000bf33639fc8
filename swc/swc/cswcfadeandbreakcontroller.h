#pragma once

#include "swc/swc/aswcobject.h"
#include "trace/tcsi/cobservablereactive.h"

namespace USCI {
class IUpperShaftControl;
}

namespace SWC {

// Serialises the fade and stop requests of a reached break: the machine runs
// regularly, fades, or waits for a requested stop position. Requests that do
// not fit the state are dropped, each kind is pending at most once, the
// others become calls on the upper-shaft control of the current sewing
// mode. SWC thread only.
class CSwcFadeAndBreakController : public TCSI::CObservableReactive, public ASwcObject {
public:
    explicit CSwcFadeAndBreakController(OMThread* thread);
    ~CSwcFadeAndBreakController() override;

    virtual void receiveEvSWCStopBottom();
    virtual void receiveEvSWCStopPreselected();
    virtual void receiveEvSWCStopTop();
    virtual void receiveEvSWCCancelFading();
    // At once, outside the chart.
    virtual void requestKickback();
    virtual void requestStartFadingByEvent();
    virtual void receiveEvSWCStartFading();
    virtual void receiveEvSWCStopPositionReached();

    // Traces a warning and answers false when the chart does not start.
    bool startBehavior() override;
    // The control back to its restricted maximum speed.
    void cancelFading();
    // Null clears it.
    void setUpperShaftControl(USCI::IUpperShaftControl* control) { mControl = control; }
    USCI::IUpperShaftControl* getUpperShaftControl() const { return mControl; }

    bool isRegularRunning() const;
    bool isFading() const;
    bool isWaitingForStopped() const;

private:
    struct Chart;
    void startFading();
    void stopAtTop();

    USCI::IUpperShaftControl* mControl = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace SWC
