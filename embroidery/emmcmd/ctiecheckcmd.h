#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace EMMCmd {

// What the tie-on and tie-off checks look at: up to so many stitches, none
// longer than the limit, one of which turns back to within the distance.
template <class Derived> class CTieCheckCmd : public CMDI::CTypedCmd<Derived> {
public:
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::uint32_t>("Stitches", &Derived::mStitches),
            CMDI::attribute<Derived, std::int32_t>("Distance", &Derived::mDistance),
            CMDI::attribute<Derived, std::int32_t>("MaxStitchLength", &Derived::mMaxStitchLength));
    }

    std::uint32_t mStitches = 0;
    std::int32_t mDistance = 0;
    std::int32_t mMaxStitchLength = 10;

protected:
    CTieCheckCmd() = default;
};

} // namespace EMMCmd
