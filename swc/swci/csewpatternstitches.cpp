#include "swc/swci/csewpatternstitches.h"

namespace SWCI {

CSewPatternStitches::CSewPatternStitches(std::uint16_t patternIndex, std::uint16_t repeatCount,
    const PARI::CRwParamSet& parameters, const std::string& title)
    : mParameters(parameters)
    , mPatternIndex(patternIndex)
    , mRepeatCount(repeatCount)
    , mTitle(title)
{
}

CSewSegmentStitches* CSewPatternStitches::addSegment(
    std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title)
{
    if (mSegments.empty())
        mSegments.reserve(8);
    mSegments.emplace_back(new CSewSegmentStitches(segmentIndex, repeatCount, title));
    ++mSegmentCount;
    return mSegments.back().get();
}

bool CSewPatternStitches::nextSegment(RcSewSegmentStitchesPtr& out)
{
    if (mNext >= mSegments.size())
        return false;
    out = mSegments[mNext++];
    return true;
}

} // namespace SWCI
