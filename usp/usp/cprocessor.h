#pragma once

#include "parameters/pari/cparamidkeyset.h"
#include "swc/swci/csewcombinationstitches.h"
#include "swc/swci/csewsegmentstitches.h"
#include "usp/usp/ccommand.h"
#include "usp/usp/ccommandcreator.h"
#include "usp/usp/celementpointer.h"
#include "usp/usp/elementwalk.h"
#include "usp/usp/iprocessor.h"
#include "usp/usp/icontrollinkobserver.h"
#include "usp/usp/ielementposition.h"
#include "usp/usp/iparameternotifier.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace USPI {
class CUniversalSewingProcessorCB;
class IUniversalSewingProcessorParameterObserver;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace USP {

class IErrorManager;
class IMachineDefaultFactory;
class IProcessorListener;

// The pattern compiler: walks the combination with its command iterator to
// produce the stitch commands the sewing controller consumes, compiles
// prepared command lists and securing data, and connects the tree's control
// links with the machine's control inputs and state outputs.
class CProcessor : public IProcessor, public IControlLinkObserver {
public:
    using TLinkMap = AElement::TLinkMap;

    // The walk of the element tree that produces the commands.
    class CCommandIterator : public IElementPosition {
    public:
        explicit CCommandIterator(CProcessor* processor);
        CCommandIterator(const CCommandIterator& other) = default;
        CCommandIterator& operator=(const CCommandIterator& other) = default;

        std::int32_t getBreakMode(std::int32_t first, std::int32_t second) override;
        void getPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override;
        bool isOnFirstAction() override;
        bool isOnLastAction(bool flag) override;
        bool isOnFirstPattern() override;
        bool isOnLastPattern() override;
        bool isOnStartingSegment() override;
        bool isOnEndingSegment(bool flag) override;
        bool isOnSecondAction() override;
        bool rewind(
            std::int32_t pattern, std::int32_t segment, std::int32_t action, bool quiet, std::int32_t arg) override;
        bool makeDualLayered(CCommand* command) override;

        // The element-level fetch from the creator.
        RcCommandPtr getNextCommand(bool flag, bool lookAhead, CFetchFlags* ended = nullptr);
        RcCommandPtr getNextCommandAndUpdateBreak(bool flag, CFetchFlags* ended = nullptr);
        RcCommandPtr makeSewCommand(RcCommandPtr command, bool flag, CFetchFlags* ended = nullptr);
        RcCommandPtr getNextSewCommand(bool flag, CFetchFlags* ended = nullptr);
        // For updates and history: the next command assembled as the sewing
        // controller sews it, needle X not handed on.
        RcCommandPtr getNextUpdatedAssembledSewCommand(
            RcCommandPtr command, bool joinStop, CFetchFlags* ended = nullptr);
        // The feed corrected by the command's distortion.
        void correctDistortion(CCommand& command) const;
        // The next sew command from a look-ahead copy: this iterator does not
        // move; the command is neither rotated nor fitted.
        RcCommandPtr peek() const;
        // Applies the rotation of the command's orientation angles.
        static void rotate(CCommand& command);

        CCommandCreator& getCreator() { return mCreator; }
        CElementPointer& getPositionRecord() { return mPosition; }
        void setRotationAngle(double angle) { mRotationAngle = angle; }
        double getRotationAngle() const { return mRotationAngle; }
        std::int32_t getStitchCounter() const { return mStitchCounter; }
        // Control input 107 is held at 1 by this iterator.
        bool isMarkerRaised() const { return mMarker107; }
        std::int32_t getMergeLimit() const { return mMergeLimit; }
        bool patternEnded() const { return mPatternEnded; }
        // The needle X remembered for the next assembled command.
        void setLastX(double x) { mLastX = x; }
        double getLastX() const { return mLastX; }

