/*
 * Defines a message that takes a catalogue reader and a pattern index to its receivers. The
 * payload member holds one counted reference from construction until the message is destroyed, so
 * the reader outlives the sender's own pointer.
 */
#pragma once

#include "messaging/msgi/ctypedmessage.h"
#include "swc/swci/ccountedpayload.h"

#include <cstdint>

namespace SDDI {
class CDeviceCatalogReader;
}

namespace SWCI {

// Asks the sewing controller to replace the pattern at the index by what
// the reader delivers.
class CMsgSWCLoadCombinationAndReplacePattern : public MSGI::CTypedMessage<CMsgSWCLoadCombinationAndReplacePattern> {
public:
    ZEL_MESSAGE(CMsgSWCLoadCombinationAndReplacePattern)

    CMsgSWCLoadCombinationAndReplacePattern() = default;
    template <class R>
    CMsgSWCLoadCombinationAndReplacePattern(R* reader, std::int32_t patternIndex)
        : mReader(reader)
        , mPatternIndex(patternIndex)
    {
    }

    // Returns a further counted reference, or null for a default-constructed message. The cast to
    // R is not checked.
    template <class R = SDDI::CDeviceCatalogReader> MMU::CRcPtr<R> getCombinationReader() const
    {
        return mReader.get<R>();
    }
    std::int32_t getPatternIndex() const { return mPatternIndex; }

private:
    CCountedPayload<SDDI::CDeviceCatalogReader> mReader;
    std::int32_t mPatternIndex = 0;
};

} // namespace SWCI
