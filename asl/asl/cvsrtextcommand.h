#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <string>

namespace ASL {

class CVsrVersions;

// A query whose answer is its letter and a text of fixed length, which goes
// to the foot's identity.
class CVsrTextCommand : public CVsrSingleCommand {
public:
    using TSetter = void (CVsrVersions::*)(const std::string&);

    CVsrTextCommand(CVSRReader* reader, CVSRWriter* writer, const SShape& shape, std::uint8_t letter,
        CVsrVersions* versions, TSetter setter);
    void evaluate() override;

private:
    std::uint8_t mLetter;
    CVsrVersions* mVersions;
    TSetter mSetter;
};

} // namespace ASL
