/*
 * Offers a hoop move as a command of its own, using the same move interface as the reference
 * position command but with the hoop flag fixed to true. A script therefore gives just the target
 * and the timeout.
 */
#pragma once

#include "embroidery/emmcmd/cpositionmovecmd.h"

#include <cstdint>

namespace EMMCmd {

// Moves the module to a hoop position given in machine coordinates.
template <class Derived> class CCmdEMMMoveModuleToHoopPosition : public CPositionMoveCmd<Derived> {
public:
    static auto attributes()
    {
        // Explicit types, since the members belong to this base and not to Derived itself.
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("PositionX", &Derived::mPositionX),
            CMDI::attribute<Derived, std::int32_t>("PositionY", &Derived::mPositionY),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }
    std::int32_t request(IMoveModuleToReferencePosition& move) { return move.executeCmd(mPositionX, mPositionY, true); }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::int32_t mTimeoutMs = 0;

protected:
    CCmdEMMMoveModuleToHoopPosition() = default;
};

} // namespace EMMCmd
