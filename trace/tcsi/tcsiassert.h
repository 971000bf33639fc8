#pragma once

#include <cstdint>

namespace TCSI {

// Reports a failed condition of the program itself: the report goes to the
// installed trace controller, then the process-wide abort hook runs (once).
// Returns normally; the caller carries on after the report.
// Never use this for bad data from outside: that is a format error.
void assertFailed(const char* file, std::int32_t line);

} // namespace TCSI

#define ZEL_ASSERT(cond)                                                     \
    do {                                                                     \
        if (!(cond))                                                         \
            ::TCSI::assertFailed(__FILE_NAME__, __LINE__);                   \
    } while (0)
