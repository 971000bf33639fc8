#pragma once

#include <cstdint>
#include <deque>
#include <utility>

namespace MAC {

// The system modes left, oldest first, each at most once; at most 29.
class CPreviousModeStack {
public:
    using CMode = std::pair<std::int32_t, std::int32_t>;

    static constexpr std::size_t kLimit = 30;

    // Moves a mode already held to the top.
    void push(std::int32_t runMode, std::int32_t subMode);
    // The newest mode, removed; popping an empty stack is a program error
    // and answers no mode (10, 216).
    CMode pop();
    bool isEmpty() const { return mModes.empty(); }
    const std::deque<CMode>& getModes() const { return mModes; }

private:
    std::deque<CMode> mModes;
};

} // namespace MAC
