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
// Steps 13, 15 and 21 take the bodies that fit their place; they are the
// reading of this header, to be confirmed with the segment's preparation.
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

#include "usp/usp/aadvancedelement.h"

#include <cstdint>

namespace USP {

class COperandMap;

class CSegment : public AAdvancedElement {
public:
    // Title "(segment)".
    explicit CSegment(IElementFactory* factory);
    ~CSegment() override;

    const char* getClassName() const override;
    void describe(SERI::ISerContext& sink) override;
    void readFrom(SERI::IInputStreamer& streamer) override;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    std::int32_t getType() const override;
    RcElementPtr makeDeepCopy() const override;
    bool checkProcessed() override;
    bool bindAfterPrepare() override;
    void addControlLink(PARI::PARAM_ID id, RcOperandPtr link) override;
    void onControlLinkChanged(PARI::PARAM_ID id) override;

    bool getWidth(double& out) override;
    bool getHeight(double& out) override;
    bool getScaledExtendY(double& out, double step) override;
    bool getScaledExtendY(double& out) override;

    RcOperandPtr getRefExtX() const override;
    RcOperandPtr getRefExtY() const override;
    RcOperandPtr getRefOffX() const override;
    RcOperandPtr getRefProperty(PARI::PARAM_ID id) const override;
    std::int32_t getRefPropertyCount() const;
    COperandMap* getRefPropertyMap() const;
    // The link of the same id of the element a reference property refers
    // to; error 32 when that element cannot be found.
    virtual RcOperandPtr getRefPropertyControlLink(PARI::PARAM_ID id);
    virtual RcOperandPtr getRefPropertyStateOutput(PARI::PARAM_ID id);

    // The preparation slots of the segment (see the table above).
    virtual bool bindCounters();
    virtual bool processExtentOperands();
    virtual bool initialiseOperands();
    virtual bool bindLms();
    virtual bool bindRefPropertyLinks();
    virtual bool bindRepeatControls();
    virtual bool checkDynamicFeed();
    virtual bool checkSelectiveBalance();
    virtual bool bindTapering();
    virtual bool unbindStitchCounter();
    virtual bool releaseExtentOperands();
    virtual bool unbindScaling();
    virtual bool unbindLms();
    virtual bool unbindRefPropertyLinks();
    virtual bool unbindRepeatControls();
    virtual bool unbindSelectiveBalance();
    virtual bool unbindTapering();
    virtual bool resetCounters(std::int32_t arg);

    // The bodies the slots call.
    bool addDefaultScaleProperties();
    bool linkScaleParameters();
    bool publishScaleOutputs();
    bool linkLmsParameters();
    bool buildScalerX();
    bool buildScalerY();
    bool determineScaleRangeX();
    bool determineScaleRangeY();
    bool checkScaleTargets();
    bool countDownProgrammingSequences();
    bool linkCounterParameters();
    bool publishCounterOutputs();
    // Builds the pending repeat condition.
    virtual bool createRepeatCondition();

protected:
    bool doPrepare() override;
    bool doUnprepare() override;
    void onRepeatConditionStepped() override;
};

} // namespace USP
