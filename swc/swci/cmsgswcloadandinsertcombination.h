#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/ccountedpayload.h"

#include <cstdint>

namespace SDDI {
class CDeviceCatalogReader;
}

namespace SWCI {

// Asks the sewing controller to insert the patterns the reader delivers
// into the active combination before the pattern index.
class CMsgSWCLoadAndInsertCombination : public MSGI::CTypedMessage<CMsgSWCLoadAndInsertCombination> {
public:
    ZEL_MESSAGE(CMsgSWCLoadAndInsertCombination)

    CMsgSWCLoadAndInsertCombination() = default;
    template <class R>
    CMsgSWCLoadAndInsertCombination(R* reader, std::int32_t patternIndex)
        : mPatternIndex(patternIndex)
        , mReader(reader)
    {
    }

    template <class R = SDDI::CDeviceCatalogReader> MMU::CRcPtr<R> getCombinationReader() const
    {
        return mReader.get<R>();
    }
    std::int32_t getPatternIndex() const { return mPatternIndex; }

private:
    std::int32_t mPatternIndex = 0;
    CCountedPayload<SDDI::CDeviceCatalogReader> mReader;
};

} // namespace SWCI
