#pragma once

#include "embroidery/uepi/istitchiterator.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace UEPI {

// A stitch iterator over points a user interface adds itself; it walks but
// gives no positions or deltas.
class CSimpleStitchIterator : public IStitchIterator {
public:
    class CStitchCoord : public IStitchCoord {
    public:
        CStitchCoord(float x, float y, std::int32_t type)
            : mType(type)
            , mX(x)
            , mY(y)
        {
        }
        bool isStitch() const override { return mType != 1 && mType != 9; }
        std::uint8_t getFlags() const override { return 0; }
        std::uint8_t getType() const override { return static_cast<std::uint8_t>(mType); }
        void getPosition(std::uint32_t& x, std::uint32_t& y) const override;
        bool isNotColorChange() const override { return mType != 2; }
        bool isTrim() const override { return mType == 4; }

    private:
        std::int32_t mType;
        float mX;
        float mY;
    };

    std::int32_t getCount() override { return static_cast<std::int32_t>(mPoints.size()); }
    IStitchCoord* getCurrent() override;
    bool getNextPosition(float& x, float& y, std::int32_t& kind) override;
    IStitchCoord* getNext() override;
    bool getNextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& kind) override;
    bool getNextFloatDelta(float& dx, float& dy, std::int32_t& kind) override;
    void reset() override { mCursor = 0; }

    // Appends a point and puts the cursor back on the first.
    void addStitch(float x, float y, std::int32_t type);

private:
    std::size_t mCursor = 0;
    std::vector<std::unique_ptr<CStitchCoord>> mPoints;
};

} // namespace UEPI
