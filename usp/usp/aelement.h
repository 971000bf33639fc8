#pragma once

// AElement: the abstract node of a stitch pattern's element tree, levels
// combination 1, pattern 2, segment 3 and action 4, and the names its
// operations go by. The operations are declared here; the levels define
// them.
//
// | thing                      | replaced name                 | name used                 | why                                |
// |----------------------------|-------------------------------|---------------------------|------------------------------------|
// | element level              | getLevel                      | getType                   | the names the processor and the    |
// |                            |                               |                           | command supply call                |
// | child by index             | getChild                      | getChildByNumber, counted | as above                           |
// | upward look-ups            | findInheritedControlLink,     | findControlLink,          | as above                           |
// |                            | findInheritedStateOutput,     | findStateOutput,          |                                    |
// |                            | findInheritedProperty         | findProperty              |                                    |
// | own link ids               | acquireControlInputKeys,      | collectControlLinkIds,    | as above                           |
// |                            | acquireStateOutputKeys        | collectStateOutputIds     |                                    |
// | dropping a link            | removeControlLink,            | dropControlLink,          | as above                           |
// |                            | removeStateOutput             | dropStateOutput           |                                    |
// | processing                 | ensureProcessed, processTree, | prepare, prepareTree,     | as above; checkProcessed keeps its |
// |                            | process, unprocess,           | doPrepare, doUnprepare,   | name                               |
// |                            | myIsProcessed                 | the prepared flag         |                                    |
// | flag clear by edit         | markUnprocessed               | setPrepared(false)        | as above                           |
// | commands                   |                               |                           |                                    |
// | key lists                  | partitionKeys,                | registerParameterKeys,    | as above                           |
// |                            | clearKeyPartitions            | clearKeyLists             |                                    |
// | notifier                   | setProcessorCallback,         | setParameterNotifier      | as above                           |
// |                            | itsProcessorCallback          | (IParameterNotifier)      |                                    |
// | error text after a         | "   " before the extra text   | nothing between           | the error manager owns the texts   |
// | parameter name             |                               |                           |                                    |
// | release-info default text  | with umlauts                  | ASCII, one constant       | kCombinationReleaseInfoDefault     |
// |                            |                               |                           | (usptexts.h) for both users        |
// | tapering centre handed to  | setTaperingCenterLine         | setTaperingCenterLine-    | the segment's own name             |
// | a segment                  |                               | Position                  |                                    |
// | recording finished         | publishRecordingFinished      | announceRecordingFinished | as above                           |
// | a pattern's reset of its   | resetSegmentState             | resetSegmentState: the    | as above                           |
// | segments                   |                               | segment's measured lengths|                                    |

#include "parameters/pari/cparameter.h"
#include "trace/seri/icomplextype.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/cextent.h"
#include "usp/usp/cextentpoint.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/ioperand.h"
#include "usp/usp/irepeatcondition.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace PARI {
class CParamIdKeySet;
class CRwParamSet;
class IParameterSet;
} // namespace PARI

namespace USP {

class CElementPointer;
class CElementVector;
class CExtent;
class CExtentPoint;
class COperandMap;
class IElementFactory;
class IErrorManager;
class IParameterNotifier;

// The base of every element. An element is counted by its holders (parent
// lists, element pointers, operands, the packer); the last release destroys
// it, and a destroyed element's count reads as -1. A tree is used by one
// thread at a time (CThreadBinding). Operations that only some levels
// answer write an Error line on the "USP" trace area, report an assertion
// and answer 0, false or null.
class AElement : public SERI::IComplexType, public IControlLinkObserver, public CCountedObject<AElement> {
public:
    // The last line: an element destroyed while it is referenced.
    static constexpr CCountSource kCountSource { "usp/aelement", __LINE__, __LINE__, __LINE__, __LINE__ };

    // The machine's links by parameter id, as the processor hands them to
    // the combination.
    using TLinkMap = std::map<std::int32_t, RcOperandPtr>;

