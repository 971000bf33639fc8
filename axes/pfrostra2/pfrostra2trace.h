#pragma once

#include "trace/tcsi/ctracearea.h"

namespace PFROstra2 {

// The trace area "PFROstra2" of the presser-foot recognition.
TCSI::CTraceArea& getTraceArea();

} // namespace PFROstra2
