#pragma once

#include <cstdint>

namespace PARI {

// The application scope mask a reset action will send: a mask of the scope
// bits 0x04 to 0x20 of the definitions.
class IAppScope {
public:
    static constexpr std::uint32_t kDefaultScope = 12;

    virtual ~IAppScope() = default;
    virtual std::uint32_t getAppScope() const { return kDefaultScope; }
    virtual void setAppScope(std::uint32_t) {}
};

} // namespace PARI
