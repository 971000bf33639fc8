#pragma once

#include "embroidery/emmcmd/ctiecheckcmd.h"

namespace EMMCmd {

// Succeeds when the design already ends in a tie-off: a stop that needs
// none comes first, or the last stitches before the first stop turn back
// close to its target.
class CCmdEMMCheckTieOff : public CTieCheckCmd<CCmdEMMCheckTieOff> {
public:
    ZEL_COMMAND(CCmdEMMCheckTieOff)

    void doExecute() override;
};

} // namespace EMMCmd
