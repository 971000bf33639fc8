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
    void beginSegments() { m_next = 0; }
    bool nextSegment(RcSewSegmentStitchesPtr& out);

    PARI::CRwParamSet& getParameter() { return m_parameters; }
    std::uint16_t getPatternIndex() const { return m_patternIndex; }
    std::uint16_t getPatternRepeatCount() const { return m_repeatCount; }
    std::int32_t getSegmentCount() const { return m_segmentCount; }
    const std::string& getTitle() const { return m_title; }

private:
    PARI::CRwParamSet m_parameters;
    std::uint16_t m_patternIndex;
    std::uint16_t m_repeatCount = 1;
    std::int32_t m_segmentCount = 0;
    std::vector<RcSewSegmentStitchesPtr> m_segments;
    std::string m_title;
    std::size_t m_next = 0;
};

using RcSewPatternStitchesPtr = MMU::CRcPtr<CSewPatternStitches>;

} // namespace SWCI
