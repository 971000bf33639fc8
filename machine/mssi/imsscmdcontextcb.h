#pragma once

#include <cstdint>

namespace MSSI {

// Told of every speed request the session's context receives.
class IMSSCmdContextCB {
public:
    virtual ~IMSSCmdContextCB() = default;
    virtual void onSet(std::int32_t state, std::uint32_t value, std::uint32_t id) = 0;
};

} // namespace MSSI
