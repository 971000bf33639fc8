#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace EBYI {

// Writes one of the module hoop's positions, chosen by CmdId, into the
// session variables PositionX and PositionY: 0 the default position (Y
// from the last hoop status when there is one), 1 the bobbin change, 2 the
// centre, 3 the start point, 4 the hoop position, all of a known hoop
// only, 5 the auxiliary position. Any other CmdId, or an unknown hoop,
// writes 0 and fails; without a module hoop it fails and writes nothing.
class CCmdEBYGetHoopPosition : public CMDI::CTypedCmd<CCmdEBYGetHoopPosition> {
public:
    ZEL_COMMAND(CCmdEBYGetHoopPosition)

    static auto attributes()
    {
        using C = CCmdEBYGetHoopPosition;
        return std::make_tuple(CMDI::attribute("CmdId", &C::mCmdId), CMDI::attribute("PositionX", &C::mPositionX),
            CMDI::attribute("PositionY", &C::mPositionY));
    }

    void doExecute() override;

    std::int32_t mCmdId = 0;
    std::string mPositionX;
    std::string mPositionY;
};

} // namespace EBYI
