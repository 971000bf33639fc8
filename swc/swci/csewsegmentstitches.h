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

        bool isHidden() const { return mHidden; }
        bool isSkip() const { return mSkip; }
        bool isSuitableCoordinate() const { return mSuitable; }
        bool isViewOnlyCoordinate() const { return mViewOnly; }
        std::int16_t getXBalanceOffset() const { return mXBalance; }
        std::int32_t getXOffset() const { return mXOffset; }
        std::int16_t getYBalanceOffset() const { return mYBalance; }
        std::int32_t getYOffset() const { return mYOffset; }

    private:
        bool mHidden = false;
        bool mSkip = false;
        bool mSuitable = false;
        bool mViewOnly = false;
        std::int16_t mXBalance = 0;
        std::int32_t mXOffset = 0;
        std::int16_t mYBalance = 0;
        std::int32_t mYOffset = 0;
    };

    CSewSegmentStitches(std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title);
    const char* getClassName() const { return kClassName; }

    // Nothing for a stitch with all four offsets 0 that is no skip.
    void addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance, std::int16_t yBalance, bool skip,
        bool suitable, bool hidden, bool viewOnly);
    // Iteration; null at the end.
    const CSegmentStitch* beginStitches();
    const CSegmentStitch* nextStitch();

    std::int32_t getSegmentCount() const { return mSegmentCount; }
    void setSegmentCount(std::int32_t count) { mSegmentCount = count; }
    std::uint16_t getSegmentIndex() const { return mSegmentIndex; }
    std::uint16_t getSegmentRepeatCount() const { return mRepeatCount; }
    std::uint16_t getStitchCount() const { return mStitchCount; }
    const std::string& getTitle() const { return mTitle; }

private:
    std::int32_t mSegmentCount = -1;
    std::uint16_t mSegmentIndex;
    std::uint16_t mRepeatCount;
    std::uint16_t mStitchCount = 0;
    std::string mTitle;
    std::vector<std::unique_ptr<CSegmentStitch>> mStitches;
    std::size_t mNext = 0;
};

using RcSewSegmentStitchesPtr = MMU::CRcPtr<CSewSegmentStitches>;

} // namespace SWCI
