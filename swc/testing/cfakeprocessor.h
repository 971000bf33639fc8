/*
 * Plays the sewing processor for tests, without any sewing logic. Queries answer from public
 * members that the test fills beforehand, or with a fixed false, zero or empty pointer. Commands
 * leave their trace as a text in mCalls or in a counter, list or field of their own, which the
 * test reads afterwards. Only mCalls shows the order between different commands. Nothing is
 * locked, so test and controller must not use the facade at the same time from different threads.
 */
#pragma once

// For the sewing controller's tests: a processor facade that answers
// nothing unless told (its parameters by id, its position, whether its
// combination is empty) and records what the controller hands it, and a
// manager that hands it out.

#include "parameters/pari/iparameterset.h"
#include "usp/usp/aelement.h"
#include "usp/uspi/iuniversalsewingprocessor.h"
#include "usp/uspi/iuniversalsewingprocessormgr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace SWCTest {

class CFakeProcessor : public USPI::IUniversalSewingProcessor {
public:
    // Parameters the facade answers by id.
    std::map<PARI::PARAM_ID, PARI::CParameterPtr> mControlLinks;
    // Looked up by id alone; the element asked for makes no difference.
    std::map<PARI::PARAM_ID, PARI::CParameterPtr> mStateOutputs;
    // What the controller did, in order ("value 417", "range 417", ...).
    std::vector<std::string> mCalls;
    // One entry per setControlLinkValue call, null parameters included, at the same index as in
    // mPositions and mForced. The index in mCalls can differ, as other calls are noted there too.
    std::vector<PARI::CParameterPtr> mValues;
    // The parameters of setControlLinkRange, kept apart from the values.
    std::vector<PARI::CParameterPtr> mRanges;
    // The facade itself notifies no observer; a test that wants a notification takes the observer
    // from this list and calls it. The pointers are not owned.
    std::vector<TObserver*> mControlInputObservers;
    std::vector<TObserver*> mStateOutputObservers;
    USPI::IUniversalSewingProcessorUserCB* mUserCallback = nullptr;
    USPI::IErrorHandler* mErrorHandler = nullptr;
    // The facade does not derive this from the other members: setting a pattern below leaves it
    // unchanged.
    bool mCombinationEmpty = false;
    // The position getCurrentPosition reports; -1 in all three until the test sets one.
    std::int32_t mPattern = -1;
    std::int32_t mSegment = -1;
    std::int32_t mAction = -1;

    // Once any is set, a pattern's own parameters answer for that pattern.
    std::map<std::pair<PARI::PARAM_ID, std::int32_t>, PARI::CParameterPtr> mPatternLinks;
    // The element properties by id, whatever the element.
    std::map<PARI::PARAM_ID, PARI::CParameterPtr> mProperties;
    // Per value handed: the pattern of its position (-1 for none) and
    // whether it was forced.
    std::vector<std::int32_t> mPositions;
    // Shares its index with mPositions and mValues.
    std::vector<bool> mForced;
    // Parameters of an element by (id, pattern, segment); an element
    // without an entry answers the combination's parameter.
    std::map<std::tuple<PARI::PARAM_ID, std::int32_t, std::int32_t>, PARI::CParameterPtr> mElementLinks;