    // Takes the error manager and the operand factory from the element
    // factory.
    AElement(IElementFactory* factory, float x, float y);
    // Releases both link lists and deletes the property set.
    ~AElement() override;
    AElement(const AElement&) = delete;
    AElement& operator=(const AElement&) = delete;

    // Only combinations and patterns have an object id and a version.
    std::uint16_t getObjectId() const override;
    std::int32_t getVersion() const override;
    void setObjectId(std::uint16_t id) override;
    void setVersion(std::int32_t version) override;

    // --- the tree ---------------------------------------------------------
    // 1 combination, 2 pattern, 3 segment, 4 action.
    virtual std::int32_t getType() const = 0;
    // Null for a combination or a detached element; not counted.
    AElement* getParent() const;
    void setParent(AElement* parent);
    // The topmost ancestor; the element itself without a parent.
    AElement* getRoot();
    const AElement* getRoot() const;
    // The child at the index, counted; null outside the children.
    virtual RcElementPtr getChildByNumber(std::int32_t index) const;
    virtual std::int32_t getChildCount() const;
    // -1 for an element that is no child, and for null.
    virtual std::int32_t getChildIndex(const AElement* child) const;
    // Null without children of a level's own.
    virtual const CElementVector* getChildren() const;
    // 0 and 1 here; the levels with children count their subtree.
    virtual std::int32_t getDescendantCount() const;
    virtual std::int32_t getElementCount(bool withChildren) const;
    virtual void addChild(AElement* child);
    virtual void insertChild(AElement* child, std::int32_t index);
    virtual void removeChild(AElement* child);
    virtual void clearChildren();
    // Every child learns its parent again, down the tree (after reading):
    // relinkLevel, then the levels with children hand it down.
    virtual void relinkTree();
    virtual void relinkLevel();
    virtual void reverseChildren(bool recursive);
    // Appends every action below the element in tree order (an action
    // itself).
    virtual void collectActions(CElementVector& actions) = 0;
    // This element when it is the one asked for; the levels with children
    // search their subtree.
    virtual AElement* findElement(const AElement* element);
    // A new element with a copy of the whole subtree.
    virtual RcElementPtr makeDeepCopy() const = 0;
    // Runs after reading; only patterns add defaults.
    virtual void addDefaultProperties();
    virtual void getTitle(std::string& out) const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // The index path: pattern, segment and action index, -1 where none.
    // False when an ancestor is destroyed (an Error line) or the element
    // lies deeper than an action; the outputs are then untouched.
    bool getElementIndexes(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) const;
    // The titles from the root down, joined by " || "; an action, and an
    // element without a title, is named by its class and its index.
    void getElementPath(std::string& out) const;
    // "\r\nCombinationInfo: " and the path: the tail of every message that
    // names the element.
    void getElementInfo(std::string& out) const;

