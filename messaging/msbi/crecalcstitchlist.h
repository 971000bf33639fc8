#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MSBI {

// One stitch as the design's stitch iterator delivers it: two coordinate
// bytes, then the kind.
struct CRecalcStitch {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t kind = 0;
};
static_assert(sizeof(CRecalcStitch) == 3);

// The stitches of a background recalculation, shared by the request and its
// result. Made on the heap with a count of 0; the last release frees it.
class CRecalcStitchList {
public:
    static constexpr std::size_t kDefaultCapacity = 5000;

    // Empty, with room for the default number of stitches.
    CRecalcStitchList();
    // With count zeroed stitches.
    explicit CRecalcStitchList(std::size_t count);
    CRecalcStitchList(const CRecalcStitchList&) = delete;
    CRecalcStitchList& operator=(const CRecalcStitchList&) = delete;

    void addRef();
    void release();
    std::int32_t getRefCount() const { return mRefCount.load(std::memory_order_acquire); }

    std::vector<CRecalcStitch>& getStitches() { return mStitches; }
    const std::vector<CRecalcStitch>& getStitches() const { return mStitches; }

private:
    ~CRecalcStitchList() = default;

    std::vector<CRecalcStitch> mStitches;
    std::atomic<std::int32_t> mRefCount { 0 };
};

} // namespace MSBI
