#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <array>

namespace ASL {

// A version of the foot: 'B' bootloader, 'E' application, 'H' hardware
// revision. The letter is one buffer for the whole class; the answer's
// letter decides where the text goes.
class CGetVersion : public CVsrSingleCommand {
public:
    CGetVersion(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions);
    static void setVersionType(char letter) { sRequest[0] = static_cast<std::uint8_t>(letter); }
    void evaluate() override;

private:
    static inline std::array<std::uint8_t, 1> sRequest { 'E' };
    CVsrVersions* mVersions;
};

} // namespace ASL
