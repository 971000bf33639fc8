#pragma once

// CPattern: level 2 of the element tree, one stitch pattern of a
// combination, made of segments. It reads and copies itself, summarises its
// segments' geometry, checks and repairs its property groups, scales and
// shifts itself within the machine range, repeats, tapers and records
// counter programs, and binds its properties to the machine's parameters
// while it is prepared.
//
// | thing                      | replaced name                 | name used                            |
// |----------------------------|-------------------------------|--------------------------------------|
// | geometry summary           | prepareGeometry               | computeExtents (the running X is not |
// |                            |                               | used and not handed back)            |
// | processing and its release | process, unprocess            | doPrepare, doUnprepare               |
// | counter step of the tree   | applyLevelStep(flag, skip)    | resetCounters(arg): never skipped    |
// | segment-order reversal     | reverseSegmentOrder() → bool  | reverseSegmentOrder(), the flag by   |
// |                            |                               | isSegmentOrderReversed               |
// | repeat flags               | clearRepeatFlags(flag)        | clearRepeatFlags()                   |
// | key lists                  | partitionKeys,                | registerParameterKeys, clearKeyLists |
// |                            | clearKeyPartitions            |                                      |
//
// The table of the first actions' values that the reversal hands to the
// segments grows with the pattern (one entry per segment and one more).

#include "usp/usp/aadvancedelement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MMU {
class CPagedPool;
}

namespace USP {

class CPattern : public AAdvancedElement {
public:
    // Title "(pattern)"; x and y are kept by the element base.
    CPattern(IElementFactory* factory, float x, float y);
    // Releases the repeat-count snapshot before the advanced element.
    ~CPattern() override;

    // Patterns come from a paged pool of their own size; another size is a
    // fault of the program.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    // --- the stored form and identity ------------------------------------
    const char* getClassName() const override;
    // "Title", "Property", then the segments as "Child".
    void describe(SERI::ISerContext& sink) override;
    // The attributes, then the children's references, the centring and the
    // default properties.
    void readFrom(SERI::IInputStreamer& streamer) override;
    std::uint16_t getObjectId() const override;
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;
    std::int32_t getType() const override;
    // An unprepared copy with the id, the properties, the title, the
    // reversed flag and a deep copy of every segment.
    RcElementPtr makeDeepCopy() const override;

    // --- simple queries ---------------------------------------------------
    double getPatternValue() override;
    void setPatternValue(double value) override;
    float getFirstAbsoluteX() override;
    float getLastAbsoluteX() override;
    void setFirstAbsoluteX(float x) override;
    void setLastAbsoluteX(float x) override;
    bool isReversed() const override;
    bool isSegmentOrderReversed() const;
    // SEW_PATTERN_TYPE 44.
    bool isOffsetBalancePattern() const override;
    bool hasSidewayMotion() const override;
    // The parent's answer when asked to; the pattern's own mirror property
    // is not read here.
    bool isMirroredVertically(bool askParent) const override;
    bool hasFabricFeedX() const override;
    bool hasElongationStyleOne() const override;
    bool hasReferenceX() const override;
    void getLargestStepAndAmplitude(double& step, double& amplitude) const;
    void resetSegmentState() override;
    void clearRepeatFlags() override;
    // The securing stitches are switched off through the processor.
    void clearSecuringStitchRequest() override;
    // With toDefault the pattern number goes and a changed thread tension
    // is kept as its backup before the base commits.
    void commitTemporaryValues(bool toDefault) override;
    double getScaleFactorX() const;
    double getScaleFactorY() const;
    bool isTransformExempt() const;

    // --- geometry -----------------------------------------------------------
    bool computeExtents(double& startX) override;
    void findCoordinateExtremaX(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex) override;
    void findCoordinateExtremaY(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex) override;
    // Centres the pattern in the machine range, then runs the segments'
    // shift; the arguments are not used.
    double copyActionsShifted(double x, bool closeLoop) override;
    double getAscender() override;
    double getDescender() override;
    void getExtentCorners(double& a, double& b, double& c, double& d) override;
    bool getExtentX(double& out) override;
    // The summary's lowest and highest X; false before it is computed.
    bool getExtremaX(double& minX, double& maxX) const override;
    // Toggles between the stored and the reversed stitch order; the
    // arguments are not used.
    void reverseDirection(float nextX, float nextFFX, float nextY, bool finalise, bool reversed) override;
    void reverseSegmentOrder() override;

    // --- property checks ----------------------------------------------------
    void addDefaultProperties() override;
    bool checkValues() override;
    bool checkProcessed() override;

