#pragma once

#include "frame/symi/csystemmodefilter.h"
#include "messaging/cmdi/icmd.h"
#include "trace/tcsi/ctracearea.h"

#include <cstdint>

namespace MACI {

// The area a command's name conversions trace on: its session's, else
// "CMDI".
TCSI::CTraceArea& traceAreaOf(const CMDI::ICmd& command);

// The current system mode (10, 216 before the first announcement).
void currentSystemMode(std::int32_t& runMode, std::int32_t& subMode);

bool isInModeSet(const SYMI::CSystemModeFilter& set, std::int32_t runMode, std::int32_t subMode);

} // namespace MACI
