/*
 * Sets up the text command for request 'C' with a nine-byte answer, one more than the number's 8
 * characters, and setChassisNumber as its setter.
 */
#pragma once

#include "asl/asl/cvsrtextcommand.h"
#include "asl/asl/cvsrversions.h"

namespace ASL {

// The foot's chassis number (8 characters).
class CGetChassisNumber : public CVsrTextCommand {
public:
    CGetChassisNumber(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
        : CVsrTextCommand(reader, writer, SShape { "CGetChassisNumber", 9, kDefaultTimeoutMs, false }, 'C', versions,
            &CVsrVersions::setChassisNumber)
    {
    }
};

} // namespace ASL