    // --- properties -------------------------------------------------------
    // The parameter of the element's own property set, counted, or null.
    virtual PARI::CParameterPtr getProperty(PARI::PARAM_ID id) const;
    virtual PARI::CParameterPtr getPropertyCopy(PARI::PARAM_ID id) const;
    bool hasProperty(PARI::PARAM_ID id) const;
    // The element or one of its ancestors has the property.
    bool hasInheritedProperty(PARI::PARAM_ID id) const;
    // The own property, else the parameter of the reference property.
    virtual PARI::CParameterPtr getPropertyOrReference(PARI::PARAM_ID id) const;
    // Into the own set (made when missing), replacing one of the same id;
    // false for null.
    bool addPropertyParameter(PARI::CParameter* parameter);
    // The own set is dropped when it becomes empty; false when absent.
    bool removePropertyParameter(PARI::PARAM_ID id);
    // Nothing for an empty set; the own set is made as a copy, or the given
    // one is merged into it.
    void copyPropertySet(const PARI::IParameterSet& set);
    void dropPropertySet();
    std::int32_t getPropertyCount() const;
    // Empties the ids and inserts the id of every own property.
    void getPropertyKeys(PARI::CParamIdKeySet& ids) const;
    // Null without properties; the levels describe it as "Property".
    PARI::CRwParamSet* getPropertySet() const;
    // The parameter's minimum and maximum when it holds a value.
    virtual bool calculateParameterLimits(double& min, double& max, const PARI::CParameterPtr& parameter) const;
    // Narrows [min, max] to the parameter's limits, rounds both to 0.001
    // and stores them as its dynamic limits.
    virtual void limitParameterRange(double min, double max, const PARI::CParameterPtr& parameter);
    // The Temp value of every own property becomes its Default (true) or
    // User value.
    virtual void commitTemporaryValues(bool toDefault);
    // Every Temp value of the properties, control inputs and state outputs
    // is copied into the User layer.
    void saveParameterLayerTempToUser();
    // Clears the layer of the properties, control inputs and state outputs
    // of the id (every id for -1); what changed goes to changed.
    void clearParameterLayer(std::int32_t layer, PARI::IParameterSet& changed, std::int32_t id);
    // An info line for each parameter of the set with a User value; whether
    // there is one.
    bool traceUserSettings(const PARI::IParameterSet* set) const;

    // --- control links and state outputs ----------------------------------
    // Each list keeps one entry per id, in the order added; only operands of
    // type 2 are taken, a replaced id moves to the end.
    virtual void addControlLink(PARI::PARAM_ID id, RcOperandPtr link);
    void addStateOutput(PARI::PARAM_ID id, RcOperandPtr link);
    void dropControlLink(PARI::PARAM_ID id);
    void dropStateOutput(PARI::PARAM_ID id);
    // The own entry, counted, or null; the combination also answers from
    // the machine's maps.
    virtual RcOperandPtr getControlLink(PARI::PARAM_ID id) const;
    virtual RcOperandPtr getStateOutput(PARI::PARAM_ID id) const;
    PARI::CParameterPtr getControlLinkParameter(PARI::PARAM_ID id) const;
    PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID id) const;
    // The element's own answer, else its parent's, up to the root.
    RcOperandPtr findControlLink(PARI::PARAM_ID id) const;
    RcOperandPtr findStateOutput(PARI::PARAM_ID id) const;
    PARI::CParameterPtr findProperty(PARI::PARAM_ID id) const;
    // The ids of the own links, and with recursive those of the subtree.
    virtual void collectControlLinkIds(PARI::CParamIdKeySet& ids, bool recursive) const;
    virtual void collectStateOutputIds(PARI::CParamIdKeySet& ids, bool recursive) const;
    // The ids the combination declares: the elements ask their root, and
    // only a combination answers.
    virtual void getControlLinkIds(PARI::CParamIdKeySet& ids) const;
    virtual void getStateOutputIds(PARI::CParamIdKeySet& ids) const;
    // The parameters of the own control inputs, then of the own state
    // outputs, into the set; true.
    bool collectLinkedParameters(PARI::IParameterSet& set) const;
    // Splits the ids of the own links into those the combination declares
    // and the rest, each in ascending order.
    virtual void partitionControlInputKeys();
    virtual void partitionStateOutputKeys();
    // Both partitions for the pattern compiler; true.
    bool registerParameterKeys();
    // Empties the four key lists; true.
    bool clearKeyLists();
    const std::vector<PARI::PARAM_ID>& getCombinationControlInputKeys() const;
    const std::vector<PARI::PARAM_ID>& getOwnControlInputKeys() const;
    const std::vector<PARI::PARAM_ID>& getOwnStateOutputKeys() const;
    // The machine's links climb to the root; only a combination keeps them.
    virtual void setControlLinkMap(const TLinkMap& links);
    virtual void setStateOutputMap(const TLinkMap& links);
    // The processor's notifier; the levels with children hand it down.
    virtual void setParameterNotifier(IParameterNotifier* notifier);
    IParameterNotifier* getParameterNotifier() const;
    void onControlLinkChanged(PARI::PARAM_ID id) override;

