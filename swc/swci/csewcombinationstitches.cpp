#include "swc/swci/csewcombinationstitches.h"

namespace SWCI {

void CSewCombinationStitches::clearPatterns()
{
    mPatterns.clear();
    mPatternCount = 0;
    mNext = 0;
}

CSewPatternStitches* CSewCombinationStitches::addPattern(std::uint16_t patternIndex, std::uint16_t repeatCount,
    const PARI::CRwParamSet& parameters, const std::string& title)
{
    if (mPatterns.empty())
        mPatterns.reserve(8);
    mPatterns.emplace_back(new CSewPatternStitches(patternIndex, repeatCount, parameters, title));
    ++mPatternCount;
    return mPatterns.back().get();
}

bool CSewCombinationStitches::nextPattern(RcSewPatternStitchesPtr& out)
{
    if (mNext >= mPatterns.size())
        return false;
    out = mPatterns[mNext++];
    return true;
}

} // namespace SWCI
