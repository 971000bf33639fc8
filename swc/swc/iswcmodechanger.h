#pragma once

#include "frame/symi/cconfirmationtoken.h"
#include "oxf/OMReactive.h"

#include <cstdint>

namespace SWC {

// What the manager asks of the sewing-mode chart: its boot steps, the two
// triggers it dispatches at once, the run-mode entries and the termination,
// which post their events to the chart, and the flags of its sewing states.
class ISwcModeChanger : public OMReactive {
public:
    using OMReactive::OMReactive;

    // The controller's configuration and further loads.
    virtual bool readConfiguration() = 0;
    // Starts the chart, then initialises the controller.
    virtual bool initialize() = 0;
    // Dispatches the start trigger.
    virtual void start() = 0;
    // Dispatches the prepare trigger with the target mode.
    virtual void prepareModeChange(std::int32_t runMode, std::int32_t subMode) = 0;
    virtual bool isInSewingMode() const = 0;
    virtual bool isSewingSilent() const = 0;

    // Each posts its event with the token; the step is confirmed when the
    // chart has dispatched and destroyed it.
    void enterSewingMode(SYMI::CConfirmationTokenPtr token);
    void enterVsrSewingMode(SYMI::CConfirmationTokenPtr token);
    void enterFreeHandSewingMode(SYMI::CConfirmationTokenPtr token);
    void enterServiceBalanceAdjustmentMode(SYMI::CConfirmationTokenPtr token);
    void enterEmbroideryMode(SYMI::CConfirmationTokenPtr token);
    void prepareTerminate(SYMI::CConfirmationTokenPtr token);
    void terminate();
};

// What the manager asks of the stitch manager.
class IStitchManager {
public:
    virtual ~IStitchManager() = default;
    // False when its chart does not start.
    virtual bool startBehavior() = 0;
};

} // namespace SWC