    // Looks from the narrowest entry to the widest: the exact element, then the pattern, then the
    // combination. With an entry for (id, 2, 1) in mElementLinks, asking for pattern 2 segment 1
    // gives that one, while pattern 2 segment 0 falls through to mControlLinks. The last argument
    // is ignored.
    PARI::CParameterPtr getControlLinkParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t) override
    {
        // The key must match in full, so an entry for a whole pattern has segment -1. It takes
        // precedence over mPatternLinks.
        if (const auto element = mElementLinks.find({ id, pattern, segment }); element != mElementLinks.end())
            return element->second;
        // One entry for any pattern switches this step on for all of them: a pattern without its
        // own entry then gets an empty pointer, not the combination's parameter. Requests with a
        // segment of 0 or more pass by.
        if (!mPatternLinks.empty() && pattern >= 0 && segment < 0) {
            const auto own = mPatternLinks.find({ id, pattern });
            return own != mPatternLinks.end() ? own->second : PARI::CParameterPtr();
        }
        // find, unlike operator[], leaves no empty entry behind for an unknown id.
        const auto found = mControlLinks.find(id);
        return found != mControlLinks.end() ? found->second : PARI::CParameterPtr();
    }
    PARI::CParameterPtr getStateOutputParameter(PARI::PARAM_ID id, std::int32_t, std::int32_t, std::int32_t) override
    {
        const auto found = mStateOutputs.find(id);
        return found != mStateOutputs.end() ? found->second : PARI::CParameterPtr();
    }
    // Appends to four lists in each call, which keeps the per-value lists in step. The two unnamed
    // flags are not kept.
    bool setControlLinkValue(PARI::CParameterPtr parameter, const USPI::CElementPositionRecord* position, bool, bool,
        bool forced, std::int32_t layer) override
    {
        mPositions.push_back(position != nullptr ? position->mPatternIndex : -1);
        mForced.push_back(forced);
        // The layer is part of the text, so id 417 on layer 1 reads "value 417 layer 1". A null
        // parameter is noted with id -1.
        mCalls.push_back(
            "value " + std::to_string(parameter ? parameter->getId() : -1) + " layer " + std::to_string(layer));
        mValues.push_back(parameter);
        return true;
    }
    // Unlike a value, a range leaves no position or forced flag behind, and its text has no layer.
    bool setControlLinkRange(
        PARI::CParameterPtr parameter, const USPI::CElementPositionRecord*, bool, bool, bool) override
    {
        mCalls.push_back("range " + std::to_string(parameter ? parameter->getId() : -1));
        mRanges.push_back(parameter);
        return true;
    }
    bool addControlInputObserver(TObserver* observer) override
    {
        // Duplicates are not filtered: an observer added twice is listed twice and needs two
        // removals.
        mControlInputObservers.push_back(observer);
        return true;
    }
    bool addStateOutputObserver(TObserver* observer) override
    {
        mStateOutputObservers.push_back(observer);
        return true;
    }
    bool removeControlInputObserver(TObserver* observer) override { return erase(mControlInputObservers, observer); }
    bool removeStateOutputObserver(TObserver* observer) override { return erase(mStateOutputObservers, observer); }
    void setUserCallback(USPI::IUniversalSewingProcessorUserCB* callback) override { mUserCallback = callback; }
    // The argument is not compared with the callback held; any call clears it.
    void clearUserCallback(USPI::IUniversalSewingProcessorUserCB*) override { mUserCallback = nullptr; }
    void setErrorHandler(USPI::IErrorHandler* handler) override { mErrorHandler = handler; }
    bool isCombinationEmpty() override { return mCombinationEmpty; }
    void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override
    {
        // All three are written in every call, whatever the caller passed in.
        pattern = mPattern;
        segment = mSegment;
        action = mAction;
    }
    bool resyncRegularSupplier() override
    {
        mCalls.push_back("resync");
        return true;
    }
    bool isRotatedOrDistorted(bool) override { return false; }
    bool isTripleStitch(bool) override { return false; }
    bool getCombinationTitle(std::string&) override { return false; }
    // The texts in mCalls are short forms, not method names, so a test has to compare with
    // "deselect 0" and the like.
    void deselectCombination(std::int32_t arg) override { mCalls.push_back("deselect " + std::to_string(arg)); }
    void enterCombinationMode() override { mCalls.push_back("combination mode"); }
    void enterSingleMode() override { mCalls.push_back("single mode"); }
    void prepareCommandList(std::int32_t pattern, bool) override
    {
        mCalls.push_back("prepare " + std::to_string(pattern));
    }
    bool overrideSecuringStitchDataForFunctionChain() override
    {
        // Noted under a text different from the overload with a set, so a test can tell which one
        // was called.
        mCalls.push_back("override back kick");
        return false;
    }
    bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) override
    {
        // The set is only asked for its size and gets no parameters from here. The false is
        // returned after the call has been noted.
        mCalls.push_back("override securing " + std::to_string(set.getSize()));
        return false;
    }

    // The rest answers nothing.
    bool selectSewingPosition() override
    {
        // The call is noted whatever the answer is.
        mCalls.push_back("select sewing position");
        return mSewingPositionSelected;
    }
    // The answer of selectSewingPosition; a test sets it to true to let the selection succeed.
    bool mSewingPositionSelected = false;
    // As in the other queries with a fixed false, the output arguments keep the caller's values.
    bool takeTieUpRemainder(double&, double&) override { return false; }
    void refreshCommandList() override { mCalls.push_back("refresh"); }
    void clearParameterLayer(std::int32_t, std::int32_t) override {}
    void clearUserSettings(std::int32_t, RcElementPtr) override {}
    USP::CElementTreePacker* createElementTreePacker() override { return nullptr; }
    bool generateSidewayMotion() override
    {
        mCalls.push_back("sideway motion");
        return false;
    }
    void applyParameterChange(PARI::CParameterPtr) override {}
    bool collectControlLinkParameters(PARI::IParameterSet*) override { return false; }
    USPI::RcUspDualLayeredCommandPtr makeTestCommand(USPI::RcUspDualLayeredCommandPtr&) override { return {}; }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand(USPI::RcUspDualLayeredCommandPtr&) override { return {}; }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand2(USPI::RcUspDualLayeredCommandPtr&) override { return {}; }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand3(USPI::RcUspDualLayeredCommandPtr&) override { return {}; }
    void describePosition(std::string&, std::int32_t, std::int32_t, std::int32_t) override {}
    std::uint16_t getCombinationObjectId() override { return 0; }
    void getCombinationCounter(std::int32_t&, std::int32_t&) override {}
    void getCurrentPatternTitle(std::string&) override {}
    // The length step and the pattern length; none while unset.
    bool queryCurrentElementValue(double& out) override { return answerIfSet(mLengthStep, out); }
    bool getCurrentElementExtent(double& out) override { return answerIfSet(mPatternLength, out); }
    // A vector serves as an optional value here: empty means no answer, otherwise the first
    // element counts. With { 2.5 } the query returns true and 2.5; further elements are ignored.
    std::vector<double> mLengthStep;
    std::vector<double> mPatternLength;
    void getCurrentSegmentTitle(std::string&) override {}
    PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID) override { return {}; }
    bool getRanges(float&, float&, float&, float&, float&, float&, float&, float&, float&, float&) override
    {
        return false;
    }
    // The fixed answer is an empty pointer, so code under test that asks for a command has to cope
    // with getting none.
    USPI::RcUspDualLayeredCommandPtr createUspDualLayeredCommand(std::int32_t, double, double, double, double) override
    {
        return {};
    }
    USPI::RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(USPI::RcUspDualLayeredCommandPtr&) override
    {
        return {};
    }
    // The counts are set by the test and not derived from the links or positions above; until then
    // all three are -1.
    void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) override
    {
        patterns = mPatternCount;
        segments = mSegmentCount;
        actions = mActionCount;
    }
    std::int32_t mPatternCount = -1;
    std::int32_t mSegmentCount = -1;
    std::int32_t mActionCount = -1;
    bool getSubdividedRange(std::int32_t&, std::int32_t&, std::int32_t&) override { return false; }
    bool getPresserFootRecommendation(std::string&) override { return false; }
    // The id comes last here, after three element numbers that are ignored: mProperties answers
    // the same for every element.
    PARI::CParameterPtr getParameterAtOrAbove(std::int32_t, std::int32_t, std::int32_t, PARI::PARAM_ID id) override
    {
        const auto found = mProperties.find(id);
        return found != mProperties.end() ? found->second : PARI::CParameterPtr();
    }
    bool getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr&, USPI::RcUspDualLayeredCommandPtr&, bool,
        USPI::RcUspDualLayeredCommandPtr&, PARI::PARAM_ID, bool) override
    {
        return false;
    }
    // Fills the snapshot's list; false without it.
    std::function<bool(std::int32_t, std::int32_t, SWCI::CSewCombinationStitches&)> mFillSnapshot;
    bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment, SWCI::CSewCombinationStitches& stitches,
        PARI::CParameterPtr&, bool&, double&, double&) override
    {
        // Calling an empty std::function would throw, hence the test first. The parameter, flag
        // and two doubles of the interface are not handed to the function and stay as the caller
        // set them.
        return mFillSnapshot ? mFillSnapshot(pattern, segment, stitches) : false;
    }
    void setBackSteppingFromParameter(PARI::PARAM_ID id) override
    {
        // The id is noted as a number, so the text reads "back-stepping " followed by that number.
        mCalls.push_back("back-stepping " + std::to_string(id));
    }
    bool hasLengthControl(std::int32_t) override { return false; }
    void selectTieUpStitches(PARI::CParameterPtr) override {}
    void notifyStrategy(float, std::int32_t, std::int32_t) override {}
    std::int32_t getIteratorValue() override { return 0; }
    bool positionIterator(std::int32_t, std::int32_t, std::int32_t) override { return false; }
    void registerControlInputObserver(TObserver*) override {}
    // Answers the flag alone; process() above or below does not change it.
    bool isProcessed() override { return mProcessed; }
    bool hasPatternOffsets() override { return false; }
    bool hasRotation() override { return false; }
    bool loadAndInsertPattern(TReader*, std::int32_t) override { return false; }
    bool loadPatternIntoCombination(TReader*, std::int32_t) override { return false; }
    bool loadNewCombination(TReader*) override { return false; }
    void compilerNoOperation() override {}
    bool compileSecuringData() override { return false; }
    bool compileTieUpData() override { return false; }
    bool reprocessSupplierCombination() override { return false; }
    bool process(std::int32_t) override { return false; }
    bool onParameterChanged(
        USPI::RcUspDualLayeredCommandPtr, USPI::RcUspDualLayeredCommandPtr, PARI::CParameterPtr) override
    {
        return false;
    }
    void supplierNoOperation(std::int32_t, std::int32_t, std::int32_t) override {}
    void startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr) override {}
    void startTieUpStitches(std::int32_t, USPI::RcUspDualLayeredCommandPtr) override {}
    bool reselectCurrentCombination() override { return false; }
    bool removePattern(std::int32_t) override { return false; }
    void reset() override {}
    void resetUserSettings(std::int32_t) override {}
    bool rewind(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return false; }
    void clearElementPosition() override {}
    bool saveCombination(SDDI::CDeviceCatalogWriter*) override { return false; }
    bool saveCombinationAsExp(bool) override { return false; }
    void stitchManagerNoOperation() override {}
    bool saveSettings(std::int32_t) override { return false; }
    void setGroupWalkMode(std::int32_t) override {}
    bool setMachineRanges(double&, double&, double&, double&, double&, double&) override { return false; }
    void passToRegularStrategy(std::int32_t) override {}
    // Counted instead of noted in mCalls, and the argument is dropped: a test can check how often
    // it happened, not with what.
    void initializeMachineDefaults(std::int32_t) override { ++mMachineDefaultsSetUps; }
    void noOperation() override {}
    void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) override
    {
        // Noted as "close", pattern first: pattern 0 with segment 1 reads "close 0 1".
        mCalls.push_back("close " + std::to_string(pattern) + " " + std::to_string(segment));
    }
    void requestCommandResync() override {}
    bool setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr) override { return false; }
    bool saveTemporarySettings() override { return false; }
    void setActiveGeneratorValues(float, std::int32_t, std::int32_t) override {}
    bool activateStoredGenerator() override { return false; }
    void returnToRegularGenerator(bool) override {}
    void activateAddOnStitches() override {}
    void activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr) override {}
    // Keeps the last state only; a change to true and back to false leaves no trace.
    void setMachineRunning(bool running) override { mMachineRunning = running; }
    void setFadeAndBreakWanted(bool wanted) override { mFadeAndBreakWanted = wanted; }
    bool prepareSewingCombination() override
    {
        // The two preparations have separate counters, so a test can tell them apart but not which
        // came first. Both report success.
        ++mSewingPreparations;
        return true;
    }
    bool prepareVsrCombination() override
    {
        ++mVsrPreparations;
        return true;
    }
    bool getMaxDifferenceCoords(TMaxDifferenceCoords& extents) override
    {
        // The extents are written even when the answer is false, so the caller's struct is
        // overwritten either way.
        extents = mMaxDifferenceCoords;
        return mMaxDifferenceCoordsValid;
    }
    std::uint8_t getSidewayMotionState() override { return mSidewayMotionState; }
    // Steered by mClutchCommand, not by mProcessed or mMachineRunning.
    bool queryProcessorState() override { return mClutchCommand; }
    bool setCommandPosition(std::int32_t pattern, bool activate) override
    {
        // Pattern and flag are kept as a pair for each call, in order, and do not appear in
        // mCalls.
        mCommandPositions.emplace_back(pattern, activate);
        return true;
    }
    void setRestartOption(std::int32_t value) override { mRestartOption = value; }
    // Replaces the caller's position by the selected pattern as a whole. With mSelectedPattern 2,
    // a position of 0, 3, 1 becomes 2, -1, -1 and the answer is true.
    bool adjustElementPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override
    {
        // Without a selection the caller's three numbers stay untouched.
        if (mSelectedPattern < 0)
            return false;
        pattern = mSelectedPattern;
        segment = -1;
        action = -1;
        return true;
    }
    // The pattern the user selected; none below 0.
    std::int32_t mSelectedPattern = -1;

    std::int32_t queryCommandSupplier() override { return mSupplierKind; }
    // Every value is appended, so repeats and their order stay visible, whereas mRestartOption
    // holds just the last value.
    void setCommandSupplierFlag(std::int32_t value) override { mCommandSupplierFlags.push_back(value); }
    bool insertSecuringStitchAtNeedle(
        USPI::RcUspDualLayeredCommandPtr atNeedle, USPI::RcUspDualLayeredCommandPtr current, std::int32_t) override
    {
        // Only the latest pair of commands is kept, while mCalls gets a line for each call; the
        // third argument is dropped.
        mAtNeedle = atNeedle;
        mAtNeedleCurrent = current;
        mCalls.push_back("at needle");
        return true;
    }
    void notifyRotatedStart() override { ++mRotatedStarts; }
    bool isPositionMarked() override { return mPositionMarked; }
    bool getMaxSpeedOfCombination(std::int32_t& speed, std::int32_t&, bool) override
    {
        // 0 is a valid speed and is reported; only a negative value means none, and then speed is
        // left alone. The second number is not written in either case.
        if (mCombinationSpeed < 0)
            return false;
        speed = mCombinationSpeed;
        return true;
    }
    // None below 0.
    std::int32_t mCombinationSpeed = -1;
    // Starts at 1, unlike the -1 used above for values not yet set, so queryCommandSupplier has an
    // ordinary answer without any setup.
    std::int32_t mSupplierKind = 1;
    std::vector<std::int32_t> mCommandSupplierFlags;
    USPI::RcUspDualLayeredCommandPtr mAtNeedle;
    USPI::RcUspDualLayeredCommandPtr mAtNeedleCurrent;
    std::int32_t mRotatedStarts = 0;
    bool mPositionMarked = false;

    bool mProcessed = false;
    bool mMachineRunning = false;
    bool mFadeAndBreakWanted = false;
    // These three counters only grow; a test that checks a later phase compares with the value
    // before it.
    int mMachineDefaultsSetUps = 0;
    std::int32_t mSewingPreparations = 0;
    std::int32_t mVsrPreparations = 0;
    // The braces zero the extents, so a caller never gets uninitialized numbers even while
    // mMaxDifferenceCoordsValid is false.
    TMaxDifferenceCoords mMaxDifferenceCoords {};
    bool mMaxDifferenceCoordsValid = false;
    std::uint8_t mSidewayMotionState = 0;
    std::int32_t mRestartOption = -1;
    bool mClutchCommand = false;
    std::vector<std::pair<std::int32_t, bool>> mCommandPositions;

