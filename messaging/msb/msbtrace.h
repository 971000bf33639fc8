#pragma once

#include "trace/tcsi/ctracearea.h"

namespace MSB {

// The trace area "MSB" of the message bus.
TCSI::CTraceArea& getTraceArea();

} // namespace MSB
