#pragma once

#include "embroidery/emmcmd/cpositionmovecmd.h"

#include <cstdint>

namespace EMMCmd {

// Moves the module to a position, in machine coordinates for a hoop move.
// An impossible target is only a warning here: scripts try positions.
template <class Derived> class CCmdEMMMoveModuleToReferencePosition : public CPositionMoveCmd<Derived> {
public:
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("PositionX", &Derived::mPositionX),
            CMDI::attribute<Derived, std::int32_t>("PositionY", &Derived::mPositionY),
            CMDI::attribute<Derived, bool>("IsHoopMove", &Derived::mIsHoopMove),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }
    std::int32_t request(IMoveModuleToReferencePosition& move)
    {
        return move.executeCmd(mPositionX, mPositionY, mIsHoopMove);
    }
    std::int32_t invalidTraceLevel() const { return TCSI::eTraceWarning; }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    bool mIsHoopMove = false;
    std::int32_t mTimeoutMs = 0;

protected:
    CCmdEMMMoveModuleToReferencePosition() = default;
};

} // namespace EMMCmd
