#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace TCS {

// Writes the readable text copy of the binary log into the file "Filename".
// The session's thread waits while the trace controller decodes the log.
class CCmdTCSWriteLogToTextfile : public CMDI::CTypedCmd<CCmdTCSWriteLogToTextfile> {
public:
    ZEL_COMMAND(CCmdTCSWriteLogToTextfile)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Filename", &CCmdTCSWriteLogToTextfile::mFilename));
    }

    void doExecute() override;

    std::string mFilename;
};

} // namespace TCS
