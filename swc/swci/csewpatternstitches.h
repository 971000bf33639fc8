#pragma once

#include "parameters/pari/crwparamset.h"
#include "swc/swci/csewsegmentstitches.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SWCI {

// The stitch lists of the segments of one pattern, with the pattern's
// parameters at the time of the snapshot.
class CSewPatternStitches : public SERI::IComplexType,
                            public CSewStitchListCount<CSewPatternStitches>,
                            public CStitchListPool<CSewPatternStitches> {
public:
    static constexpr const char* kClassName = "CSewPatternStitches";

    // Made by class name: repeated once, titled "(undefined)", its segment
    // count unknown until read.
    CSewPatternStitches();
    // The parameter set is copied.
    CSewPatternStitches(std::uint16_t patternIndex, std::uint16_t repeatCount, const PARI::CRwParamSet& parameters,
        const std::string& title);
    // A new list with copies of the segment lists.
    CSewPatternStitches* clone() const;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Appends the segments read to those held.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // A new segment list, held by the pattern list.
    CSewSegmentStitches* addSegment(std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title);
    // Iteration with the reader's own place; false at the end, the pointer
    // as it was.
    using SegmentIterator = std::size_t;
    void beginSegments(SegmentIterator& iterator) const { iterator = 0; }
    bool nextSegment(SegmentIterator& iterator, RcSewSegmentStitchesPtr& out) const;

    // Width and height of the pattern in 0.001 mm as the snapshot measures
    // them: the first record and a segment's last X step are not measured
    // at once.
    void getExtent(std::int32_t& width, std::int32_t& height) const;
    // SEW_PATTERN_TYPE of the parameters; 4 without a numeric one.
    std::int32_t getPatternType() const;
    // The segment at the position, or every one for -1; false without it.
    bool scaleOffsetsY(std::int32_t segment, double factor);

    PARI::CRwParamSet& getParameter() { return mParameters; }
    std::uint16_t getPatternIndex() const { return mPatternIndex; }
    std::uint16_t getPatternRepeatCount() const { return mRepeatCount; }
    std::int32_t getSegmentCount() const { return mSegmentCount; }
    std::string getTitle() const { return mTitle; }
    const std::vector<RcSewSegmentStitchesPtr>& getSegments() const { return mSegments; }

    bool operator==(const CSewPatternStitches& other) const;

private:
    void describeAttributes(SERI::ISerContext& sink);

    PARI::CRwParamSet mParameters;
    std::uint16_t mPatternIndex = 0;
    std::uint16_t mRepeatCount = 1;
    std::int32_t mSegmentCount = 0;
    std::vector<RcSewSegmentStitchesPtr> mSegments;
    std::string mTitle;
    bool mReading = false;
};

using RcSewPatternStitchesPtr = MMU::CRcPtr<CSewPatternStitches>;

} // namespace SWCI
