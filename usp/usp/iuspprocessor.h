#pragma once

#include "parameters/pari/cparameter.h"
#include "swc/swci/csewcombinationstitches.h"

#include <cstdint>
#include <string>

namespace PARI {
class IParameterSet;
}

namespace USPI {
class IUniversalSewingProcessorParameterObserver;
}

namespace USP {

// The pattern compiler as the processor facade reaches it: forwarders and
// the questions the sewing side asks about the compiled combination. None
// of them changes the tree.
class IUspProcessor {
public:
    using TObserver = USPI::IUniversalSewingProcessorParameterObserver;

    virtual ~IUspProcessor() = default;

    virtual bool addControlInputObserver(TObserver* observer) = 0;
    virtual bool addStateOutputObserver(TObserver* observer) = 0;
    // Empties the set, then adds the parameters of every element's control
    // links; false without a set or before processing.
    virtual bool collectControlLinkParameters(PARI::IParameterSet* set) = 0;
    virtual PARI::CParameterPtr getControlInputParameter(PARI::PARAM_ID id) = 0;
    virtual PARI::CParameterPtr getControlInputParameterAt(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual void describePosition(std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual void getCombinationCounter(std::int32_t& first, std::int32_t& second) = 0;
    virtual bool getCombinationTitle(std::string& title) = 0;
    virtual void getCurrentPatternTitle(std::string& title) = 0;
    virtual void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) = 0;
    virtual bool queryCurrentElementValue(double& out) = 0;
    virtual bool getCurrentElementExtent(double& out) = 0;
    virtual void getCurrentSegmentTitle(std::string& title) = 0;
    // The pattern after the nearest subdividing pattern (kind 35) at or
    // below the index; false when there is none.
    virtual bool findPreviousSubdivision(std::int32_t& index) = 0;
    // The pattern before the nearest subdividing pattern at or above it.
    virtual bool findNextSubdivision(std::int32_t& index) = 0;
    virtual PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID id) = 0;
    // Widens the caller's values over the patterns (combination mode) or
    // gives the current pattern's; the fourth and fifth are not touched.
    virtual bool getRanges(float& width, float& minX, float& maxX, float& unusedA, float& unusedB, float& minFFX,
        float& maxFFX, float& height, float& minY, float& maxY)
        = 0;
    virtual void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) = 0;
    virtual bool getPresserFootRecommendation(std::string& foot) = 0;
    // The property of the deepest element the indexes reach.
    virtual PARI::CParameterPtr getParameterAtOrAbove(
        std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id)
        = 0;
    virtual bool queryCompilerConstant(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
    virtual PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID id) = 0;
    virtual PARI::CParameterPtr getStateOutputParameterAt(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action)
        = 0;
    virtual bool getLastPatternIndex(std::int32_t& index) = 0;
    virtual bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB)
        = 0;
    virtual bool hasLengthControl(std::int32_t pattern) = 0;
    virtual bool isRotatedOrDistorted(bool currentOnly) = 0;
    virtual bool isTripleStitch(bool currentOnly) = 0;
    // The main command iterator's stitch counter.
    virtual std::int32_t getIteratorValue() = 0;
    virtual bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual bool isProcessed() = 0;
    virtual bool hasPatternOffsets() = 0;
    virtual bool hasRotation() = 0;
    virtual void compilerNoOperation() = 0;
    virtual bool process(std::int32_t arg) = 0;
    virtual bool removeControlInputObserver(TObserver* observer) = 0;
    virtual bool removeStateOutputObserver(TObserver* observer) = 0;
    virtual void reset() = 0;
    // False before processing.
    virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) = 0;
    virtual bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force) = 0;
    virtual bool setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force)
        = 0;
    virtual bool setControlLinkValue(
        PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer)
        = 0;
    virtual bool setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force, std::int32_t layer)
        = 0;
    virtual void setGroupWalkMode(std::int32_t on) = 0;
    virtual bool setMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294)
        = 0;
    virtual void initializeMachineDefaults(std::int32_t rangeObservation) = 0;
    // A segment in length-measurement mode moves its cutting space.
    virtual void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) = 0;
    virtual void requestCommandResync() = 0;

    // What the sewing controller asks of the current position.
    // The iterator holds the pattern's temporary break at its end.
    virtual bool isPositionMarked() = 0;
};

} // namespace USP
