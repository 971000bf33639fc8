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
    void beginPatterns() { m_next = 0; }
    bool nextPattern(RcSewPatternStitchesPtr& out);

    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getTitle() const { return m_title; }
    void setOrigin(std::int32_t x, std::int32_t y)
    {
        m_xOrigin = x;
        m_yOrigin = y;
    }
    std::int32_t getXOriginPos() const { return m_xOrigin; }
    std::int32_t getYOriginPos() const { return m_yOrigin; }
    void setCompleteSnapshot(bool complete) { m_completeSnapshot = complete; }
    bool isCompleteSnapshot() const { return m_completeSnapshot; }
    void setHasInterpolatedStitches(bool has) { m_hasInterpolatedStitches = has; }
    bool hasInterpolatedStitches() const { return m_hasInterpolatedStitches; }
    double getLastStretchFactor() const { return m_lastStretchFactor; }
    void setLastStretchFactor(double factor) { m_lastStretchFactor = factor; }
    PARI::CRwParamSet& getParameter() { return m_parameters; }
    std::int32_t getPatternCount() const { return m_patternCount; }

private:
    bool m_hasInterpolatedStitches = true;
    bool m_completeSnapshot = true;
    double m_lastStretchFactor = 1.0;
    PARI::CRwParamSet m_parameters;
    std::int32_t m_patternCount = 0;
    std::vector<RcSewPatternStitchesPtr> m_patterns;
    std::string m_title = kUndefinedTitle;
    std::int32_t m_xOrigin = 0;
    std::int32_t m_yOrigin = 0;
    std::size_t m_next = 0;
};

using RcSewCombinationStitchesPtr = MMU::CRcPtr<CSewCombinationStitches>;

} // namespace SWCI