    // --- preparation ------------------------------------------------------
    // When forced or not yet prepared: doUnprepare, then doPrepare, whose
    // result becomes the prepared flag; answers the flag.
    bool prepare(bool force);
    virtual bool prepareTree(bool force, bool recursive, bool childrenFirst);
    bool isPrepared() const;
    // The edit commands clear the flag on every element they change, so
    // that the next preparation runs in full.
    void setPrepared(bool prepared);

    // --- step values --------------------------------------------------------
    // The step from the previous element (X, fabric feed X, feed Y) and the
    // accumulated needle positions; every level has them, actions use them.
    float getX() const { return mX; }
    float getY() const { return mY; }
    float getFFX() const { return mFfx; }
    void setX(float x) { mX = x; }
    void setY(float y) { mY = y; }
    void setFFX(float ffx) { mFfx = ffx; }
    float getNpx() const { return mNpx; }
    // Stored as single precision.
    void setNpx(double npx) { mNpx = static_cast<float>(npx); }
    float getNpy() const { return mNpy; }
    void setNpy(double npy) { mNpy = static_cast<float>(npy); }
    // True when prepared; else error 34 with the element's text.
    virtual bool checkProcessed() = 0;
    virtual bool bindAfterPrepare();
    // The release only; the prepared flag keeps its value.
    bool unprepareNow();
    // The level's counter update, and with recursive that of the subtree.
    virtual bool resetCounters(std::int32_t arg) = 0;
    virtual bool updateCountersInTree(bool recursive, bool childrenFirst, std::int32_t arg);
    // checkValues and the children's, own part first or last; the first
    // side that fails ends the check.
    bool checkValuesTree(bool recursive, bool childrenFirst);
    virtual bool checkChildrenValues(bool recursive, bool childrenFirst);
    // checkProcessed and the children's, own part first or last; both
    // sides always run.
    bool checkProcessedTree(bool recursive, bool childrenFirst);
    virtual bool checkChildrenProcessed(bool recursive, bool childrenFirst);

    // --- ranges and modes -------------------------------------------------
    // The scale factors the inherited step limits allow for the pattern's
    // step extremes.
    virtual void getScaleRangeX(double& min, double& max);
    virtual void getScaleRangeY(double& min, double& max);
    // From the inherited links, with defaults and a warning when missing;
    // false when the range is reversed (an error).
    bool getSewableRange(double& min, double& max);
    bool getMachineRangeX(double& min, double& max);
    bool getMachineRangeY(double& min, double& max);
    // The inherited link's limits, else those of the latest published
    // value; the outputs stay as they were without either.
    void getScaleMeasureY(double& min, double& max);
    // minScale from value / extent, narrowed by the parameter's limits over
    // the extent; never above maxScale.
    void applyScaleLimits(
        double value, double extent, double& minScale, double& maxScale, const PARI::CParameterPtr& parameter) const;
    // Whether the activity property is found upwards (its value is not
    // read).
    bool isLengthMeasurementActive() const;
    bool isManualActive() const;
    bool isMmCounterActive() const;
    bool isStitchCounterActive() const;
    bool isTaperingActive() const;
    // The effective value of the inherited SEW_MODE_IS_COMBINATION link.
    bool isCombinationMode() const;
    bool hasInitialWidth() const;
    bool isManualLengthControl() const;
    bool isLengthModeSupported() const;

