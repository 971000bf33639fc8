#pragma once

#include <cstddef>

namespace IOPI {

// The IO points' reactions to faults that only a module above them can give
// (the exception manager turns them into exceptions). Each module enters its
// handler with a static initialiser; a slot keeps the first one entered.
using ExceptionHandler = void (*)();

inline constexpr std::size_t kExceptionHandlerSlots = 2;
// The reaction to a serial buffer overflow.
inline constexpr std::size_t kSerialBufferOverflowHandler = 1;

// A filled slot ignores the call; an index past the last slot is an assertion
// report and changes nothing.
void registerExceptionHandler(std::size_t index, ExceptionHandler handler);
// The slot's handler, null while it is empty (and for an index past the last
// slot, with an assertion report).
ExceptionHandler getExceptionHandler(std::size_t index);

} // namespace IOPI
