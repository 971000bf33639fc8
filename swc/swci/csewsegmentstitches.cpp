#include "swc/swci/csewsegmentstitches.h"

namespace SWCI {

CSewSegmentStitches::CSegmentStitch::CSegmentStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance,
    std::int16_t yBalance, bool skip, bool suitable, bool hidden, bool viewOnly)
    : mHidden(hidden)
    , mSkip(skip)
    , mSuitable(suitable)
    , mViewOnly(viewOnly)
    , mXBalance(xBalance)
    , mXOffset(xOffset)
    , mYBalance(yBalance)
    , mYOffset(yOffset)
{
}

CSewSegmentStitches::CSewSegmentStitches(
    std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title)
    : mSegmentIndex(segmentIndex)
    , mRepeatCount(repeatCount)
    , mTitle(title)
{
    mStitches.reserve(30);
}

void CSewSegmentStitches::addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance,
    std::int16_t yBalance, bool skip, bool suitable, bool hidden, bool viewOnly)
{
    if (xOffset == 0 && yOffset == 0 && xBalance == 0 && yBalance == 0 && !skip)
        return;
    mStitches.push_back(
        std::make_unique<CSegmentStitch>(xOffset, yOffset, xBalance, yBalance, skip, suitable, hidden, viewOnly));
    ++mStitchCount;
}

const CSewSegmentStitches::CSegmentStitch* CSewSegmentStitches::beginStitches()
{
    mNext = 0;
    return nextStitch();
}

const CSewSegmentStitches::CSegmentStitch* CSewSegmentStitches::nextStitch()
{
    if (mNext >= mStitches.size())
        return nullptr;
    return mStitches[mNext++].get();
}

} // namespace SWCI
