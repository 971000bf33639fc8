#pragma once

#include "embroidery/emmcmd/cdriverunningmovecmd.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// Moves the module to a position while the drive runs; watches its
// variable in embroidery and in service mode.
template <class Derived> class CCmdEMMMoveModuleDriveRunning : public CDriveRunningMoveCmd<Derived> {
public:
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute<Derived, std::int32_t>("PositionX", &Derived::mPositionX),
            CMDI::attribute<Derived, std::int32_t>("PositionY", &Derived::mPositionY),
            CMDI::attribute<Derived, std::string>("Variable", &Derived::mVariable));
    }
    static bool watchesIn(std::int32_t runMode, std::int32_t) { return runMode == 1 || runMode == 2; }
    std::int32_t request(IMoveModuleDriveRunning& move) { return move.executeCmd(mPositionX, mPositionY); }

    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    std::string mVariable;

protected:
    CCmdEMMMoveModuleDriveRunning() = default;
};

} // namespace EMMCmd
