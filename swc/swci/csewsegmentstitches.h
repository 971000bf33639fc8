#pragma once

#include "frame/mmu/crcptr.h"
#include "swc/swci/csewstitchlist.h"
#include "swc/swci/cstitchlistpool.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SWCI {

// The stitches of one segment of a combination, each as its step from the
// stitch before, in 0.001 mm.
class CSewSegmentStitches : public SERI::IComplexType,
                            public CSewStitchListCount<CSewSegmentStitches>,
                            public CStitchListPool<CSewSegmentStitches> {
public:
    static constexpr const char* kClassName = "CSewSegmentStitches";

    // One stitch.
    class CSegmentStitch : public SERI::IComplexType, public CStitchListPool<CSegmentStitch> {
    public:
        static constexpr const char* kClassName = "CSegmentStitch";

        CSegmentStitch() = default;
        CSegmentStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance, std::int16_t yBalance,
            bool skip, bool suitable, bool hidden, bool viewOnly);
        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;
        std::uint16_t getObjectId() const override { return 0; }
        void setObjectId(std::uint16_t) override {}

        bool isHidden() const { return mHidden; }
        bool isSkip() const { return mSkip; }
        bool isSuitableCoordinate() const { return mSuitable; }
        bool isViewOnlyCoordinate() const { return mViewOnly; }
        std::int16_t getXBalanceOffset() const { return mXBalance; }
        std::int32_t getXOffset() const { return mXOffset; }
        std::int16_t getYBalanceOffset() const { return mYBalance; }
        std::int32_t getYOffset() const { return mYOffset; }
        void setYOffset(std::int32_t offset) { mYOffset = offset; }

        bool operator==(const CSegmentStitch& other) const;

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

    // Made by class name: repeated once, titled "(undefined)", its count
    // unknown until read.
    CSewSegmentStitches();
    CSewSegmentStitches(std::uint16_t segmentIndex, std::uint16_t repeatCount, const std::string& title);
    ~CSewSegmentStitches() override;
    // A new list with copies of the records.
    CSewSegmentStitches* clone() const;

    const char* getClassName() const override { return kClassName; }
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override { return 0; }
    void setObjectId(std::uint16_t) override {}

    // Nothing for a stitch with all four offsets 0 that is no skip. The
    // count stops at its largest value (with a Warning).
    void addStitch(std::int32_t xOffset, std::int32_t yOffset, std::int16_t xBalance, std::int16_t yBalance, bool skip,
        bool suitable, bool hidden, bool viewOnly);
    // A reader's place in the records. Each reader keeps its own, since
    // readers on several threads walk the same shared list.
    using StitchIterator = std::size_t;
    void beginStitches(StitchIterator& iterator) const { iterator = 0; }
    // The record at the iterator, which moves on; null at the end.
    const CSegmentStitch* nextStitch(StitchIterator& iterator) const;
    // Every record's Y step times the factor, truncated; true.
    bool scaleOffsetsY(double factor);

    std::int32_t getSegmentCount() const { return mSegmentCount; }
    void setSegmentCount(std::int32_t count) { mSegmentCount = count; }
    std::uint16_t getSegmentIndex() const { return mSegmentIndex; }
    std::uint16_t getSegmentRepeatCount() const { return mRepeatCount; }
    std::uint16_t getStitchCount() const { return mStitchCount; }
    std::string getTitle() const { return mTitle; }
    std::size_t getRecordCount() const { return mStitches.size(); }
    const CSegmentStitch& getRecord(std::size_t index) const { return *mStitches[index]; }

    bool operator==(const CSewSegmentStitches& other) const;

private:
    std::int32_t mSegmentCount = -1;
    std::uint16_t mSegmentIndex = 0;
    std::uint16_t mRepeatCount = 1;
    std::uint16_t mStitchCount = 0;
    std::string mTitle;
    std::vector<std::unique_ptr<CSegmentStitch>> mStitches;
    // The records as the collection reads and writes them.
    std::vector<CSegmentStitch*> mTransfer;
    bool mReading = false;
};

using RcSewSegmentStitchesPtr = MMU::CRcPtr<CSewSegmentStitches>;

} // namespace SWCI
