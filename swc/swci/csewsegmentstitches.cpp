/*
 * Keeps the stitch records of one segment and moves them to and from their stored form. addStitch
 * appends records, and nextStitch hands them out by an index that belongs to the reader. describe
 * serves both directions: mReading decides whether mTransfer is first filled from mStitches or
 * left for the collection to fill. readFrom sets that flag around the base class's read and
 * afterwards gives the records to mStitches. mTransfer is thus a passing place, borrowed pointers
 * while writing and owned ones while reading.
 */
#include "swc/swci/csewsegmentstitches.h"

#include "swc/swci/swcitrace.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"

#include <limits>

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

void CSewSegmentStitches::CSegmentStitch::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> hidden("IsHidden", &mHidden);
    SERI::CSimpleAttribute<bool> skip("IsSkip", &mSkip);
    SERI::CSimpleAttribute<bool> suitable("IsSuitableCoordinate", &mSuitable);
    SERI::CSimpleAttribute<bool> viewOnly("IsViewOnlyCoordinate", &mViewOnly);
    SERI::CSimpleAttribute<std::int16_t> xBalance("XBalanceOffset", &mXBalance);
    SERI::CSimpleAttribute<std::int16_t> yBalance("YBalanceOffset", &mYBalance);
    SERI::CSimpleAttribute<std::int32_t> xOffset("XOffset", &mXOffset);
    SERI::CSimpleAttribute<std::int32_t> yOffset("YOffset", &mYOffset);
    // The casts are needed because a braced list must have one element type, while the attributes
    // are templates over bool, 16-bit and 32-bit values.
    for (SERI::ISimpleAttribute* attribute :
        { static_cast<SERI::ISimpleAttribute*>(&hidden), static_cast<SERI::ISimpleAttribute*>(&skip),
            static_cast<SERI::ISimpleAttribute*>(&suitable), static_cast<SERI::ISimpleAttribute*>(&viewOnly),
            static_cast<SERI::ISimpleAttribute*>(&xBalance), static_cast<SERI::ISimpleAttribute*>(&yBalance),
            static_cast<SERI::ISimpleAttribute*>(&xOffset), static_cast<SERI::ISimpleAttribute*>(&yOffset) })
        sink.addSimpleAttribute(*attribute);
}

bool CSewSegmentStitches::CSegmentStitch::operator==(const CSegmentStitch& other) const
{
    return mHidden == other.mHidden && mSkip == other.mSkip && mSuitable == other.mSuitable
        && mViewOnly == other.mViewOnly && mXBalance == other.mXBalance && mXOffset == other.mXOffset
        && mYBalance == other.mYBalance && mYOffset == other.mYOffset;
}

// The count starts at 65535, which addStitch takes for its top, so a stitch added to a list made
// this way and not yet read leaves the count as it is.
CSewSegmentStitches::CSewSegmentStitches()
    : mStitchCount(std::numeric_limits<std::uint16_t>::max())
    , mTitle("(undefined)")
{
    mStitches.reserve(30);
}

CSewSegmentStitches::CSewSegmentStitches(
    std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title)
    : mSegmentIndex(segmentIndex)
    , mRepeatCount(repeatCount)
    , mTitle(title)
{
    mStitches.reserve(30);
}

CSewSegmentStitches::~CSewSegmentStitches()
{
    // Records left from a read that failed half way are ours too.
    for (CSegmentStitch* record : mTransfer)
        delete record;
}

// The copy starts with a reference count of 0 and belongs to the caller.
CSewSegmentStitches* CSewSegmentStitches::clone() const
{
    auto* copy = new CSewSegmentStitches(mSegmentIndex, mRepeatCount, mTitle);
    // The constructor leaves these two at -1 and 0. The count and records are copied directly, not
    // through addStitch, which would drop an all-zero record and count anew.
    copy->mSegmentCount = mSegmentCount;
    copy->mStitchCount = mStitchCount;
    for (const std::unique_ptr<CSegmentStitch>& record : mStitches)
        copy->mStitches.push_back(std::make_unique<CSegmentStitch>(*record));
    return copy;
}