    private:
        AElement* walkToNextElement(bool lookAhead);
        AElement* stepOver();
        // The last pattern of kind 35 at or before the index; -1 without one.
        std::int32_t groupStartBefore(std::int32_t pattern) const;
        // The patterns after the current one reach one of kind 32 through
        // kind 31 only.
        bool nextPatternEndsGroup() const;
        bool patternClosesGroup(std::int32_t pattern) const;
        bool isAtPatternEnd();
        static bool isDone(const AElement* element);
        static bool isDoneOrAbsent(const AElement* element);
        void traceVanished(const char* text, std::int32_t counter);
        // Merges the commands an origin stands for; the type it goes on as.
        std::int32_t mergeOrigin(CCommand& command, bool flag, CFetchFlags* ended);
        // Merges a skip sequence up to its next start skip or the merge
        // limit; the number merged.
        std::int32_t mergeSkipSequence(CCommand& command, bool flag, CFetchFlags* ended);

        double mRotationAngle = 0.0;
        double mLastX = 0.0;
        double mLastXAlternate = 0.0;
        std::int32_t mStitchCounter = 0;
        CCommandCreator mCreator;
        CElementPointer mPosition;
        bool mMarker107 = false;
        bool mPatternEnded = false;
        std::int32_t mMergeLimit = 5;
        CProcessor* mProcessor;
    };

    // What the element tree's links report to the processor.
    class CParameterNotifierAdapter : public IParameterNotifier {
    public:
        explicit CParameterNotifierAdapter(CProcessor* processor)
            : mProcessor(processor)
        {
        }
        void forwardParameterKey(PARI::PARAM_ID key) override;
        bool getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override;
        void forwardSecondParameterKey(PARI::PARAM_ID key) override;
        bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
            std::int32_t segment, std::int32_t action, bool force) override;
        bool setControlLinkValue(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
            std::int32_t segment, std::int32_t action, std::int32_t layer, bool force) override;
        bool setStateOutputRange(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
            std::int32_t segment, std::int32_t action) override;
        bool setStateOutputValue(PARI::CParameter* parameter, bool notify, bool update, std::int32_t pattern,
            std::int32_t segment, std::int32_t action) override;
        void notifyStateOutputValue(PARI::PARAM_ID key) override;

    private:
        CProcessor* mProcessor;
    };

    CProcessor(IErrorManager* errorManager, IMachineDefaultFactory* machineDefaults);
    ~CProcessor() override;
    CProcessor(const CProcessor&) = delete;
    CProcessor& operator=(const CProcessor&) = delete;

