#pragma once

#include "parameters/pari/crwparamset.h"
#include "swc/swci/csewpatternstitches.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SWCI {

// The stitch list of a whole combination (or of the window of it a
// snapshot covers): what the visual stitch snapshot fills, its message
// carries and the export reads. Built and changed on the sewing
// controller's thread only.
class CSewCombinationStitches : public SERI::IComplexType,
                                public CSewStitchListCount<CSewCombinationStitches>,
                                public CStitchListPool<CSewCombinationStitches> {
public:
    static constexpr const char* kClassName = "CSewCombinationStitches";
    static constexpr const char* kUndefinedTitle = "(undefined)";

    CSewCombinationStitches() = default;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    // Appends the patterns read to those held.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // Releases every pattern list; flags, factor, title, parameters and
    // origin stay.
    void clear();
    // A new pattern list with a copy of the parameters, held by this list.
    CSewPatternStitches* addPattern(std::uint16_t patternIndex, std::uint16_t repeatCount,
        const PARI::CRwParamSet& parameters, const std::string& title);
    // Iteration with the reader's own place; false at the end, the pointer
    // as it was.
    using PatternIterator = std::size_t;
    void beginPatterns(PatternIterator& iterator) const { iterator = 0; }
    bool nextPattern(PatternIterator& iterator, RcSewPatternStitchesPtr& out) const;

    // The bounds of every stitch from the origin, repeats not applied.
    void getBounds(std::int32_t& minX, std::int32_t& minY, std::int32_t& maxX, std::int32_t& maxY) const;
    // The stitch count of the segment at the positions; 0 without one.
    std::int32_t getStitchCount(std::int32_t pattern, std::int32_t segment) const;
    // The other list shares this one's patterns afterwards; its flags,
    // title and parameters stay.
    void copyTo(CSewCombinationStitches& other) const;
    // Scales the Y steps of the pattern at the position by the factor's
    // ratio to the last one. A pattern list that others hold too is
    // replaced by a copy first, so that they never see it change.
    bool stretchPattern(std::int32_t pattern, double factor);

    void setTitle(const std::string& title) { mTitle = title; }
    std::string getTitle() const { return mTitle; }
    void setOrigin(std::int32_t x, std::int32_t y)
    {
        mXOrigin = x;
        mYOrigin = y;
    }
    void getOrigin(std::int32_t& x, std::int32_t& y) const
    {
        x = mXOrigin;
        y = mYOrigin;
    }
    std::int32_t getXOriginPos() const { return mXOrigin; }
    std::int32_t getYOriginPos() const { return mYOrigin; }
    void setIsCompleteSnapshot(bool complete) { mCompleteSnapshot = complete; }
    bool isCompleteSnapshot() const { return mCompleteSnapshot; }
    void setHasInterpolatedStitches(bool has) { mHasInterpolatedStitches = has; }
    bool hasInterpolatedStitches() const { return mHasInterpolatedStitches; }
    double getLastStretchFactor() const { return mLastStretchFactor; }
    void setLastStretchFactor(double factor) { mLastStretchFactor = factor; }
    PARI::CRwParamSet& getParameter() { return mParameters; }
    std::int32_t getPatternCount() const { return mPatternCount; }
    const std::vector<RcSewPatternStitchesPtr>& getPatterns() const { return mPatterns; }

    bool operator==(const CSewCombinationStitches& other) const;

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
    bool mReading = false;
};

using RcSewCombinationStitchesPtr = MMU::CRcPtr<CSewCombinationStitches>;

} // namespace SWCI
