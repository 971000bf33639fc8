#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

namespace ASL {

class IModeCB;
class IModeHandler;

// Which foot mode the system is in (stitch-regulator sewing, sensor test
// or neither); switches the mode handler and answers mode queries.
class CMode : public OMReactive {
public:
    CMode(OMThread* thread, IModeHandler* handler);
    ~CMode() override;

    void initialize(SYMI::CConfirmationTokenPtr token);
    void enterStitchRegulatorMode(SYMI::CConfirmationTokenPtr token);
    void testVsrSensor(SYMI::CConfirmationTokenPtr token);
    void prepareModeChange(SYMI::CConfirmationTokenPtr token);
    void prepareTermination(SYMI::CConfirmationTokenPtr token);
    void queryMode(IModeCB* callback);
    // The main machine hands its parameter handler over at its construction.
    void setModeHandler(IModeHandler* handler) { mHandler = handler; }

    bool isModeChanging() const;
    bool isTestVsrSensorMode() const;
    bool isTerminationPrepared() const;

private:
    struct Chart;
    void post(OMEvent* event);
    IModeHandler& handler();

    IModeHandler* mHandler;
    OMChartPtr<Chart> mChart;
};

} // namespace ASL
