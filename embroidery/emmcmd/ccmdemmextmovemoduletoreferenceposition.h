/*
 * Lets a script command move the module to a reference position with a ramp set of its own choice.
 * The concrete command derives from the template, passes itself as Derived and inherits the
 * attributes and request, which hands the stored values to the move interface.
 */
#pragma once

#include "embroidery/emmcmd/cpositionmovecmd.h"

#include <cstdint>

namespace EMMCmd {

// The same with the module's ramp set: drive bytes 0, ramp set, 1.
template <class Derived> class CCmdEMMExtMoveModuleToReferencePosition : public CPositionMoveCmd<Derived> {
public:
    static auto attributes()
    {
        // Types are spelled out because &Derived::mPositionX is a pointer to a member of this
        // base, from which Derived can't be deduced.
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("PositionX", &Derived::mPositionX),
            CMDI::attribute<Derived, std::int32_t>("PositionY", &Derived::mPositionY),
            CMDI::attribute<Derived, bool>("IsHoopMove", &Derived::mIsHoopMove),
            CMDI::attribute<Derived, std::int32_t>("RampSetId", &Derived::mRampSetId),
            CMDI::attribute<Derived, std::int32_t>("TimeoutMs", &Derived::mTimeoutMs));
    }
    std::int32_t request(IMoveModuleToReferencePosition& move)
    {
        // The ramp set travels as one byte, so ids belong in 0 to 255: 256 would arrive as 0.
        return move.executeCmd(mPositionX, mPositionY, mIsHoopMove, 0, static_cast<std::uint8_t>(mRampSetId), 1);
    }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    bool mIsHoopMove = false;
    std::int32_t mRampSetId = 0;
    std::int32_t mTimeoutMs = 0;

protected:
    CCmdEMMExtMoveModuleToReferencePosition() = default;
};

} // namespace EMMCmd
