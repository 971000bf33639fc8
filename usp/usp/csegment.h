#pragma once

// CSegment: level 3 of the element tree, a run of actions sewn as a unit
// that can be scaled, referenced, repeated and length-controlled. The
// operations are declared here; the segment's builder defines them.
//
// The preparation (doPrepare) runs these steps in this order and stops at
// the first that answers false. Where a step has a body of its own, the
// right column names it; the segment's own slots keep the names of the
// left column.
//
// | step | slot or check                                | body it calls                                     |
// |------|----------------------------------------------|---------------------------------------------------|
// |  1   | value-range check of the properties          | checkValues                                       |
// |  2   | extent computation                           | computeExtents (replaces prepareGeometry)         |
// |  3   | distortion step (SEW_DISTORTION_Y)           | addDefaultScaleProperties (distortion links and   |
// |      |                                              | the missing default scale properties)             |
// |  4   | initialiseOperands                           | mirror links, then linkScaleParameters and        |
// |      |                                              | publishScaleOutputs (the scale-publishing step),  |
// |      |                                              | last the scaler step buildScalerX, buildScalerY   |
// |  5   | satin-density check                          | the satin-characteristic check                    |
// |  6   | bindLms                                      | linkLmsParameters                                 |
// |  7   | bindCounters                                 | linkCounterParameters, publishCounterOutputs      |
// |  8   | checkDynamicFeed                             | itself                                            |
// |  9   | bindTapering                                 | itself                                            |
// | 10   | bindRepeatControls                           | the repeat-condition step createRepeatCondition   |
// | 11   | a step that always succeeds                  | none                                              |
// | 12   | the SEW_BREAK_AT_END link                    | a control link on the property                    |
// | 13   | a further binding step                       | determineScaleRangeX, determineScaleRangeY        |
// | 14   | directional-sewing balance check             | itself                                            |
// | 15   | a further binding step                       | checkScaleTargets                                 |
// | 16   | processExtentOperands                        | itself                                            |
// | 17   | checkSelectiveBalance                        | itself                                            |
// | 18   | the SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED link | a control link on the property                    |
// | 19   | the SEW_DEDICATED_PRESSER_FOOT_PRESSURE link | a control link on the property                    |
// | 20   | the SEW_BALANCE_UPPER_Y link                 | a control link on the property                    |
// | 21   | a closing check                              | checkProcessed                                    |
// | 22   | the SEW_SUPPRESS_TRIPLE_STITCH state output  | linkSuppressTripleStitch (as the action's)        |
// | 23   | the key lists for the processor              | registerParameterKeys                             |
//
// Steps 13, 15 and 21 take the bodies that fit their place. Step 21 runs
// checkProcessed without its prepared test (closingCheck): the prepared flag
// is set only once the preparation has answered. Step 18 is the element
// base's state output, which isReverseYAllowed reads.
// The release (doUnprepare) runs every step whatever it answers: unbindScaling,
// unbindRepeatControls, unbindStitchCounter, unbindLms, releaseExtentOperands,
// unbindSelectiveBalance, unbindRefPropertyLinks, unbindTapering,
// unlinkSuppressTripleStitch among the steps of the element base, and last
// clearKeyLists.
//
// | thing                          | replaced name                    | name used                           |
// |--------------------------------|----------------------------------|-------------------------------------|
// | children in the stored form    | described into the segment's     | collection "Child" after "Property",|
// |                                | scope after "Property"           | holding backupActions when written  |
// | referenced link of a property  | getReferencedControlLink,        | getRefPropertyControlLink,          |
// |                                | getReferencedStateOutput         | getRefPropertyStateOutput           |
// | second overloads of the first  | getFirstAbsoluteX, second form,  | getFirstAbsoluteY, getLastAbsoluteY |
// | and last absolute position     | getLastAbsoluteX, second form    |                                     |
// | numbering after reading        | numberActions, the absolute      | numberActions, into the action's    |
// |                                | needle position X                | npx                                 |

#include "usp/usp/aadvancedelement.h"
#include "usp/usp/celementvector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MMU {
class CPagedPool;
}

namespace USP {

class COperandMap;

class CSegment : public AAdvancedElement {
public:
    // Title "(segment)".
    explicit CSegment(IElementFactory* factory);
    // Releases the references, the map and the action copies before the
    // members of the advanced element.
    ~CSegment() override;

