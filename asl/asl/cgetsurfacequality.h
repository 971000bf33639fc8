#pragma once

#include "asl/asl/cvsrsinglecommand.h"

namespace ASL {

// The surface-quality query: 'Q' and one byte, which is not passed on.
class CGetSurfaceQuality : public CVsrSingleCommand {
public:
    CGetSurfaceQuality(CVSRReader* reader, CVSRWriter* writer)
        : CVsrSingleCommand(reader, writer, SShape { "CGetSurfaceQuality", 2, kDefaultTimeoutMs, false })
    {
        setRequest(&mRequestByte, 1);
    }
    void evaluate() override
    {
        if (answer(0) != 'Q') {
            reject();
            return;
        }
        finish();
    }

private:
    std::uint8_t mRequestByte = 'Q';
};

} // namespace ASL
