/*
 * Asks the foot for a text with the letter 'D' and passes the answer to
 * CVsrVersions::setProductionDate.
 */
#pragma once

#include "asl/asl/cvsrtextcommand.h"
#include "asl/asl/cvsrversions.h"

namespace ASL {

// The foot's production date (8 characters).
class CGetProductionDate : public CVsrTextCommand {
public:
    // The length 9 is the letter and the 8 characters.
    CGetProductionDate(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
        : CVsrTextCommand(reader, writer, SShape { "CGetProductionDate", 9, kDefaultTimeoutMs, false }, 'D', versions,
            &CVsrVersions::setProductionDate)
    {
    }
};

} // namespace ASL
