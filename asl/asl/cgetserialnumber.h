#pragma once

#include "asl/asl/cvsrtextcommand.h"
#include "asl/asl/cvsrversions.h"

namespace ASL {

// The foot's serial number (10 characters).
class CGetSerialNumber : public CVsrTextCommand {
public:
    CGetSerialNumber(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
        : CVsrTextCommand(reader, writer, SShape { "CGetSerialNumber", 11, 2000, false }, 'N', versions,
            &CVsrVersions::setSerialNumber)
    {
    }
};

} // namespace ASL
