#pragma once

// The process's assertion entry. It sits with the OS services so that the
// lowest modules (basic types, pools, the OS services themselves) can assert
// without the trace interface above them: the report goes to the installed
// reporter (the trace interface installs the trace controller's), then the
// abort hook runs.

#include <array>
#include <cstddef>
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

// A file's source name, as assertions report it: its name without the
// extension ("cdrive.cpp" is "cdrive").
template <std::size_t N> constexpr std::array<char, N> sourceNameOf(const char (&fileName)[N])
{
    std::array<char, N> name {};
    std::size_t end = N - 1;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (fileName[i] == '.')
            end = i;
    for (std::size_t i = 0; i < end; ++i)
        name[i] = fileName[i];
    return name;
}

} // namespace OSSI

// The source name of the file it stands in.
#define ZEL_SOURCE_NAME                                                                                                \
    ([]() -> const char* {                                                                                             \
        static constexpr auto name = ::OSSI::sourceNameOf(__FILE_NAME__);                                              \
        return name.data();                                                                                            \
    }())

#define ZEL_ASSERT(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::OSSI::assertFailed(ZEL_SOURCE_NAME, __LINE__);                                                           \
    } while (0)

// The same, reported under the source and line the record names.
#define ZEL_ASSERT_AT(source, line, cond)                                                                              \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::OSSI::assertFailed(source, line);                                                                        \
    } while (0)

// The same, reported under the source name the module gives itself.
#define ZEL_ASSERT_AS(source, cond)                                                                                    \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::OSSI::assertFailed(source, __LINE__);                                                                    \
    } while (0)
