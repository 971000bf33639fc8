#pragma once

#include "asl/asl/cvsrsinglecommand.h"

#include <cstddef>

namespace ASL {

// The bytes of a firmware page to verify against.
class IVsrPageBytes {
public:
    virtual ~IVsrPageBytes() = default;
    virtual std::uint8_t getByte(std::size_t index) const = 0;
};

// Reads back one 16-bit word of the flash ('R'); the foot sends it high
// byte first, the page holds it low byte first. A mismatch fails at once.
class CReadProgrammMemory : public CVsrSingleCommand {
public:
    CReadProgrammMemory(CVSRReader* reader, CVSRWriter* writer);
    void setPage(const IVsrPageBytes* page) { mPage = page; }
    void setIndex(std::size_t index) { mIndex = index; }
    void evaluate() override;

private:
    std::uint8_t mRequestByte = 'R';
    const IVsrPageBytes* mPage = nullptr;
    std::size_t mIndex = 0;
};

} // namespace ASL
