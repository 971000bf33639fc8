#pragma once

#include "trace/tcsi/ctracearea.h"

namespace ESP {

// The trace area "ESP" of the embroidery stitch processor.
TCSI::CTraceArea& getTraceArea();

} // namespace ESP
