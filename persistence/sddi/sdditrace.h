#pragma once

#include "trace/tcsi/ctracearea.h"

namespace SDDI {

// The trace area "SDDI" of the storage-device interfaces.
TCSI::CTraceArea& getTraceArea();

} // namespace SDDI
