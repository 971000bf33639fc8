#include "swc/swci/csewpatternstitches.h"

namespace SWCI {

CSewPatternStitches::CSewPatternStitches(std::uint16_t patternIndex, std::uint16_t repeatCount,
                                         const PARI::CRwParamSet& parameters, const std::string& title)
    : m_parameters(parameters), m_patternIndex(patternIndex), m_repeatCount(repeatCount), m_title(title)
{
}

CSewSegmentStitches* CSewPatternStitches::addSegment(std::uint16_t segmentIndex, std::uint16_t repeatCount,
                                                     const std::string& title)
{
    if (m_segments.empty())
        m_segments.reserve(8);
    m_segments.emplace_back(new CSewSegmentStitches(segmentIndex, repeatCount, title));
    ++m_segmentCount;
    return m_segments.back().get();
}

bool CSewPatternStitches::nextSegment(RcSewSegmentStitchesPtr& out)
{
    if (m_next >= m_segments.size())
        return false;
    out = m_segments[m_next++];
    return true;
}

} // namespace SWCI