    // Segments come from a paged pool of their own size; another size is a
    // fault of the program.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    static MMU::CPagedPool& getPagedPool();

    // Every stored form writes an id and a version for each object; this
    // level has neither and answers 0 without a report.
    std::uint16_t getObjectId() const override;
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;
    const char* getClassName() const override;
    // "Title", "RefOffX", "RefExtX", "RefExtY", "RefProperty", "Property".
    void describe(SERI::ISerContext& sink) override;
    // The attributes and the actions ("Child"), then the numbering, the
    // children's references and the working references.
    void readFrom(SERI::IInputStreamer& streamer) override;
    // The attributes and, as "Child", the backup actions, or the working
    // actions when there are none.
    void writeTo(SERI::IOutputStreamer& streamer) override;
    std::int32_t getType() const override;
    RcElementPtr makeDeepCopy() const override;
    bool checkValues() override;
    // Error 34 "Segment" when not prepared; then the scale outputs and the
    // offset outside combination mode.
    bool checkProcessed() override;
    // The first link of an id stays.
    void addControlLink(PARI::PARAM_ID id, RcOperandPtr link) override;

    // --- geometry -----------------------------------------------------------
    bool computeExtents(double& startX) override;
    void findCoordinateExtremaX(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex) override;
    void findCoordinateExtremaY(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex) override;
    double copyActionsShifted(double x, bool closeLoop) override;
    RcElementPtr getActionCopy(std::int32_t index) const override;
    std::int32_t getActionCopyCount() const override;
    bool applyReferences(const CElementPointer& pointer, std::int32_t mode) override;
    bool getCurrentWidth(double& out) override;
    void getExtentCorners(double& a, double& b, double& c, double& d) override;
    // X of the first and last action; Y of the second and of the last.
    float getFirstAbsoluteX() override;
    float getLastAbsoluteX() override;
    float getFirstAbsoluteY() override;
    float getLastAbsoluteY() override;
    bool getHeight(double& out) override;
    bool hasReferenceX() const override;
    // The absolute needle X of every action from the X steps, and the label
    // "ActionIndex  " from the second action on.
    void numberActions();

    // --- reference properties ---------------------------------------------
    void acquireRefProperties(PARI::CParamIdKeySet& ids) const override;
    PARI::CParameterPtr getPropertyCopy(PARI::PARAM_ID id) const override;
    PARI::CParameterPtr getPropertyOrReference(PARI::PARAM_ID id) const override;
    RcOperandPtr getRefExtX() const override;
    RcOperandPtr getRefExtY() const override;
    RcOperandPtr getRefOffX() const override;
    RcOperandPtr getRefProperty(PARI::PARAM_ID id) const override;
    std::int32_t getRefPropertyCount() const override;
    COperandMap* getRefPropertyMap() const override;
    bool hasRefProperty(PARI::PARAM_ID id) const override;
    bool hasPropertyOrRefProperty(PARI::PARAM_ID id) const override;
    void setRefExtX(RcOperandPtr operand) override;
    void setRefExtY(RcOperandPtr operand) override;
    void setRefOffX(RcOperandPtr operand) override;
    // Only a property operation that gives a parameter is taken.
    bool setRefProperty(PARI::PARAM_ID id, RcOperandPtr operand) override;
    // The entries are shared into the own map.
    void setRefPropertyMap(COperandMap* map) override;
    // The map goes with its last entry.
    bool removeRefProperty(PARI::PARAM_ID id) override;
    bool resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second) override;
    bool resolveReverseReferenceInformation() override;
    // The references and the map's operands learn this segment.
    void attachReferences();
    // The link of the same id of the element a reference property refers
    // to; error 32 when that element cannot be found.
    virtual RcOperandPtr getRefPropertyControlLink(PARI::PARAM_ID id);
    virtual RcOperandPtr getRefPropertyStateOutput(PARI::PARAM_ID id);
    virtual bool bindRefPropertyLinks();
    virtual bool unbindRefPropertyLinks();

    // --- values kept for the segment's editors ------------------------------
    void setAccumulatedValue(double value);
    void setStateFlag(bool flag);
    std::int32_t getRepeatMultiplier() const;
    void setRepeatMultiplier(std::int32_t multiplier);
    float getFactor1() const override;
    void setFactor1(float factor);
    float getFactor2() const override;
    void setFactor2(float factor);
    // The actions the segment was read with, kept while they are edited.
    const CElementVector& getBackupActions() const;
    CElementVector& backupActions();

