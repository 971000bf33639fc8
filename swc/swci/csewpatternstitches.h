#pragma once

#include "parameters/pari/crwparamset.h"
#include "swc/swci/csewsegmentstitches.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SWCI {

// The stitch lists of the segments of one pattern.
class CSewPatternStitches : public CSewStitchListCount<CSewPatternStitches> {
public:
    static constexpr const char* kClassName = "CSewPatternStitches";

    // The parameter set is copied.
    CSewPatternStitches(std::uint16_t patternIndex, std::uint16_t repeatCount, const PARI::CRwParamSet& parameters,
        const std::string& title);
    const char* getClassName() const { return kClassName; }

    // A new segment list, held by the pattern list.
    CSewSegmentStitches* addSegment(std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title);
    // Iteration; false at the end.
    void beginSegments() { mNext = 0; }
    bool nextSegment(RcSewSegmentStitchesPtr& out);

    PARI::CRwParamSet& getParameter() { return mParameters; }
    std::uint16_t getPatternIndex() const { return mPatternIndex; }
    std::uint16_t getPatternRepeatCount() const { return mRepeatCount; }
    std::int32_t getSegmentCount() const { return mSegmentCount; }
    const std::string& getTitle() const { return mTitle; }

private:
    PARI::CRwParamSet mParameters;
    std::uint16_t mPatternIndex;
    std::uint16_t mRepeatCount = 1;
    std::int32_t mSegmentCount = 0;
    std::vector<RcSewSegmentStitchesPtr> mSegments;
    std::string mTitle;
    std::size_t mNext = 0;
};

using RcSewPatternStitchesPtr = MMU::CRcPtr<CSewPatternStitches>;

} // namespace SWCI