    // --- geometry and repetition -----------------------------------------
    // The geometry summary, with the running X handed from element to
    // element; the levels with stitches compute it.
    virtual bool computeExtents(double& startX);
    virtual CExtentPoint getStartPoint() const = 0;
    virtual CExtentPoint getEndPoint() const = 0;
    // Without askParent false; else the parent's answer, false at the root.
    virtual bool isMirroredVertically(bool askParent) const;
    virtual bool hasReferenceX() const;
    // A segment whose X offset or X extent is a reference.
    virtual bool hasReferencedExtent() const;
    virtual bool hasSidewayMotion() const = 0;
    virtual bool hasFabricFeedX() const;
    // A pattern with a satin segment (elongation style 1).
    virtual bool hasElongationStyleOne() const;
    virtual bool isOffsetBalancePattern() const;
    virtual bool isMarked() const;
    virtual bool isReversed() const;
    // Working copies of the actions (segments and patterns).
    virtual double copyActionsShifted(double x, bool closeLoop);
    virtual RcElementPtr getActionCopy(std::int32_t index) const;
    virtual std::int32_t getActionCopyCount() const;
    // Asks the references to follow the position; true when one did.
    virtual bool applyReferences(const CElementPointer& pointer, std::int32_t mode);
    virtual void getExtentCorners(double& a, double& b, double& c, double& d);
    virtual bool publishStateOutputs();
    // An empty box; the levels with children answer theirs.
    virtual CExtent getBoundingRect() const;
    // The two factors the segment keeps for its editors; 1 elsewhere.
    virtual float getFactor1() const;
    virtual float getFactor2() const;
    // Hooks the pattern and segment levels fill; nothing here.
    virtual void clearSecuringStitchRequest();
    virtual void resetLimits();
    virtual void mirrorHorizontally();
    virtual void resetRunState();
    virtual void resetSegmentState();
    virtual void clearRepeatFlags();
    virtual void reverseSegmentOrder();
    // Sewing backwards: a segment turns its actions round, ending on the
    // first action of the next segment (its X, fabric feed X and Y); the
    // pattern toggles its whole order.
    virtual void reverseDirection(float nextX, float nextFFX, float nextY, bool finalise, bool reversed);
    virtual void recalculateTaperingLength();
    virtual void publishRecordingState();
    virtual void refreshTapering();
    virtual void splitTaperingLength();
    virtual void publishRemainder();
    // Only segments answer these two.
    virtual bool getWidth(double& out);
    virtual bool getHeight(double& out);
    virtual bool getScaledExtendY(double& out, double step);
    virtual bool getScaledExtendY(double& out);
    virtual bool getCurrentLength(double& out);
    virtual bool getCurrentWidth(double& out);
    // Patterns only.
    virtual bool getExtentX(double& out);
    virtual double getAscender();
    virtual double getDescender();
    virtual float getFirstAbsoluteX();
    virtual float getLastAbsoluteX();
    virtual void setFirstAbsoluteX(float x);
    virtual void setLastAbsoluteX(float x);
    virtual double getPatternValue();
    // A pattern's lowest and highest X; false when unknown (and here).
    virtual bool getExtremaX(double& minX, double& maxX) const;
    // The offset that places the pattern in the machine's range; 0 here.
    virtual double getDefaultOffsetX();
    virtual void setPatternValue(double value);
    // Segments only.
    virtual float getFirstAbsoluteY();
    virtual float getLastAbsoluteY();
    // The step extremes (nearest negative, smallest positive, most negative,
    // largest positive) of the pattern's segments.
    virtual void findCoordinateExtremaX(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex);
    virtual void findCoordinateExtremaY(double& nearestNegative, double& smallestPositive, double& mostNegative,
        double& largestPositive, std::int32_t fromIndex, std::int32_t segmentIndex);
    virtual bool needsFillGapY(double& y, bool flag);
    virtual std::int32_t getRepeatCountSnapshot(double& length);
    virtual RcOperandPtr getScalerX() const;
    virtual RcOperandPtr getScalerY() const;
    virtual RcOperandPtr getTranslatorX() const;
    virtual RcRepeatConditionPtr getMyRepeatCondition() const;
    // A repeat condition is present and not fulfilled.
    virtual bool needsRepeat();
    virtual bool hasRepeatCondition() const;
    virtual void resetRepeatCondition();
    // One repetition of the element was sewn.
    virtual void stepRepeatCondition();
    // The compiler has left a segment for the next element.
    virtual void onSegmentDone();
    // The pattern hands its tapering values to its segments.
    virtual void setTaperingAngle(double angle);
    virtual void setTaperingCenterLinePosition(double position);
    // A pattern switches its tapering on or off.
    virtual void switchTapering(bool on);
    // A segment tells the processor that the recording of its pattern is
    // finished.
    virtual void announceRecordingFinished();
    virtual bool hasUserSettings();
    virtual bool refreshUserSettingsFlag();
    // Where the current pattern's securing stitches are placed; a pattern
    // hears it from the command creator.
    virtual void setPatternStartX(double x);
    // The operand that gives the element's value; null here.
    virtual RcOperandPtr getValueOperand() const;
    // Whether the tree holds a sewing mode that cannot be combined; false
    // here, the combination asks its patterns.
    virtual bool hasLmsMode();
    virtual bool hasManualMode();
    virtual bool hasStitchCounterMode();
    // Rotated or distorted in Y by the element's own properties; false here.
    virtual bool hasOrientationOrDistortionY() const;
    // The element's counter value; 0 here.
    virtual std::int32_t getCounterValue() const;
    // A bool property of the id that is true, in the element or below it.
    bool hasTruePropertyInTree(PARI::PARAM_ID id) const;

