#pragma once

#include "trace/tcsi/ctracearea.h"

namespace SDD {

// The trace area "SDD" of the storage-device manager.
TCSI::CTraceArea& getTraceArea();

} // namespace SDD
