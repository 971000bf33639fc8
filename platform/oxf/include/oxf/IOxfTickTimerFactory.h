#pragma once

#include "oxf/OMOSFactory.h"

// A hook for the layer that owns the process's tick timer: the framework asks
// the first factory registered (OXF::setTickTimerFactory) for its tick.
class IOxfTickTimerFactory {
public:
    virtual ~IOxfTickTimerFactory();
    virtual OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback cb, void* arg) = 0;
    // True when the timer it makes may pause while no framework timeout is
    // pending and nothing holds the tick (OXF::holdTick): a factory whose
    // callback drives timers of its own answers true only when those hold the
    // tick while they are armed. False by default: the tick never pauses.
    virtual bool tickOnDemand() const;
    // Never called by the framework.
    virtual OMOSTimer* createRealTimeTimer(OMTickCallback cb, void* arg) = 0;
};