    // --- elongation and density -------------------------------------------
    double getElongationSizeFactor() const;
    void setElongationSizeFactor(double factor);
    void setCurrentElongationX(double factor);
    void setCurrentElongationY(double factor);
    double getElongationY() const;
    void setStitchDensity(double density);

    // --- reference properties (segments) ---------------------------------
    virtual void acquireRefProperties(PARI::CParamIdKeySet& ids) const;
    virtual RcOperandPtr getRefExtX() const;
    virtual RcOperandPtr getRefExtY() const;
    virtual RcOperandPtr getRefOffX() const;
    virtual RcOperandPtr getRefProperty(PARI::PARAM_ID id) const;
    virtual std::int32_t getRefPropertyCount() const;
    virtual COperandMap* getRefPropertyMap() const;
    virtual bool hasRefProperty(PARI::PARAM_ID id) const;
    virtual bool hasPropertyOrRefProperty(PARI::PARAM_ID id) const;
    // The base releases the operand it is handed.
    virtual void setRefExtX(RcOperandPtr operand);
    virtual void setRefExtY(RcOperandPtr operand);
    virtual void setRefOffX(RcOperandPtr operand);
    virtual bool setRefProperty(PARI::PARAM_ID id, RcOperandPtr operand);
    virtual void setRefPropertyMap(COperandMap* map);
    virtual bool removeRefProperty(PARI::PARAM_ID id);
    virtual bool resolveReferenceInformation(const CElementPointer& pointer, bool first, bool second);
    virtual bool resolveReverseReferenceInformation();
    // Whether the element's references name the position; false here.
    virtual bool hasReferenceTo(const CElementPointer& pointer, bool flag);

