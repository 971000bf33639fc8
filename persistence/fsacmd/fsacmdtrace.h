#pragma once

#include "trace/tcsi/ctracearea.h"

namespace FSACmd {

// The trace area "FSACmd" of the file-system and EEPROM script commands.
TCSI::CTraceArea& getTraceArea();

} // namespace FSACmd
