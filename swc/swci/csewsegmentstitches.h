#pragma once

#include "frame/mmu/crcptr.h"
#include "swc/swci/csewstitchlist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SWCI {

// The stitches of one segment of a combination, as the visual stitch
// snapshot and the export hand them out.
class CSewSegmentStitches : public CSewStitchListCount<CSewSegmentStitches> {
public:
    static constexpr const char* kClassName = "CSewSegmentStitches";

    // One stitch: offsets in the machine's units.
    class CSegmentStitch {
    public:
        static constexpr const char* kClassName = "CSegmentStitch";

        CSegmentStitch() = default;
        CSegmentStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance, std::int16_t yBalance,
                       bool skip, bool suitable, bool hidden, bool viewOnly);
        const char* getClassName() const { return kClassName; }

        bool isHidden() const { return m_hidden; }
        bool isSkip() const { return m_skip; }
        bool isSuitableCoordinate() const { return m_suitable; }
        bool isViewOnlyCoordinate() const { return m_viewOnly; }
        std::int16_t getXBalanceOffset() const { return m_xBalance; }
        std::int32_t getXOffset() const { return m_xOffset; }
        std::int16_t getYBalanceOffset() const { return m_yBalance; }
        std::int32_t getYOffset() const { return m_yOffset; }

    private:
        bool m_hidden = false;
        bool m_skip = false;
        bool m_suitable = false;
        bool m_viewOnly = false;
        std::int16_t m_xBalance = 0;
        std::int32_t m_xOffset = 0;
        std::int16_t m_yBalance = 0;
        std::int32_t m_yOffset = 0;
    };

    CSewSegmentStitches(std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title);
    const char* getClassName() const { return kClassName; }

    // Nothing for a stitch with all four offsets 0 that is no skip.
    void addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance, std::int16_t yBalance,
                   bool skip, bool suitable, bool hidden, bool viewOnly);
    // Iteration; null at the end.
    const CSegmentStitch* beginStitches();
    const CSegmentStitch* nextStitch();

    std::int32_t getSegmentCount() const { return m_segmentCount; }
    void setSegmentCount(std::int32_t count) { m_segmentCount = count; }
    std::uint16_t getSegmentIndex() const { return m_segmentIndex; }
    std::uint16_t getSegmentRepeatCount() const { return m_repeatCount; }
    std::uint16_t getStitchCount() const { return m_stitchCount; }
    const std::string& getTitle() const { return m_title; }

private:
    std::int32_t m_segmentCount = -1;
    std::uint16_t m_segmentIndex;
    std::uint16_t m_repeatCount;
    std::uint16_t m_stitchCount = 0;
    std::string m_title;
    std::vector<std::unique_ptr<CSegmentStitch>> m_stitches;
    std::size_t m_next = 0;
};

using RcSewSegmentStitchesPtr = MMU::CRcPtr<CSewSegmentStitches>;

} // namespace SWCI