    // --- extents and scaling ------------------------------------------------
    // The width operand's value; false without one.
    bool getWidth(double& out) override;
    // Rounded to the nearest multiple of step when step is above 0.
    bool getScaledExtendY(double& out, double step) override;
    // The Y extent times the segment's (else the pattern's) Y scaler; false
    // without a scaler value, the unscaled extent then in out.
    bool getScaledExtendY(double& out) override;
    // The pattern's answer.
    bool hasSidewayMotion() const override;
    bool hasReferencedExtent() const override;
    // The offset and the machine offset take the negated offset.
    void negateOffsetX();
    // The element's index in its pattern is the notifier's current segment.
    bool isCurrentSegment(const AElement* element);
    // Deep copies of the actions into the backup actions.
    void saveActions();
    // The actions in reverse order, sewn from the last to the first.
    void reverseActions(double offsetX, bool keepEnds);
    // By the millimetre counter when it is found upwards, else by the
    // measured length.
    bool needsFillGapY(double& y, bool flag) override;
    // In length-measurement mode the cutting space loses or gains 0.3.
    bool adjustCuttingSpace();
    void setTaperingAngle(double angle) override;
    void setTaperingCenterLinePosition(double position) override;
    // The segment length that the tapering angle gives the segment's width.
    void updateTaperingLength();
    virtual bool getSegmentFlag() const;
    virtual bool fillGapYByLms(double& y, bool flag);
    virtual bool computeFillGapY(double& y, bool flag, double refLength, double currentLength);
    virtual bool fillGapYByMmCounter(double& y);
    // Builds the width, length and scaled Y extent operands; true.
    virtual bool processExtentOperands();
    // The repeat count of a measured length and its ratio.
    virtual std::uint32_t computeLmsRepeatCount(double& ratio);
    // Every segment of the pattern, then the pattern's own tapering.
    virtual void refreshPatternTapering();
    // The cutting space that the measured length leaves; 0 when there is
    // no reference in Y or no cutting space.
    float safeMeasuredLength();
    // The machine scales follow the segment's scale outputs.
    void syncSegmentScaleToMachine();
    // The machine scales and offset take the segment's, layer by layer.
    void syncMachineScaleToSegment();
    void syncMachineOffsetToSegment();

    // --- scale ranges and links ----------------------------------------------
    // The distortion links and the missing default scale properties.
    virtual bool addDefaultScaleProperties();
    virtual bool linkScaleParameters();
    // Also the scale-publishing step of checkProcessed.
    virtual bool publishScaleOutputs();
    virtual bool linkLmsParameters();
    virtual bool buildScalerX();
    virtual bool buildScalerY();
    virtual bool determineScaleRangeX();
    virtual bool determineScaleRangeY();
    virtual bool checkScaleTargets();
    // One programming sequence less; true at the last one.
    virtual bool countDownProgrammingSequences();
    double getScaleFactorX() const;
    double getScaleFactorY() const;

    // --- repetition and length control ----------------------------------------
    virtual bool linkCounterParameters();
    virtual bool publishCounterOutputs();
    // Builds the pending repeat condition.
    virtual bool createRepeatCondition();
    std::int32_t getRepeatCountSnapshot(double& length) override;
    bool isLengthControlSatisfied();

    // --- preparation and control links -----------------------------------------
    bool bindAfterPrepare() override;
    void onControlLinkChanged(PARI::PARAM_ID id) override;
    bool resetCounters(std::int32_t arg) override;
    void onSegmentDone() override;
    void announceRecordingFinished() override;
    void resetMeasuredLengths();
    // The pattern's reset of its segments: the measured lengths.
    void resetSegmentState() override;
    void clearLmsCurrentLength();
    void onSegmentChange();

    // The preparation slots of the segment (see the table above).
    virtual bool bindCounters();
    virtual bool initialiseOperands();
    virtual bool bindLms();
    virtual bool bindRepeatControls();
    virtual bool checkDynamicFeed();
    virtual bool checkSelectiveBalance();
    virtual bool bindTapering();
    virtual bool unbindStitchCounter();
    virtual bool releaseExtentOperands();
    virtual bool unbindScaling();
    virtual bool unbindLms();
    virtual bool unbindRepeatControls();
    virtual bool unbindSelectiveBalance();
    virtual bool unbindTapering();

