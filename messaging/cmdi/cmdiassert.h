#pragma once

#include "trace/tcsi/tcsiassert.h"

namespace CMDI {

// Reports a failed condition of the program with the source name and line
// that identify it in the assertion report (the file name without ending).
inline void reportAssertion(const char* source, int line) { TCSI::assertFailed(source, line); }

} // namespace CMDI
