/*
 * Holds one pattern's segment lists with its index, repeat count, title and parameters, and
 * measures, scales, clones, compares and serialises them. Segments are counted references, filled
 * by the caller through the pointer addSegment returns. Scaling changes the segments in place, so
 * a holder that shares the pattern has to clone it first, as the combination list does.
 */
#include "swc/swci/csewpatternstitches.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/cstitchlistcollection.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"

#include <algorithm>

namespace SWCI {

// The count of -1 and the title are starting values that the SegmentCount and Title attributes
// replace when a list is read.
CSewPatternStitches::CSewPatternStitches()
    : mSegmentCount(-1)
    , mTitle("(undefined)")
{
}

CSewPatternStitches::CSewPatternStitches(std::uint16_t patternIndex, std::uint16_t repeatCount,
    const PARI::CRwParamSet& parameters, const std::string& title)
    : mParameters(parameters)
    , mPatternIndex(patternIndex)
    , mRepeatCount(repeatCount)
    , mTitle(title)
{
}

// Clones the segments too, as sharing them would let a scaling of the copy reach the source. The
// caller takes the new object into a counted pointer.
CSewPatternStitches* CSewPatternStitches::clone() const
{
    auto* copy = new CSewPatternStitches(mPatternIndex, mRepeatCount, mParameters, mTitle);
    // Copied by hand because the segments go straight into the vector, past addSegment and its
    // counting.
    copy->mSegmentCount = mSegmentCount;
    for (const RcSewSegmentStitchesPtr& segment : mSegments)
        copy->mSegments.emplace_back(segment->clone());
    return copy;
}

void CSewPatternStitches::describeAttributes(SERI::ISerContext& sink)
{
    SERI::CComplexAttribute parameter("Parameter", &mParameters);
    SERI::CSimpleAttribute<std::uint16_t> patternIndex("PatternIndex", &mPatternIndex);
    SERI::CSimpleAttribute<std::uint16_t> repeatCount("PatternRepeatCount", &mRepeatCount);
    SERI::CSimpleAttribute<std::int32_t> segmentCount("SegmentCount", &mSegmentCount);
    SERI::CSimpleAttribute<std::string> title("Title", &mTitle);
    sink.addComplexAttribute(parameter);
    sink.addSimpleAttribute(patternIndex);
    sink.addSimpleAttribute(repeatCount);
    sink.addSimpleAttribute(segmentCount);
    sink.addSimpleAttribute(title);
}

void CSewPatternStitches::describe(SERI::ISerContext& sink)
{
    describeAttributes(sink);
    CStitchListCollection<CSewSegmentStitches> segments("Segments", mSegments, mReading);
    segments.describe(sink);
}

// The flag is up during the base class's read so that describe, called from there, can tell the
// segment collection.
void CSewPatternStitches::readFrom(SERI::IInputStreamer& streamer)
{
    mReading = true;
    IComplexType::readFrom(streamer);
    mReading = false;
}

CSewSegmentStitches* CSewPatternStitches::addSegment(
    std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title)
{
    if (mSegments.empty() && mSegments.capacity() < 8)
        mSegments.reserve(8);
    mSegments.emplace_back(new CSewSegmentStitches(segmentIndex, repeatCount, title));
    ++mSegmentCount;
    return mSegments.back().get();
}

bool CSewPatternStitches::nextSegment(SegmentIterator& iterator, RcSewSegmentStitchesPtr& out) const
{
    if (iterator >= mSegments.size())
        return false;
    out = mSegments[iterator++];
    return true;
}

// Follows the position through every pass of every segment; the pattern's own repeat count is not
// applied. Steps (300, 200) and (500, -700) in one pass measure the single point x 300, y -500,
// which gives a width of 0 and a height of 500.
void CSewPatternStitches::getExtent(std::int32_t& width, std::int32_t& height) const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The X bounds start crossed so that the first measured point sets both. The Y bounds start at
    // 0, so the height always takes in the level before the first stitch.
    std::int32_t minX = 100000;
    std::int32_t maxX = -100000;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    std::int32_t firstX = 0;
    std::int32_t carriedX = 0;
    bool first = true;
    const std::size_t n = mSegments.size();
    for (std::size_t j = 0; j < n; ++j) {
        const CSewSegmentStitches& segment = *mSegments[j];
        const std::size_t k = segment.getRecordCount();
        // A repeat count of 0 leaves the segment out altogether.
        for (std::uint16_t pass = 0; pass < segment.getSegmentRepeatCount(); ++pass) {
            for (std::size_t l = 0; l < k; ++l) {
                const CSewSegmentStitches::CSegmentStitch& record = segment.getRecord(l);
                // Happens once for the whole pattern, not once per segment: this record gives the
                // start and is not measured itself.
                if (first) {
                    firstX = x = record.getXOffset();
                    y = record.getYOffset();
                    first = false;
                    continue;
                }
                if (l + 1 < k) {
                    x += record.getXOffset() + (l == 0 ? carriedX : 0);
                } else {
                    // The last X step of a pass doesn't widen this pass but is added with the
                    // first step of the next. In the pattern's last segment the very first X step
                    // is taken off it.
                    carriedX = j + 1 == n ? record.getXOffset() - firstX : record.getXOffset();
                }
                y += record.getYOffset();
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // Without a record measured the X bounds never met: no width.
    width = maxX >= minX ? maxX - minX : 0;
    height = maxY - minY;
}

// The type is 4 whenever the parameter is missing, undefined in the temporary layer, without a
// value or not numeric.
std::int32_t CSewPatternStitches::getPatternType() const
{
    const PARI::CParameterPtr type = mParameters.getParameter(PARI::SEW_PATTERN_TYPE);
    if (!type || type->isValueUndefined(PARI::LAYER_TEMP))
        return 4;
    const PARI::CVariant* value = type->getValue(PARI::LAYER_TEMP);
    return value != nullptr && value->isNumeric() ? value->getInt() : 4;
}

bool CSewPatternStitches::scaleOffsetsY(std::int32_t segment, double factor)
{
    if (mSegments.empty())
        return false;
    // -1 stands for all segments and succeeds whatever the single lists return; for one position
    // the segment's own result is passed on.
    if (segment == -1) {
        for (RcSewSegmentStitchesPtr& list : mSegments)
            list->scaleOffsetsY(factor);
        return true;
    }
    if (segment < 0 || static_cast<std::size_t>(segment) >= mSegments.size())
        return false;
    return mSegments[static_cast<std::size_t>(segment)]->scaleOffsetsY(factor);
}

// Segments are compared by content and in order. The parameters are left out, so patterns that
// differ only there are equal.
bool CSewPatternStitches::operator==(const CSewPatternStitches& other) const
{
    if (mPatternIndex != other.mPatternIndex || mRepeatCount != other.mRepeatCount
        || mSegmentCount != other.mSegmentCount || mTitle != other.mTitle || mSegments.size() != other.mSegments.size())
        return false;
    for (std::size_t i = 0; i < mSegments.size(); ++i)
        if (!(*mSegments[i] == *other.mSegments[i]))
            return false;
    return true;
}

} // namespace SWCI