    void updateRepeatRemainder();
    void updateDynamicFeedLimit();
    void updateMmCounterTemp();
    void stepStitchCounter();
    void resetStitchCounter();
    void stopTaperingOnSegmentChange();

protected:
    bool doPrepare() override;
    bool doUnprepare() override;
    void onRepeatConditionStepped() override;

    // The segment-length operand that getHeight falls back on.
    void setSegmentLengthOperand(RcOperandPtr operand);

private:
    // The element of a reference property's operand, counted; error 32 on
    // the id when it refers to none.
    RcElementPtr refPropertyOwner(PARI::PARAM_ID id, bool report);
    // Takes the element's link of the id in place of the own one, under
    // ownId; error 33 on ownId when it has none.
    bool takeLink(AElement& element, PARI::PARAM_ID id, PARI::PARAM_ID ownId, bool stateOutput);
    // The satin characteristic of the action copies of a satin segment;
    // warning 20 once.
    bool checkSatinCharacteristic();
    // The extreme steps of every segment of the pattern, into each cache.
    void fillExtremaCaches(bool y);
    // The index of the X or Y scaling group the segment belongs to, or -1.
    std::int32_t scalingGroup(bool y);
    void findExtrema(bool y, double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t groupIndex);
    void combineExtrema(bool y, std::int32_t group, double& nearestNegative, double& smallestPositive,
        double& mostNegative, double& largestPositive);
    // X of the action that follows the last one of the segment when sewing.
    float nextFirstX() const;
    void positionText(std::string& out) const;
    // The segment observes the link until its release; the link is held
    // so that the registration can always be taken back.
    void observe(const RcOperandPtr& link);
    void unobserve(const RcOperandPtr& link);
    void unobserveAll();
    // The pattern as the level with extents; null for another parent.
    AAdvancedElement* getPattern() const;
    // The consistency part of checkProcessed: scale outputs, offset and the
    // machine scales.
    bool closingCheck();
    // The segment's update after a change of its measured length.
    void runUpdate();
    // The length-measurement binding is in place.
    bool lmsStep() const;
    // The product of the Y scaler and the length factor.
    void rebuildLengthScale();
    // The repeat conditions of the length-control cases.
    RcRepeatConditionPtr lmsCondition();
    RcRepeatConditionPtr stitchCounterCondition();
    RcRepeatConditionPtr mmCounterCondition();
    RcRepeatConditionPtr manualCondition();
    RcRepeatConditionPtr taperingCondition();
    RcRepeatConditionPtr repeatOrChangeCondition();
    RcRepeatConditionPtr triggeredChange();
    RcRepeatConditionPtr modeIs(std::int32_t mode, const char* name);
    // The remainder and count of the segment's repeat binding.
    void bindRepeatCount(const PARI::CParameterPtr& count);
    // Announces a state output's new value by its id.
    void announceStateOutput(const PARI::CParameterPtr& parameter, bool byValue);

    RcOperandPtr mSegmentLength;
    RcOperandPtr mLengthScale;
    RcOperandPtr mWorkingRefExtX;
    RcOperandPtr mWorkingRefExtY;
    RcOperandPtr mWorkingRefOffX;
    double mScaleFactorX = 1.0;
    double mScaleFactorY = 1.0;
    double mAccumulatedValue = 0.0;
    bool mStateFlag = false;
    CElementVector mActionCopies;
    CElementVector mBackupActions;
    std::int32_t mRepeatMultiplier = 1;
    float mFactor1 = 1.0F;
    float mFactor2 = 1.0F;
    RcOperandPtr mLmsLength;
    RcOperandPtr mWidth;
    bool mUpdatePending = false;
    double mStoredOffsetY = 0.0;
    PARI::CParameterPtr mPreviousRepeatCount;
    std::vector<RcOperandPtr> mObserved;
    // The stored forms of the references, not counted.
    IOperand* mRefExtX = nullptr;
    IOperand* mRefExtY = nullptr;
    IOperand* mRefOffX = nullptr;
    COperandMap* mRefProperty = nullptr;
};

} // namespace USP
