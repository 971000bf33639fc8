#pragma once

#include <cstdint>

namespace USPI {

// A position in the combination's tree as the facade's callers give it:
// -1 for none; all four negative stands for the combination itself. The
// second index is not passed on.
struct CElementPositionRecord {
    std::int32_t mActionIndex = -1;
    std::int32_t mSecondIndex = -1;
    std::int32_t mPatternIndex = -1;
    std::int32_t mSegmentIndex = -1;

    void initialize() { *this = CElementPositionRecord(); }
    bool isCombination() const
    {
        return mActionIndex < 0 && mSecondIndex < 0 && mPatternIndex < 0 && mSegmentIndex < 0;
    }
};

// A missing record stands for the combination too.
inline bool isCombinationPosition(const CElementPositionRecord* record)
{
    return record == nullptr || record->isCombination();
}

} // namespace USPI
