#pragma once

// The process's assertion entry. It sits with the OS services so that the
// lowest modules (basic types, pools, the OS services themselves) can assert
// without the trace interface above them: the report goes to the installed
// reporter (the trace interface installs the trace controller's), then the
// abort hook runs.

#include <cstdint>

namespace OSSI {

// Receives a failed assertion with the OS id of the asserting thread.
using AssertionReporter = void (*)(std::uint32_t threadId, const char* file, std::int32_t line);

// Reports a failed condition of the program itself: the report goes to the
// installed reporter, then the process-wide abort hook runs (once).
// Returns normally; the caller carries on after the report.
// Never use this for bad data from outside: that is a format error.
void assertFailed(const char* file, std::int32_t line);

// Null: reports go nowhere (the abort hook still runs).
void setAssertionReporter(AssertionReporter reporter);
AssertionReporter getAssertionReporter();

} // namespace OSSI

#define ZEL_ASSERT(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::OSSI::assertFailed(__FILE_NAME__, __LINE__);                                                             \
    } while (0)

// The same, reported under the source name the module gives itself.
#define ZEL_ASSERT_AS(source, cond)                                                                                    \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::OSSI::assertFailed(source, __LINE__);                                                                    \
    } while (0)