    // --- processing and links ---------------------------------------------
    bool linkMaxSpeed() override;
    bool publishStateOutputs() override;
    void resetRunState() override;
    void onControlLinkChanged(PARI::PARAM_ID id) override;
    bool resetCounters(std::int32_t arg) override;
    virtual bool linkTransformParameters();
    virtual bool linkSkipStitches();
    virtual bool linkPatternInfo();
    virtual bool linkRecommendations();
    virtual bool linkManualMode();
    virtual bool linkLengthMeasurement();
    virtual bool linkSecuringStitches();
    virtual bool linkTripleStitch();
    virtual bool unlinkTransformParameters();
    virtual bool unlinkPatternInfo();
    virtual bool unlinkRecommendations();
    virtual bool unlinkManualMode();
    virtual bool unlinkLengthMeasurement();
    virtual bool unlinkSecuringStitches();
    virtual bool unlinkTripleStitch();

    // --- scaling and offset -------------------------------------------------
    bool checkScaleRanges();
    bool computeScaleRangeX();
    bool computeScaleRangeY();
    void linkScaleOutputs();
    void linkMachineTransform();
    void buildScalerX();
    void buildScalerY();
    void copyScalesToMachine();
    void copyOffsetToMachine();
    bool writeBackScales();
    void onScaleXChanged();
    void onScaleYChanged();
    void mirrorHorizontally() override;
    // Where the left edge lies in the free room of the machine range: -1 at
    // the left end, +1 at the right end.
    static double getOffsetFraction(double machineWidth, double maximumX, double minimumX);
    double getDefaultOffsetX() override;

    // --- repeat, tapering and counters --------------------------------------
    std::int32_t getRepeatCountSnapshot(double& length) override;
    virtual bool linkRepeat();
    virtual bool unlinkRepeat();
    virtual void createRemainderCondition();
    void publishRemainder() override;
    void onRepeatCountChanged();
    virtual bool linkCounterProgramming();
    virtual bool unlinkCounterProgramming();
    void onCounterSequencesChanged();
    void publishRecordingState() override;
    virtual bool linkTapering();
    virtual bool unlinkTapering();
    void onTaperingAngleChanged();
    void onTaperingCenterLineChanged();
    void refreshTapering() override;
    // A recording run ends the tapering: the SEW_TAPERING_IS_ACTIVE link
    // takes the state.
    void switchTapering(bool on) override;
    void splitTaperingLength() override;
    void recalculateTaperingLength() override;
    std::int32_t countCounterSegments() const;
    // The length as a whole number of units (rounded to 0.01): one more
    // unit with roundUp or at least half a unit left over, which is the
    // answer; false for a unit that is not positive.
    static bool fitToWholeUnits(double& length, double unit, double& remainder, bool roundUp);

protected:
    bool doPrepare() override;
    bool doUnprepare() override;

private:
    // The segment at the index, held by the pattern; an empty slot is an
    // assertion report and null.
    AElement* segmentAt(std::int32_t index, std::int32_t line) const;
    void centreInMachineRange();
    void combineExtrema(bool y, double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex);
    // The scale range [lo, hi + 0.001] for the machine's link of the id and
    // for the links of that id in the tree.
    void offerMachineRange(PARI::PARAM_ID id, double lo, double hi);
    // Observes a link of the pattern's ancestors, kept until the release.
    void observeAbove(const RcOperandPtr& link);
    // The pattern stops observing its own links and those above it.
    void forgetOwnLinks();
    void addPatternDefaults();
    // The property checks of checkValues, each reporting its findings.
    void checkLengthMeasurement(const std::string& info);
    void checkStitchCounter(const std::string& info);
    void checkMmCounter(const std::string& info);
    void checkManualMode(const std::string& info);
    void checkTapering(const std::string& info);
    void checkCuttingSpace(const std::string& info);
    void normalisePresserFootAlternatives();
    // A new control link or state output on the parameter, replacing one of
    // the same id; observed when asked.
    void controlLinkOf(const PARI::CParameterPtr& parameter, bool observe = false);
    void stateOutputOf(const PARI::CParameterPtr& parameter);
    // The overall length or width as a control link, made when missing.
    void linkOverallSize(PARI::PARAM_ID id, double size, PARI::PARAM_ID patternScale, PARI::PARAM_ID segmentScale);
    // The effective value of the segment's control link, fitted to whole
    // units of its scaled extent.
    double fittedSegmentLength(AElement& segment);

    float mFirstAbsoluteX = 0.0F;
    bool mTransformExempt = false;
    float mLastAbsoluteX = 0.0F;
    std::uint16_t mObjectId = 0;
    double mScaleFactorX = 1.0;
    double mScaleFactorY = 1.0;
    std::int32_t mVersion = 2;
    double mPatternValue = 0.0;
    bool mReversed = false;
    bool mSegmentOrderReversed = false;
    PARI::CParameterPtr mRepeatCountSnapshot;
    std::vector<RcOperandPtr> mObservedAbove;
};

} // namespace USP
