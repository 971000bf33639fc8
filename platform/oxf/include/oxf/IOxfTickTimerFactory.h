#pragma once

#include "oxf/OMOSFactory.h"

// A hook for the layer that owns the process's tick timer: the framework asks
// the first factory registered (OXF::setTickTimerFactory) for its tick.
class IOxfTickTimerFactory {
public:
  virtual ~IOxfTickTimerFactory();
  virtual OMOSTimer* createTickTimer(unsigned tickMs, OMTickCallback cb, void* arg) = 0;
  // Never called by the framework.
  virtual OMOSTimer* createRealTimeTimer(OMTickCallback cb, void* arg) = 0;
};
