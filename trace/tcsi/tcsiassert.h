#pragma once

// ZEL_ASSERT comes from the OS services' assertion entry; the trace interface
// hands its reports to the installed trace controller.
#include "frame/ossi/ossiassert.h"

#include <cstdint>

namespace TCSI {

// Reports a failed condition of the program itself: the report goes to the
// installed trace controller, then the process-wide abort hook runs (once).
// Returns normally; the caller carries on after the report.
// Never use this for bad data from outside: that is a format error.
inline void assertFailed(const char* file, std::int32_t line) { OSSI::assertFailed(file, line); }

// The reporter setTraceController installs: hands an assertion to the trace
// controller installed at that moment, if any.
void reportAssertion(std::uint32_t threadId, const char* file, std::int32_t line);

} // namespace TCSI
