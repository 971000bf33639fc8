#pragma once

#include "machine/pdci/cmsgpdcpointingstatechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>

namespace PDCI {

// A click on the screen from a script: a press and a release of the button
// at the position. Each omitted attribute is 1, the left button and the
// screen's first pixel beside the corner.
//
// Clicks sent back to back outrun the screen taking them, and the pointing
// pool drops what does not fit: a click waits until the pool has room for
// both its halves, and fails when the room does not come or a half is not
// delivered.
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
    void onTimeout() override;

    // How often the room is looked for, and for how long.
    static constexpr std::int32_t kRetryMs = 20;
    static constexpr std::int32_t kRoomWaitMs = 10000;

    std::int32_t mButton = 1;
    std::int32_t mPositionX = 1;
    std::int32_t mPositionY = 1;

private:
    void tryClick();
    bool deliver(std::int32_t action);

    std::int32_t mWaitedMs = 0;
};

} // namespace PDCI
