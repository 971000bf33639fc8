#pragma once

#include "embroidery/uepi/idesignoptimizer.h"

#include <cstdint>
#include <deque>

namespace UEPExp {

class CNormCoord;
class CStitchIterator;
class CStopLayer;

// Hands out a design's stitches one by one through a window of pooled nodes,
// marking (mode 1) or lengthening (modes 2 to 4) stitches shorter than the
// minimum length. What reaches the design on commit depends on the mode:
// 1 flags, 2 flags and position, 3 position, 4 position and flags.
class CDesignOptimizer : public UEPI::IDesignOptimizer {
public:
    static constexpr std::uint8_t kMovedFlag = 0x01;
    static constexpr std::uint8_t kShortFlag = 0x02;
    static constexpr std::uint8_t kStillShortFlag = 0x04;

    // minLength in millimetres.
    CDesignOptimizer(std::uint32_t mode, double minLength);
    ~CDesignOptimizer() override;
    CDesignOptimizer(const CDesignOptimizer&) = delete;
    CDesignOptimizer& operator=(const CDesignOptimizer&) = delete;

    bool nextAbsolute(std::uint32_t& x, std::uint32_t& y, std::int32_t& type, bool optimize) override;
    bool nextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& type, bool optimize) override;
    // Only the design model's stitch iterators can be optimized.
    bool start(UEPI::IStitchIterator* iterator) override;

    double getMinLength() const { return mMinLength; }

private:
    void releaseWindow();
    bool addNode();
    void checkWindow();
    double bendingCost(std::size_t index) const;
    void movePoint(std::size_t moving, std::size_t fixed, std::size_t target);
    void markShort(CNormCoord* node);
    // Steps the head: the head's current point and the point handed out.
    bool advance(std::int32_t& type, bool optimize, CNormCoord*& head, CNormCoord*& out);

    double mMinLength;
    std::uint32_t mMode;
    std::int32_t mCounter = 0;
    std::deque<CNormCoord*> mWindow;
    CStitchIterator* mIterator = nullptr;
    CStopLayer* mLastLayer = nullptr;
};

} // namespace UEPExp
