#pragma once

#include "usp/usp/iuspprocessor.h"

namespace USP {

class AElement;
class CProcessor;

// The wrapper through which the facade reaches the pattern compiler. The
// combination is the compiler's; the current position is that of its main
// command iterator. Every question about a missing combination, pattern or
// parameter gets the answer that says so; nothing is reported.
class CUsp2003Processor : public IUspProcessor {
public:
    // The compiler is not owned.
    explicit CUsp2003Processor(CProcessor* processor);

    bool addControlInputObserver(TObserver* observer) override;
    bool addStateOutputObserver(TObserver* observer) override;
    bool collectControlLinkParameters(PARI::IParameterSet* set) override;
    PARI::CParameterPtr getControlInputParameter(PARI::PARAM_ID id) override;
    PARI::CParameterPtr getControlInputParameterAt(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    void describePosition(std::string& text, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    void getCombinationCounter(std::int32_t& first, std::int32_t& second) override;
    bool getCombinationTitle(std::string& title) override;
    void getCurrentPatternTitle(std::string& title) override;
    void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override;
    bool queryCurrentElementValue(double& out) override;
    bool getCurrentElementExtent(double& out) override;
    void getCurrentSegmentTitle(std::string& title) override;
    bool findPreviousSubdivision(std::int32_t& index) override;
    bool findNextSubdivision(std::int32_t& index) override;
    PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID id) override;
    bool getRanges(float& width, float& minX, float& maxX, float& unusedA, float& unusedB, float& minFFX, float& maxFFX,
        float& height, float& minY, float& maxY) override;
    void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) override;
    bool getPresserFootRecommendation(std::string& foot) override;
    PARI::CParameterPtr getParameterAtOrAbove(
        std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id) override;
    bool queryCompilerConstant(std::int32_t first, std::int32_t second, std::int32_t third) override;
    PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID id) override;
    PARI::CParameterPtr getStateOutputParameterAt(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    bool getLastPatternIndex(std::int32_t& index) override;
    bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB) override;
    bool hasLengthControl(std::int32_t pattern) override;
    bool isRotatedOrDistorted(bool currentOnly) override;
    bool isTripleStitch(bool currentOnly) override;
    std::int32_t getIteratorValue() override;
    bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    bool isProcessed() override;
    bool hasPatternOffsets() override;
    bool hasRotation() override;
    void compilerNoOperation() override;
    bool process(std::int32_t arg) override;
    bool removeControlInputObserver(TObserver* observer) override;
    bool removeStateOutputObserver(TObserver* observer) override;
    void reset() override;
    bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) override;
    bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force) override;
    bool setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force) override;
    bool setControlLinkValue(
        PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer) override;
    bool setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force, std::int32_t layer) override;
    void setGroupWalkMode(std::int32_t on) override;
    bool setMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294) override;
    void initializeMachineDefaults(std::int32_t rangeObservation) override;
    void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) override;
    void requestCommandResync() override;
    bool isPositionMarked() override;

private:
    AElement* combination() const;
    AElement* patternAt(std::int32_t index) const;
    bool isCombinationMode() const;

    CProcessor* mProcessor;
};

} // namespace USP