private:
    // Leaves out unchanged when there is no value, so a caller that ignores the result keeps its
    // own number.
    static bool answerIfSet(const std::vector<double>& value, double& out)
    {
        if (value.empty())
            return false;
        out = value.front();
        return true;
    }
    // Tells the caller whether the observer was listed; removing an unknown one changes nothing
    // and gives false.
    static bool erase(std::vector<TObserver*>& list, TObserver* observer)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it == observer) {
                // Erasing invalidates the iterator, so the loop must end here. That also means one
                // entry goes per call.
                list.erase(it);
                return true;
            }
        return false;
    }
};

// Hands out one fake facade.
class CFakeProcessorMGR : public USPI::IUniversalSewingProcessorMGR {
public:
    // The same object in every call, owned by the manager: the pointer is valid as long as the
    // manager lives.
    USPI::IUniversalSewingProcessor* getIUniversalSewingProcessor() override { return &mProcessor; }
    // No second processor can be made; callers get null.
    USPI::IUniversalSewingProcessor* createIUniversalSewingProcessor() override { return nullptr; }
    // Only counts. The processor and everything recorded in it remain, so a test can still look at
    // them after the release.
    void releaseIUniversalSewingProcessor() override { ++releases; }

    // Public, so a test sets answers and reads records here directly, without going through the
    // interface.
    CFakeProcessor mProcessor;
    int releases = 0;
};

} // namespace SWCTest