    // --- property checks and linking ---------------------------------------
    // Warning 16 for each property whose value lies outside its limits;
    // true.
    virtual bool checkValues();
    // The needed property own (ownOnly) or found upwards; warning 5 on key
    // when it is missing.
    bool checkNeededProperty(PARI::PARAM_ID key, PARI::PARAM_ID neededKey, bool ownOnly);
    // The link steps turn properties into control inputs and state outputs;
    // each unlink step drops what its step added. All answer true.
    virtual bool linkPatternBalance();
    virtual bool linkElongationAndDensity();
    virtual bool linkBreakAtEnd();
    virtual bool linkPermanentReverseLock();
    virtual bool linkPresserFootPressure();
    // Every property without a link becomes a control input; the new ones
    // go to the notifier's set, which is then published.
    virtual bool linkRemainingProperties();
    virtual bool linkSnapshotSegmentLength();
    virtual bool linkMaxSpeed();
    virtual bool linkTemporaryReverseLock();
    virtual bool linkThreadTension();
    virtual bool linkUpperBalance();
    virtual bool unlinkPatternBalance();
    virtual bool unlinkElongationAndDensity();
    virtual bool unlinkBreakAtEnd();
    virtual bool unlinkOverlockDifferentialFeed();
    virtual bool unlinkOverlockThreadTensions();
    virtual bool unlinkPermanentReverseLock();
    virtual bool unlinkPresserFootPressure();
    // Withdraws the notifier's set of new control inputs and empties it.
    virtual bool unlinkRemainingProperties();
    virtual bool unlinkSnapshotSegmentLength();
    virtual bool unlinkMaxSpeed();
    virtual bool unlinkTemporaryReverseLock();
    virtual bool unlinkThreadTension();
    virtual bool unlinkUpperBalance();
    // The SEW_SUPPRESS_TRIPLE_STITCH property as state output (actions and
    // segments).
    virtual bool linkSuppressTripleStitch();
    virtual bool unlinkSuppressTripleStitch();

protected:
    // The level's preparation steps and their release, run by prepare.
    virtual bool doPrepare() = 0;
    virtual bool doUnprepare() = 0;

    // A new control link on the parameter, null without one.
    RcOperandPtr linkOn(const PARI::CParameterPtr& parameter, bool observe);
    // The own property (or with reference, the segment's reference
    // property) as control input or state output; whether there was one.
    bool linkControlInput(PARI::PARAM_ID id, bool reference = false, bool observe = false);
    bool linkStateOutput(PARI::PARAM_ID id, bool reference = false);
    IElementFactory* getElementFactory() const;
    IErrorManager* getErrorManager() const;
    IOperandFactory* getOperandFactory() const;
    // The slot the levels describe as "Property".
    PARI::CRwParamSet** getPropertySetSlot();

    // The coordinates of an action, kept by the base.
    float mNpx = 0.0F;
    float mNpy = 0.0F;
    float mFfx = 0.0F;
    float mY;
    float mX;

private:
    using TLinkList = std::vector<std::pair<PARI::PARAM_ID, RcOperandPtr>>;

    static void addLink(TLinkList& list, PARI::PARAM_ID id, RcOperandPtr link);
    static void dropLink(TLinkList& list, PARI::PARAM_ID id);
    static RcOperandPtr findLink(const TLinkList& list, PARI::PARAM_ID id);
    static void partition(const PARI::CParamIdKeySet& own, const PARI::CParamIdKeySet& declared,
        std::vector<PARI::PARAM_ID>& shared, std::vector<PARI::PARAM_ID>& rest);
    // The property set, made on first need.
    PARI::CRwParamSet& makePropertySet();
    // Warning 12: the property needs another, and is removed.
    void dropDensity(PARI::PARAM_ID id, const char* reason);
    // Every parameter of the properties and both link lists, in this order.
    std::vector<PARI::CParameterPtr> collectAllParameters() const;

    bool mPrepared = false;
    AElement* mParent = nullptr;
    std::vector<PARI::PARAM_ID> mCombinationControlInputKeys;
    TLinkList mControlLinks;
    std::vector<PARI::PARAM_ID> mOwnControlInputKeys;
    // Kept at 1.0: nothing reads or writes it.
    double mFactor0 = 1.0;
    double mElongationSizeFactor = 1.0;
    double mCurrentElongationX = 1.0;
    double mElongationX = 1.0;
    double mCurrentElongationY = 1.0;
    double mElongationY = 1.0;
    std::vector<PARI::PARAM_ID> mCombinationStateOutputKeys;
    TLinkList mStateOutputs;
    std::vector<PARI::PARAM_ID> mOwnStateOutputKeys;
    double mStitchDensity = 0.3;
    IElementFactory* mFactory;
    IErrorManager* mErrorManager = nullptr;
    IOperandFactory* mOperandFactory = nullptr;
    IParameterNotifier* mNotifier = nullptr;
    PARI::CRwParamSet* mPropertySet = nullptr;
};

} // namespace USP