    // --- set-up and the combination ---------------------------------------
    void initializeMachineDefaults(bool rangeObservation, bool ignored, bool setUpOption) override;
    bool setCombination(RcElementPtr combination) override;
    RcElementPtr getCombination() const override { return mCombination; }
    bool process(std::int32_t arg) override;
    void reset(std::int32_t arg) override;
    bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) override;
    // Puts the main iterator on the position; with the group walk a group's
    // start or member stands for its group, so the request moves on to the
    // next group.
    bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) override;
    bool clearParameterLayer(
        std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t layer, std::int32_t key) override;
    bool saveParameterLayerTempToUser() override;
    void setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback) override;
    // The user callback of the holder, unless one was set directly.
    USPI::IUniversalSewingProcessorUserCB* getUserCallback() const;
    // The holder through which the processor's user registers its callback;
    // null is a fault of the caller.
    void setUserCallbackHolder(USPI::CUniversalSewingProcessorCB* holder);
    bool securingStitchesLoaded() const override;
    bool queryUserOption() const override;

    // --- keys, observers and listeners -------------------------------------
    void acquireControlInputKeys(PARI::CParamIdKeySet& keys) override;
    void acquireStateOutputKeys(PARI::CParamIdKeySet& keys) override;
    void getControlInputKeys(PARI::CParamIdKeySet& keys) const override;
    void getStateOutputKeys(PARI::CParamIdKeySet& keys) const override;
    void addControlInputObserver(TObserver* observer) override;
    void addStateOutputObserver(TObserver* observer) override;
    void addProcessorListener(IProcessorListener* listener) override;
    void removeControlInputObserver(TObserver* observer) override;
    void removeStateOutputObserver(TObserver* observer) override;
    void removeProcessorListener(IProcessorListener* listener) override;

    // --- control inputs and state outputs ----------------------------------
    PARI::CParameterPtr getControlInputParameter(PARI::PARAM_ID key) const override;
    PARI::CParameterPtr getControlInputParameterAt(
        PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const override;
    PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID key) const override;
    PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID key) const override;
    PARI::CParameterPtr getStateOutputParameterAt(
        PARI::PARAM_ID key, std::int32_t pattern, std::int32_t segment, std::int32_t action) const override;
    // The link of the key in the current element's scope (the element or
    // one above it), else the control input.
    RcOperandPtr getOperand(PARI::PARAM_ID key) const;
    RcOperandPtr getStateOutputOperand(PARI::PARAM_ID key) const;
    bool setControlLinkRange(PARI::CParameter* parameter, bool notify, bool update, bool force) override;
    bool setControlLinkRangeAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force) override;
    bool setControlLinkValue(
        PARI::CParameter* parameter, bool notify, bool update, bool force, std::int32_t layer) override;
    bool setControlLinkValueAt(PARI::CParameter* parameter, std::int32_t pattern, std::int32_t segment,
        std::int32_t action, bool notify, bool update, bool force, std::int32_t layer) override;
    bool setStateOutputRange(PARI::CParameter* parameter, bool notify, bool update);
    bool setStateOutputValue(PARI::CParameter* parameter, bool notify, bool update);
    void resetControlInputs() override;
    void resetStateOutputs() override;
    void notifyControlInputRange(PARI::PARAM_ID key);
    void notifyControlInputValue(PARI::PARAM_ID key);
    void notifyStateOutputRange(PARI::PARAM_ID key);
    void notifyStateOutputValue(PARI::PARAM_ID key);
    void onControlLinkChanged(PARI::PARAM_ID key) override;
    void getMachineRanges(
        double& min196, double& max196, double& min339, double& max339, double& min294, double& max294) const override;
    bool setMachineRanges(
        double min196, double max196, double min339, double max339, double min294, double max294) override;

    // --- queries ------------------------------------------------------------
    bool isCombinationMode() const override;
    bool isSnapshotMode() const override;
    bool hasCombination() const override { return mCombinationSet; }
    bool isProcessed() const override { return mProcessed; }
    bool isSetUp() const override { return mSetUp; }
    bool isRangeObservationOn() const override { return mRangeObservation; }
    bool getSetUpOption() const override { return mSetUpOption; }
    std::int32_t getLastPatternIndex() const override;
    RcCommandPtr getCurrentCommand() const override { return mCurrentCommand; }
    IElementPosition* getElementPosition() override { return &mIterator; }
    // Gives a tree the machine's control inputs and state outputs and this
    // notifier, as setCombination does, so that a tree prepared before it is
    // set is checked against the ranges it is sewn with.
    void bindTree(AElement& tree);
    CCommandIterator& getIterator() { return mIterator; }
    void setGroupWalkMode(bool on) override { mGroupWalk = on; }
    bool isGroupWalkMode() const { return mGroupWalk; }
    void requestCommandResync() override { mResyncRequest = true; }
    bool areNotificationsOn() const { return mNotificationsOn; }
    SWCI::CSewCombinationStitches& getStitchSnapshot() { return mStitchSnapshot; }
    // The effective float value of the key's operand; false when absent.
    bool getOperandValue(PARI::PARAM_ID key, double& out) const;
    // The range of the key's operand's parameter; false when absent.
    bool getOperandRange(PARI::PARAM_ID key, double& minValue, double& maxValue) const;

    // --- the creator's requests ----------------------------------------------
    void saveIterator();
    void saveIteratorSecond();
    void refreshCreatorRange();
    void publishPosition();
    void notifyScopeChange(const CElementPointer& oldPosition, const CElementPointer& newPosition);

    // --- display and geometry queries --------------------------------------------
    // Fills the list with the stitches of the combination, of one pattern or
    // of one segment; the last two arguments are not touched.
    bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex,
        SWCI::CSewCombinationStitches& stitches, PARI::CParameterPtr& suitableXList, bool& allSuitable, double& unusedA,
        double& unusedB) override;
    bool hasOrientationOrDistortionX() const override;
    bool hasOrientationOrDistortionY() const override;
    // The value of the operand of the element the main creator works on.
    bool queryCurrentElementValue(double& out) const override;
    // The scaled Y extent (step 0.01) of that element, or of its segment.
    bool getCurrentElementExtent(double& out) const override;
    // The combination's and the current pattern's orientation links.
    double getPatternOrientationAngle() const;
    // The command the main iterator gives next, without moving it.
    RcCommandPtr peekNextCommand() const override { return mProcessed ? mIterator.peek() : RcCommandPtr(); }
    // The iterator's last-action query (flag false) and second-action query.
    bool isLastAction() { return mIterator.isOnLastAction(false); }
    bool isSecondAction() { return mIterator.isOnSecondAction(); }
    // Takes no element: the reference is given back, the answer is false.
    bool offerElement(RcElementPtr element)
    {
        element.reset();
        return false;
    }
    // The checked lookup: the parameter's id must be the key.
    PARI::CParameterPtr getStateOutputParameterChecked(PARI::PARAM_ID key) const override;
    // The processor publishes no combination message of its own.
    bool isCombinationMessageEnabled() const override { return false; }
    void noOperation() override {}
    // The pair of commands around the current stitch, from copies of the
    // look-ahead iterators; the main walk is not disturbed.
    bool getDualLayeredCommandUpdate(RcCommandList& list, const RcCommandPtr& current, CFetchFlags& flags) override;
    bool getHistoryCommandRange(RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment,
        std::int32_t action) override;
    bool getSewCommandUpdate() override;
    // Count commands from the position on, starting the pattern over at its
    // end.
    bool getDualLayeredHistoryCommandList(
        RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment, std::int32_t action);
    // Count fitted steps of the pattern, taken as a ring backwards from the
    // step the action argument names.
    bool getDualLayeredHistoryCommandListFitted(
        RcCommandList& list, std::int32_t count, std::int32_t pattern, std::int32_t segment, std::int32_t action);
    // What the snapshot kept of the stitch commands.
    const RcCommandList& getSecuringList() const { return mSecuringList; }

    // --- compilations and the range fitter -------------------------------------
    bool compileToDualLayeredCommands(
        RcElementPtr combination, RcCommandList& commands, double& scaleX, double& scaleY) override;
    bool compileToSecuringData(RcElementPtr combination) override;
    // One fitting step: the output is the next piece of the source; the
    // source is released once it is fully emitted.
    void fitCommandInRanges(RcCommandPtr& source, RcCommandPtr& output);
    void configureRangeFitter(double minX, double maxX, double minFFX, double maxFFX, double minFFY, double maxFFY);
    void resetRemainder();
    // Whether the last fitted command stayed within the step limits.
    bool wasLastFitInRange() const { return mLastFitInRange; }
    // The next output command, fitted into the machine's ranges.
    RcCommandPtr getNextCommand(bool flag) override;
    // The raw fetch of the next sew command.
    virtual RcCommandPtr fetchRawCommand();

