#pragma once

#include "embroidery/emmcmd/ctiecheckcmd.h"

namespace EMMCmd {

// Succeeds when the design already begins with a tie-on: one of its first
// regular stitches turns back close to the start point.
class CCmdEMMCheckTieOn : public CTieCheckCmd<CCmdEMMCheckTieOn> {
public:
    ZEL_COMMAND(CCmdEMMCheckTieOn)

    void doExecute() override;
};

} // namespace EMMCmd
