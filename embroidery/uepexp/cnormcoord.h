#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "frame/mmu/cuntypedmempool.h"

#include <cstddef>
#include <cstdint>

namespace UEPExp {

// A node of the design optimizer: edits a stitch point on a working copy and
// writes it back only when told to.
class CNormCoord {
public:
    static constexpr const char* kClassName = "CNormCoord";
    static constexpr std::uint16_t kPoolSize = 20;

    CNormCoord(CStitchCoord* coord, std::int32_t first, std::int32_t second)
        : mFirst(first)
        , mSecond(second)
        , mCoord(coord)
    {
    }
    CNormCoord(const CNormCoord&) = delete;
    CNormCoord& operator=(const CNormCoord&) = delete;

    // From the class's own pool; another size is refused (null).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);
    static MMU::CUntypedMemPool& getPool();
    // Free nodes of the pool less 10, never below 0.
    static std::int32_t getFreeCount();
    static double distance(const CStitchCoord& a, const CStitchCoord& b);

    // Copies position, type and flags into the working copy, once.
    void beginEdit();
    bool hasWorkingCopy() const { return mHasCopy; }
    // The working copy when there is one, else the design point.
    const CStitchCoord* getCurrent() const { return mHasCopy ? &mCopy : mCoord; }
    CStitchCoord* getWorkingCopy() { return mHasCopy ? &mCopy : nullptr; }
    const CStitchCoord* getNextCurrent() const { return mNextNode != nullptr ? mNextNode->getCurrent() : nullptr; }
    CStitchCoord* getNextDesignCoord() const { return mNextNode != nullptr ? mNextNode->mCoord : nullptr; }
    // Distance between this node's and the next node's current points.
    void storeDistanceToNext();
    double getDistanceToNext() const { return mDistance; }
    // Between the working copy and the design point; 0 without a copy.
    double getMovedDistance() const;
    void writeBackPosition();
    void writeBackFlags();

    CStitchCoord* getDesignCoord() const { return mCoord; }
    std::int32_t getFirst() const { return mFirst; }
    std::int32_t getSecond() const { return mSecond; }
    std::uint8_t getSecondByte() const { return static_cast<std::uint8_t>(mSecond); }
    std::int32_t getValue() const { return mValue; }
    void setValue(std::int32_t value) { mValue = value; }
    CNormCoord* getNext() const { return mNextNode; }
    void setNext(CNormCoord* next) { mNextNode = next; }

private:
    bool mHasCopy = false;
    double mDistance = 0.0;
    std::int32_t mFirst;
    std::int32_t mSecond;
    CStitchCoord* mCoord;
    CStitchCoord mCopy;
    std::int32_t mValue = 0;
    CNormCoord* mNextNode = nullptr;
};

} // namespace UEPExp
