/*
 * Holds what a drive move with a ramp set needs: its script attributes, the modes in which it
 * watches, the drive request and the check of the answer. A concrete command passes itself as
 * Derived.
 */
#pragma once

#include "embroidery/emmcmd/cdriverunningmovecmd.h"
#include "frame/ossi/ossiassert.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// The same with the module's ramp set (drive bytes 0, ramp set, 1); in
// service mode it watches only while a design is embroidered.
template <class Derived> class CCmdEMMExtMoveModuleDriveRunning : public CDriveRunningMoveCmd<Derived> {
public:
    static constexpr std::int32_t kUserEbyTestPattern = 156;
    static constexpr std::int32_t kUserEmbroidery = 157;
    static constexpr std::int32_t kCutThreadAndContinue = 180;

    static auto attributes()
    {
        // The template arguments are spelled out because a pointer to an inherited member has the
        // base class in its type, so Derived would not be deduced.
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("PositionX", &Derived::mPositionX),
            CMDI::attribute<Derived, std::int32_t>("PositionY", &Derived::mPositionY),
            CMDI::attribute<Derived, std::int32_t>("RampSetId", &Derived::mRampSetId),
            CMDI::attribute<Derived, std::string>("Variable", &Derived::mVariable));
    }
    static bool watchesIn(std::int32_t runMode, std::int32_t subMode)
    {
        // Run mode 1 watches whatever the sub mode; run mode 2 with sub mode 157 watches, with 158
        // it does not.
        return runMode == 1
            || (runMode == 2
                && (subMode == kUserEbyTestPattern || subMode == kUserEmbroidery || subMode == kCutThreadAndContinue));
    }
    std::int32_t request(IMoveModuleDriveRunning& move)
    {
        // The ramp set travels as one byte, so ids must stay within 0 to 255.
        return move.executeCmd(mPositionX, mPositionY, 0, static_cast<std::uint8_t>(mRampSetId), 1);
    }
    // The generation answers nothing else.
    void checkPendingResult(std::int32_t result)
    {
        ZEL_ASSERT_AT("emmcmd\\defaultconfig\\ccmdemmextmovemoduledriverunning", 86, result == ePending);
    }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::int32_t mRampSetId = 0;
    std::string mVariable;

protected:
    CCmdEMMExtMoveModuleDriveRunning() = default;
};

} // namespace EMMCmd
