/*
 * Holds a combination's stitches as a list of counted pattern lists, and measures, stretches,
 * compares and serialises them. Patterns are appended through addPattern and filled by the caller
 * through the pointer it returns. copyTo shares the pattern lists instead of duplicating them,
 * which is why stretchPattern looks at the reference count before it changes one.
 */
#include "swc/swci/csewcombinationstitches.h"

#include "swc/swci/cstitchlistcollection.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"

namespace SWCI {

// The attributes point at the members themselves. The patterns go last, through a collection that
// learns from mReading whether readFrom is under way.
void CSewCombinationStitches::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> interpolated("HasInterpolatedStitches", &mHasInterpolatedStitches);
    SERI::CSimpleAttribute<bool> complete("IsCompleteSnapshot", &mCompleteSnapshot);
    SERI::CSimpleAttribute<double> factor("LastStretchFactor", &mLastStretchFactor);
    SERI::CComplexAttribute parameter("Parameter", &mParameters);
    SERI::CSimpleAttribute<std::int32_t> patternCount("PatternCount", &mPatternCount);
    SERI::CSimpleAttribute<std::string> title("Title", &mTitle);
    SERI::CSimpleAttribute<std::int32_t> xOrigin("XOriginPos", &mXOrigin);
    SERI::CSimpleAttribute<std::int32_t> yOrigin("YOriginPos", &mYOrigin);
    sink.addSimpleAttribute(interpolated);
    sink.addSimpleAttribute(complete);
    sink.addSimpleAttribute(factor);
    sink.addComplexAttribute(parameter);
    sink.addSimpleAttribute(patternCount);
    sink.addSimpleAttribute(title);
    sink.addSimpleAttribute(xOrigin);
    sink.addSimpleAttribute(yOrigin);
    CStitchListCollection<CSewPatternStitches> patterns("Patterns", mPatterns, mReading);
    patterns.describe(sink);
}

void CSewCombinationStitches::readFrom(SERI::IInputStreamer& streamer)
{
    mReading = true;
    IComplexType::readFrom(streamer);
    mReading = false;
}

void CSewCombinationStitches::clear()
{
    mPatterns.clear();
    mPatternCount = 0;
}

// The list holds the new pattern's only reference. The plain pointer returned survives later
// growth of the vector, which moves just the counted pointers.
CSewPatternStitches* CSewCombinationStitches::addPattern(std::uint16_t patternIndex, std::uint16_t repeatCount,
    const PARI::CRwParamSet& parameters, const std::string& title)
{
    if (mPatterns.empty() && mPatterns.capacity() < 8)
        mPatterns.reserve(8);
    mPatterns.emplace_back(new CSewPatternStitches(patternIndex, repeatCount, parameters, title));
    ++mPatternCount;
    return mPatterns.back().get();
}

bool CSewCombinationStitches::nextPattern(PatternIterator& iterator, RcSewPatternStitchesPtr& out) const
{
    if (iterator >= mPatterns.size())
        return false;
    out = mPatterns[iterator++];
    return true;
}

// Records hold steps, not places, so one running position goes through all segments and patterns
// in order, each segment once. The origin itself counts as a point, and an empty list gives the
// origin for both corners.
void CSewCombinationStitches::getBounds(
    std::int32_t& minX, std::int32_t& minY, std::int32_t& maxX, std::int32_t& maxY) const
{
    minX = maxX = mXOrigin;
    minY = maxY = mYOrigin;
    std::int32_t x = mXOrigin;
    std::int32_t y = mYOrigin;
    for (const RcSewPatternStitchesPtr& pattern : mPatterns) {
        for (const RcSewSegmentStitchesPtr& segment : pattern->getSegments()) {
            for (std::size_t i = 0; i < segment->getRecordCount(); ++i) {
                const CSewSegmentStitches::CSegmentStitch& record = segment->getRecord(i);
                x += record.getXOffset();
                y += record.getYOffset();
                // Both bounds start at the same point and only move apart, so one position can't
                // pass both of them.
                if (x < minX)
                    minX = x;
                else if (x > maxX)
                    maxX = x;
                if (y < minY)
                    minY = y;
                else if (y > maxY)
                    maxY = y;
            }
        }
    }
}

std::int32_t CSewCombinationStitches::getStitchCount(std::int32_t pattern, std::int32_t segment) const
{
    if (mPatterns.empty() || pattern < 0 || static_cast<std::size_t>(pattern) >= mPatterns.size())
        return 0;
    const std::vector<RcSewSegmentStitchesPtr>& segments = mPatterns[static_cast<std::size_t>(pattern)]->getSegments();
    if (segment < 0 || static_cast<std::size_t>(segment) >= segments.size())
        return 0;
    return segments[static_cast<std::size_t>(segment)]->getStitchCount();
}

void CSewCombinationStitches::copyTo(CSewCombinationStitches& other) const
{
    other.clear();
    other.mPatternCount = mPatternCount;
    // The shared offsets are already stretched by this factor, so the other list needs it for its
    // next ratio to be right.
    other.mLastStretchFactor = mLastStretchFactor;
    for (const RcSewPatternStitchesPtr& pattern : mPatterns)
        other.mPatterns.push_back(pattern);
    other.mXOrigin = mXOrigin;
    other.mYOrigin = mYOrigin;
}

bool CSewCombinationStitches::stretchPattern(std::int32_t pattern, double factor)
{
    if (!mCompleteSnapshot || mPatterns.empty())
        return false;
    double ratio = 1.0;
    if (mLastStretchFactor > 0.0) {
        // The offsets already carry the last factor, so only the difference is applied: going from
        // 2.0 to 3.0 scales by 1.5. With a last factor of 0 or less there is no division, the
        // ratio stays 1.0 and the factor is not stored.
        ratio = factor / mLastStretchFactor;
        mLastStretchFactor = factor;
    }
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= mPatterns.size())
        return false;
    // A reference to the slot in the vector, so that assigning the clone below replaces the
    // pattern in this list alone.
    RcSewPatternStitchesPtr& target = mPatterns[static_cast<std::size_t>(pattern)];
    // Held by a message (or another list) as well: scale a copy instead.
    if (target->getRefCount() > 1)
        target = target->clone();
    return target->scaleOffsetsY(-1, ratio);
}

// Patterns are compared by content, so lists that share nothing can be equal. The parameters are
// not compared.
bool CSewCombinationStitches::operator==(const CSewCombinationStitches& other) const
{
    if (mHasInterpolatedStitches != other.mHasInterpolatedStitches || mCompleteSnapshot != other.mCompleteSnapshot
        || mLastStretchFactor != other.mLastStretchFactor || mPatternCount != other.mPatternCount
        || mTitle != other.mTitle || mXOrigin != other.mXOrigin || mYOrigin != other.mYOrigin
        || mPatterns.size() != other.mPatterns.size())
        return false;
    for (std::size_t i = 0; i < mPatterns.size(); ++i)
        if (!(*mPatterns[i] == *other.mPatterns[i]))
            return false;
    return true;
}

} // namespace SWCI
