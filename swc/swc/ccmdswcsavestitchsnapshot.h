#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace SWC {

// Writes the last stitch snapshot sent to Filename (compact XML).
class CCmdSWCSaveStitchSnapshot : public CMDI::CTypedCmd<CCmdSWCSaveStitchSnapshot> {
public:
    ZEL_COMMAND(CCmdSWCSaveStitchSnapshot)
    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Filename", &CCmdSWCSaveStitchSnapshot::mFilename));
    }
    void doExecute() override;

    std::string mFilename;
};

} // namespace SWC
