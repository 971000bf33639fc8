#pragma once

#include "parameters/pari/crwparamset.h"
#include "swc/swci/csewpatternstitches.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SWCI {

// The stitch list of a whole combination: what the visual stitch snapshot
// fills and the export reads.
class CSewCombinationStitches : public CSewStitchListCount<CSewCombinationStitches> {
public:
    static constexpr const char* kClassName = "CSewCombinationStitches";
    static constexpr const char* kUndefinedTitle = "(undefined)";

    CSewCombinationStitches() = default;
    const char* getClassName() const { return kClassName; }

    // Releases every pattern list; flags, title, origin and parameters stay.
    void clearPatterns();
    // A new pattern list with a copy of the parameters, held by this list.
    CSewPatternStitches* addPattern(std::uint16_t patternIndex, std::uint16_t repeatCount,
        const PARI::CRwParamSet& parameters, const std::string& title);
    void beginPatterns() { mNext = 0; }
    bool nextPattern(RcSewPatternStitchesPtr& out);

    void setTitle(const std::string& title) { mTitle = title; }
    const std::string& getTitle() const { return mTitle; }
    void setOrigin(std::int32_t x, std::int32_t y)
    {
        mXOrigin = x;
        mYOrigin = y;
    }
    std::int32_t getXOriginPos() const { return mXOrigin; }
    std::int32_t getYOriginPos() const { return mYOrigin; }
    void setCompleteSnapshot(bool complete) { mCompleteSnapshot = complete; }
    bool isCompleteSnapshot() const { return mCompleteSnapshot; }
    void setHasInterpolatedStitches(bool has) { mHasInterpolatedStitches = has; }
    bool hasInterpolatedStitches() const { return mHasInterpolatedStitches; }
    double getLastStretchFactor() const { return mLastStretchFactor; }
    void setLastStretchFactor(double factor) { mLastStretchFactor = factor; }
    PARI::CRwParamSet& getParameter() { return mParameters; }
    std::int32_t getPatternCount() const { return mPatternCount; }

private:
    bool mHasInterpolatedStitches = true;
    bool mCompleteSnapshot = true;
    double mLastStretchFactor = 1.0;
    PARI::CRwParamSet mParameters;
    std::int32_t mPatternCount = 0;
    std::vector<RcSewPatternStitchesPtr> mPatterns;
    std::string mTitle = kUndefinedTitle;
    std::int32_t mXOrigin = 0;
    std::int32_t mYOrigin = 0;
    std::size_t mNext = 0;
};

using RcSewCombinationStitchesPtr = MMU::CRcPtr<CSewCombinationStitches>;

} // namespace SWCI
