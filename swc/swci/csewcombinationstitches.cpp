#include "swc/swci/csewcombinationstitches.h"

namespace SWCI {

void CSewCombinationStitches::clearPatterns()
{
    m_patterns.clear();
    m_patternCount = 0;
    m_next = 0;
}

CSewPatternStitches* CSewCombinationStitches::addPattern(std::uint16_t patternIndex, std::uint16_t repeatCount,
                                                         const PARI::CRwParamSet& parameters,
                                                         const std::string& title)
{
    if (m_patterns.empty())
        m_patterns.reserve(8);
    m_patterns.emplace_back(new CSewPatternStitches(patternIndex, repeatCount, parameters, title));
    ++m_patternCount;
    return m_patterns.back().get();
}

bool CSewCombinationStitches::nextPattern(RcSewPatternStitchesPtr& out)
{
    if (m_next >= m_patterns.size())
        return false;
    out = m_patterns[m_next++];
    return true;
}

} // namespace SWCI
