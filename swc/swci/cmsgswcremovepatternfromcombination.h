#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace SWCI {

// Asks the sewing controller to remove the pattern at the index.
class CMsgSWCRemovePatternFromCombination : public MSGI::CTypedMessage<CMsgSWCRemovePatternFromCombination> {
public:
    ZEL_MESSAGE(CMsgSWCRemovePatternFromCombination)

    CMsgSWCRemovePatternFromCombination() = default;
    explicit CMsgSWCRemovePatternFromCombination(std::int32_t patternIndex)
        : mPatternIndex(patternIndex)
    {
    }

    std::int32_t getPatternIndex() const { return mPatternIndex; }

private:
    std::int32_t mPatternIndex = 0;
};

} // namespace SWCI
