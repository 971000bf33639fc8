#pragma once

#include "trace/tcsi/ctracearea.h"

namespace SDDWin32 {

// The trace area "SDDWin32" of the PC folder devices.
TCSI::CTraceArea& getTraceArea();

} // namespace SDDWin32
