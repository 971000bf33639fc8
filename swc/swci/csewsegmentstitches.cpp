#include "swc/swci/csewsegmentstitches.h"

namespace SWCI {

CSewSegmentStitches::CSegmentStitch::CSegmentStitch(std::int32_t xOffset, std::int32_t yOffset,
                                                    std::int16_t xBalance, std::int16_t yBalance, bool skip,
                                                    bool suitable, bool hidden, bool viewOnly)
    : m_hidden(hidden), m_skip(skip), m_suitable(suitable), m_viewOnly(viewOnly), m_xBalance(xBalance),
      m_xOffset(xOffset), m_yBalance(yBalance), m_yOffset(yOffset)
{
}

CSewSegmentStitches::CSewSegmentStitches(std::uint16_t segmentIndex, std::uint16_t repeatCount,
                                         const std::string& title)
    : m_segmentIndex(segmentIndex), m_repeatCount(repeatCount), m_title(title)
{
    m_stitches.reserve(30);
}

void CSewSegmentStitches::addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance,
                                    std::int16_t yBalance, bool skip, bool suitable, bool hidden, bool viewOnly)
{
    if (xOffset == 0 && yOffset == 0 && xBalance == 0 && yBalance == 0 && !skip)
        return;
    m_stitches.push_back(
        std::make_unique<CSegmentStitch>(xOffset, yOffset, xBalance, yBalance, skip, suitable, hidden, viewOnly));
    ++m_stitchCount;
}

const CSewSegmentStitches::CSegmentStitch* CSewSegmentStitches::beginStitches()
{
    m_next = 0;
    return nextStitch();
}

const CSewSegmentStitches::CSegmentStitch* CSewSegmentStitches::nextStitch()
{
    if (m_next >= m_stitches.size())
        return nullptr;
    return m_stitches[m_next++].get();
}

} // namespace SWCI
