#pragma once

namespace MMU {

// The reaction to an exhausted pool when no empty callback is installed: a
// fatal assertion.
void reportBadAlloc(const char* name);

} // namespace MMU