private:
    // What one segment's stitches are filled from.
    struct CSnapshotRequest {
        double kind44BalanceX = 0.0;
        double kind44BalanceY = 0.0;
        bool first = false;
        bool last = false;
        bool sidewaysOrRotated = false;
        bool kind44 = false;
        std::int32_t repeatCount = 0;
        const std::vector<double>* intervals = nullptr;
        CCommandIterator* iterator = nullptr;
        RcCommandList* commands = nullptr;
        SWCI::CSewSegmentStitches* segment = nullptr;
        // The start skip's X and Y offsets, carried from one segment fill to
        // the next within one snapshot.
        std::int32_t* startSkip = nullptr;
    };
    // The running state of one fill.
    struct CSnapshotFill {
        RcCommandPtr working;
        bool skipStarted = false;
        double accumulatedLength = 0.0;
    };

    bool fillSegmentStitches(const CSnapshotRequest& request);
    void computeStitchOffsets(const CCommand& working, double previousX, bool kind44, double kind44BalanceX,
        double kind44BalanceY, std::int32_t& x, std::int32_t& y, std::int32_t& bx, std::int32_t& by) const;
    bool takeSnapshotCommand(const CCommand& command, CSnapshotFill& fill, bool lastPass) const;
    bool applySnapshotTapering(CCommandIterator& iterator, CSnapshotFill& fill);
    void applySnapshotBalance(const AElement* element, CCommand& command) const;
    PARI::CParameterPtr makeSnapshotRepeatParameter() const;

    struct CRangeFitter {
        double minX = -4.5;
        double maxX = 4.5;
        RcCommandPtr remainder;
        RcCommandPtr history1;
        RcCommandPtr history2;
        RcCommandPtr history3;
        double maxFFX = 1.08;
        double minFFX = -1.08;
        double maxFFY = 6.0;
        double minFFY = -6.0;
        bool configured = false;
    };

    // The effective value of the key's control input from the map, as bool.
    bool controlInputBool(PARI::PARAM_ID key) const;
    void rebuildLinks();
    void ensureOutput(
        PARI::PARAM_ID key, PARI::CVariant* defaultValue, PARI::CVariant* minValue, PARI::CVariant* maxValue);
    void tellObservers(
        const std::vector<TObserver*>& observers, void (TObserver::*what)(PARI::PARAM_ID), PARI::PARAM_ID key);
    void dropLinkObservers();
    void deleteIterators();
    void errorWithTitle(std::int32_t code, const std::string& text, const AElement* element);
    bool fitOne(const CRangeFitter& fitter, CCommand& command, CCommand& remainder, bool& inRange);
    void fitWith(CRangeFitter& fitter, RcCommandPtr& source, RcCommandPtr& output);
    static void configureFitter(
        CRangeFitter& fitter, double minX, double maxX, double minFFX, double maxFFX, double minFFY, double maxFFY);
    // The ranges process() gives the fitter: control inputs 196, 339, 294.
    void configureMachineFitter(CRangeFitter& fitter) const;
    void getFabricFeedXRange(double& minX, double& maxX) const;
    bool frontPart(const RcElementPtr& combination, bool securing, AElement*& pattern, AElement*& segment,
        double& rangeXMin, double& rangeXMax, double& rangeYMin, double& rangeYMax);
    void publishStateOutputInt(PARI::PARAM_ID key, std::int32_t value, std::int32_t maximum);
    bool setControlLinkRangeOn(
        const RcOperandPtr& link, PARI::CParameter* parameter, bool notify, bool update, bool force, const char* name);
    bool setControlLinkValueOn(const RcOperandPtr& link, PARI::CParameter* parameter, bool force, std::int32_t layer,
        const char* name, const char* newText);
    void clearLayerOf(AElement* element, std::int32_t layer, std::int32_t key);
    // Every element of the combination in depth-first order.
    void forEachElement(const std::function<void(AElement*)>& visit);

    RcElementPtr mCombination;
    RcCommandPtr mCurrentCommand;
    std::shared_ptr<RcCommandList> mSecuringData;
    CCommandIterator mIterator;
    std::unique_ptr<CCommandIterator> mSavedIterator;
    std::unique_ptr<CCommandIterator> mSavedIteratorSecond;
    std::unique_ptr<CCommandIterator> mLookAheadA;
    std::unique_ptr<CCommandIterator> mLookAheadB;
    RcCommandList mSecuringList;
    RcCommandPtr mPendingCommand;
    RcCommandPtr mPreviousCommand;
    double mStitchTolerance = 0.001;
    CRangeFitter mFitter;
    bool mLastFitInRange = true;
    bool mRangeObservation = false;
    bool mNotificationsOn = true;
    double mScale = 1.0;
    bool mSetUpOption = false;
    bool mCombinationSet = false;
    bool mResyncRequest = false;
    bool mGroupWalk = false;
    TLinkMap mControlInputs;
    TLinkMap mStateOutputs;
    bool mProcessed = false;
    bool mSetUp = false;
    SWCI::CSewCombinationStitches mStitchSnapshot;
    CParameterNotifierAdapter mNotifierAdapter;
    std::vector<TObserver*> mControlInputObservers;
    IErrorManager* mErrorManager;
    IMachineDefaultFactory* mMachineDefaults;
    std::vector<TObserver*> mStateOutputObservers;
    std::vector<IProcessorListener*> mListeners;
    USPI::IUniversalSewingProcessorUserCB* mUserCallback = nullptr;
    USPI::CUniversalSewingProcessorCB* mUserCallbackHolder = nullptr;
};

} // namespace USP