void CSewSegmentStitches::describe(SERI::ISerContext& sink)
{
    if (!mReading) {
        // While writing, the collection gets plain pointers to records that mStitches still owns.
        mTransfer.clear();
        for (const std::unique_ptr<CSegmentStitch>& record : mStitches)
            mTransfer.push_back(record.get());
    }
    SERI::CSimpleAttribute<std::int32_t> segmentCount("SegmentCount", &mSegmentCount);
    SERI::CSimpleAttribute<std::uint16_t> segmentIndex("SegmentIndex", &mSegmentIndex);
    SERI::CSimpleAttribute<std::uint16_t> repeatCount("SegmentRepeatCount", &mRepeatCount);
    SERI::CSimpleAttribute<std::uint16_t> stitchCount("StitchCount", &mStitchCount);
    SERI::CSimpleAttribute<std::string> title("Title", &mTitle);
    sink.addSimpleAttribute(segmentCount);
    sink.addSimpleAttribute(segmentIndex);
    sink.addSimpleAttribute(repeatCount);
    sink.addSimpleAttribute(stitchCount);
    sink.addSimpleAttribute(title);
    SERI::CComplexCollection<std::vector<CSegmentStitch*>> stitches(
        "Stitches", &mTransfer, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(stitches);
    // The borrowed pointers must go before returning, since the destructor deletes whatever
    // mTransfer holds.
    if (!mReading)
        mTransfer.clear();
}

void CSewSegmentStitches::readFrom(SERI::IInputStreamer& streamer)
{
    // Tells describe not to fill mTransfer from the records held, which would mix them with the
    // new ones.
    mReading = true;
    mTransfer.clear();
    IComplexType::readFrom(streamer);
    mReading = false;
    for (CSegmentStitch* record : mTransfer)
        mStitches.emplace_back(record);
    // mStitches owns the records now; left here as well, they would be deleted twice.
    mTransfer.clear();
}

void CSewSegmentStitches::addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance,
    std::int16_t yBalance, bool skip, bool suitable, bool hidden, bool viewOnly)
{
    // The other flags don't save an all-zero stitch: with hidden set it is still dropped, with
    // skip set it is kept and counted.
    if (xOffset == 0 && yOffset == 0 && xBalance == 0 && yBalance == 0 && !skip)
        return;
    mStitches.push_back(
        std::make_unique<CSegmentStitch>(xOffset, yOffset, xBalance, yBalance, skip, suitable, hidden, viewOnly));
    // The record is already stored at this point, so only the count stops: after 65536 kept
    // stitches getRecordCount() gives 65536 and getStitchCount() 65535. A further increment would
    // wrap to 0.
    if (mStitchCount == std::numeric_limits<std::uint16_t>::max()) {
        // The stored form keeps 16 bits: the count stays at its top.
        TCSI::CTraceArea& area = getTraceArea();
        if (area.isEnabled(TCSI::eTraceError))
            area.traceText(TCSI::eTraceError, "CSewSegmentStitches::addStitch()  StitchCount stays at 65535");
        return;
    }
    ++mStitchCount;
}

const CSewSegmentStitches::CSegmentStitch* CSewSegmentStitches::nextStitch(StitchIterator& iterator) const
{
    // The iterator stays put at the end, so repeated calls keep returning null until a stitch is
    // added.
    if (iterator >= mStitches.size())
        return nullptr;
    return mStitches[iterator++].get();
}

bool CSewSegmentStitches::scaleOffsetsY(double factor)
{
    // The cast cuts toward zero: 15 times 0.5 gives 7, and -15 gives -7. The result replaces the
    // stored step, so scaling 7 back by 2 gives 14, not 15.
    for (std::unique_ptr<CSegmentStitch>& record : mStitches)
        record->setYOffset(static_cast<std::int32_t>(record->getYOffset() * factor));
    return true;
}

bool CSewSegmentStitches::operator==(const CSewSegmentStitches& other) const
{
    // Equal sizes are settled here, so the loop below can index both lists.
    if (mSegmentCount != other.mSegmentCount || mSegmentIndex != other.mSegmentIndex
        || mRepeatCount != other.mRepeatCount || mStitchCount != other.mStitchCount || mTitle != other.mTitle
        || mStitches.size() != other.mStitches.size())
        return false;
    for (std::size_t i = 0; i < mStitches.size(); ++i)
        if (!(*mStitches[i] == *other.mStitches[i]))
            return false;
    return true;
}

} // namespace SWCI
