#pragma once

#include <cstdint>

namespace PFE {

// The emulator's random numbers: 15 bits a draw from one 32-bit state, the
// same on every platform (the C library's rand differs in width).
class CRand15 {
public:
    static constexpr std::uint32_t kMax = 0x7FFF;

    explicit CRand15(std::uint32_t seed = 1)
        : mState(seed)
    {
    }
    void seed(std::uint32_t seed) { mState = seed; }
    std::uint32_t next()
    {
        mState = mState * 1103515245u + 12345u;
        return (mState >> 16) & kMax;
    }

private:
    std::uint32_t mState;
};

} // namespace PFE
