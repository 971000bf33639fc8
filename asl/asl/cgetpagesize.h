#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// The foot's flash page size: 'S', then the size.
class CGetPageSize : public CVsrSingleCommand {
public:
    CGetPageSize(CVSRReader* reader, CVSRWriter* writer);
    void evaluate() override;

private:
    std::uint8_t mRequestByte = 'S';
};

} // namespace ASL
