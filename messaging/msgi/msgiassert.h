#pragma once

#include "trace/tcsi/tcsiassert.h"

namespace MSGI {

// Reports a failed condition with the source name and line that identify
// it in the assertion report (the name of the file without its ending).
inline void reportAssertion(const char* source, int line) { TCSI::assertFailed(source, line); }

} // namespace MSGI
