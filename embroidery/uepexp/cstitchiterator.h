#pragma once

#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/istitchiterator.h"

#include <cstdint>

namespace UEPExp {

class CDesignContainer;
class CStopLayer;

// Walks the stitch points of a range: every design of a container chain,
// a chain of stop layers, or one chain of points. Carries the edits that
// make a design's moves fit signed bytes and mark its trims.
class CStitchIterator : public UEPI::IStitchIterator {
public:
    // Shows the point the iterator handed out last.
    class CStitchWrapper : public UEPI::IStitchCoord {
    public:
        bool isStitch() const override;
        std::uint8_t getFlags() const override { return mCoord->getFlags(); }
        std::uint8_t getType() const override { return mCoord->getType(); }
        void getPosition(std::uint32_t& x, std::uint32_t& y) const override { mCoord->getPosition(x, y); }
        // Whether the point is the last of its chain.
        bool isNotColorChange() const override { return mCoord->getNextCoord() == nullptr; }
        bool isTrim() const override { return mCoord->isTrim(); }
        virtual void getPositionAgain(std::uint32_t& x, std::uint32_t& y) const { mCoord->getPosition(x, y); }

        void set(CStitchCoord* coord) { mCoord = coord; }
        CStitchCoord* get() const { return mCoord; }

    private:
        CStitchCoord* mCoord = nullptr;
    };

    static constexpr std::int32_t kStepLimit = 127;

    // Every leaf design from firstDesign on, depth first, within end.
    explicit CStitchIterator(CDesignContainer* firstDesign, const CDesignContainer* end = nullptr);
    explicit CStitchIterator(CStopLayer* firstLayer);
    explicit CStitchIterator(CStitchCoord* firstCoord);

    // IRCIterator
    std::int32_t getCount() override;
    // IStitchIterator
    UEPI::IStitchCoord* getCurrent() override;
    bool getNextPosition(float& x, float& y, std::int32_t& kind) override;
    UEPI::IStitchCoord* getNext() override;
    bool getNextDelta(std::int8_t& dx, std::int8_t& dy, std::int32_t& kind) override;
    bool getNextFloatDelta(float& dx, float& dy, std::int32_t& kind) override;
    void reset() override;

    // A new iterator over the same range at its start (null when memory fails).
    CStitchIterator* clone() const;
    CStitchCoord* getLastStitch() const;
    CStitchCoord* getCurrentCoord() const { return mCur.coord; }
    CStopLayer* getCurrentLayer() const { return mCur.layer; }
    // The point getNext handed out last, and its layer.
    CStitchCoord* getPreviousCoord() const { return mPrev.coord; }
    CStopLayer* getPreviousLayer() const { return mPrev.layer; }
    void removeInsertedStitches();
    void splitLongStitches(std::int32_t limit, bool bridgeLayers);
    void markSplitJumps(bool on);
    void markTrims(bool on);
    void applyTransformation(const UEPI::CTransformation& transformation);

    // Squared trim distance in 0.1 mm from `EBY_MIN_TRIM_DISTANCE`, 0 when unreadable.
    static std::int64_t readTrimThreshold();

private:
    struct CPos {
        CDesignContainer* design = nullptr;
        CStopLayer* layer = nullptr;
        CStitchCoord* coord = nullptr;
    };

    CPos start() const;
    // Moves to the next point in walk order; leftChain tells whether it left
    // the chain of the point before.
    void advance(CPos& pos, bool& leftChain) const;
    // Stepping of getNextPosition and getNextFloatDelta: false without a
    // current point.
    bool step(std::int32_t& kind);
    void splitSegment(std::int32_t limit, CStitchCoord* from, CStitchCoord* to);

    CPos mPrev;
    CPos mCur;
    CDesignContainer* mFirstDesign = nullptr;
    const CDesignContainer* mEnd = nullptr;
    CStitchCoord* mFirstCoord = nullptr;
    CStopLayer* mFirstLayer = nullptr;
    CStitchWrapper mWrapper;
};

} // namespace UEPExp
