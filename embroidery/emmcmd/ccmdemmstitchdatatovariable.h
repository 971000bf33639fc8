/*
 * Declares the command that shows a script the front stitch. Its attributes hold the names of the
 * variables to write, not the values themselves, which is why they are all strings; doExecute
 * pairs each name with a value read from the item.
 */
#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <string>

namespace EMMCmd {

// The front item's target, length, stitch index and stop reason into the
// variables.
class CCmdEMMStitchDataToVariable : public CMDI::CTypedCmd<CCmdEMMStitchDataToVariable> {
public:
    ZEL_COMMAND(CCmdEMMStitchDataToVariable)

    static auto attributes()
    {
        using C = CCmdEMMStitchDataToVariable;
        return std::make_tuple(CMDI::attribute("PositionX", &C::mPositionX),
            CMDI::attribute("PositionY", &C::mPositionY), CMDI::attribute("StitchLength", &C::mStitchLength),
            CMDI::attribute("StitchIndex", &C::mStitchIndex), CMDI::attribute("StopReason", &C::mStopReason));
    }

    void doExecute() override;

    std::string mPositionX;
    std::string mPositionY;
    std::string mStitchLength;
    std::string mStitchIndex;
    std::string mStopReason;
};

} // namespace EMMCmd
