#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace PDCI {

// A click on the screen from a script: a press and a release of the button
// at the position. Each omitted attribute is 1, the left button and the
// screen's first pixel beside the corner.
class CCmdPDCClick : public CMDI::CTypedCmd<CCmdPDCClick>, public CMsgPDCPointingStateChanged::Sender {
public:
    ZEL_COMMAND(CCmdPDCClick)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Button", &CCmdPDCClick::mButton, false),
            CMDI::attribute("PositionX", &CCmdPDCClick::mPositionX, false),
            CMDI::attribute("PositionY", &CCmdPDCClick::mPositionY, false));
    }

    void doExecute() override;

    std::int32_t mButton = 1;
    std::int32_t mPositionX = 1;
    std::int32_t mPositionY = 1;
};

} // namespace PDCI
