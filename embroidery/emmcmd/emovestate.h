#pragma once

#include <cstdint>

namespace EMMCmd {

// What a move command last heard of its move: the result of the request,
// then the verdict on the module's answers.
enum EMoveState : std::int32_t {
    eDone = 0,
    eFailed = 1,
    // Sent, no answer yet (or an answer to another request).
    ePending = 2,
    // The module took the move and has not finished it.
    eAcknowledged = 3,
};

} // namespace EMMCmd
