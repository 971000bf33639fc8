/*
 * Stands in for the sewing processor without computing any stitches, so a test can prepare state,
 * run the code under test and then compare the calls. State flows through public fields: links is
 * filled by the test or by setControlLinkValue and read back by getControlLinkParameter, while the
 * position, count and supplier fields are set by the test and handed out as they are. Operations
 * such as rewind, reset or removePattern leave these fields alone, so a test that expects a new
 * position or count must store it itself.
 */
#pragma once

// For tests only: a processor facade that records the calls of the sewing
// controller ("name" or "name arg..."), answers its bool queries from a table
// (false unless set) and its other bool operations true unless set, and
// keeps control-link values by parameter and pattern (-1 for the
// combination), as integers.

#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "swc/testing/ccallrecorder.h"
#include "usp/uspi/iuniversalsewingprocessor.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace SWC::test {

// The usual shape of an override is record first, then answer under the same name. That string is
// what a test uses both to find the call and to set the answer, so renaming a method means
// changing both strings here and the ones in the tests. Queries that skip record, such as
// isProcessed or hasRotation, can be asked repeatedly without changing the expected call list.
class CRecordingProcessor : public USPI::IUniversalSewingProcessor, public CCallRecorder {
public:
    // (parameter, pattern) -> value; a missing entry is a parameter without value.
    std::map<std::pair<PARI::PARAM_ID, std::int32_t>, std::int32_t> links;
    // Position handed out by getCurrentPosition. The test sets these three; positionIterator,
    // rewind and clearElementPosition do not move them. Several methods have arguments of the same
    // names, which hide these fields inside those methods.
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    // Handed out by getElementCounts. It is independent of isCombinationEmpty, which still answers
    // false while this is 0 unless the test sets that answer too.
    std::int32_t patternCount = 0;

    // Segment and action are ignored, so one stored value answers for whatever segment and action
    // of that pattern are asked. There is no fallback to the combination: with just {id, -1}
    // stored, a request for pattern 2 returns an empty pointer. The lookup uses find rather than
    // the index operator so that asking does not create an entry. The call is not recorded.
    PARI::CParameterPtr getControlLinkParameter(
        PARI::PARAM_ID id, std::int32_t aPattern, std::int32_t, std::int32_t) override
    {
        const auto it = links.find({ id, aPattern });
        if (it == links.end())
            return {};
        // The parameter is built anew from the stored integer on each call, so changing the
        // returned object does not write back to links.
        return PARI::makeParameter(id, new PARI::CVariant(it->second));
    }
    // Counterpart of getControlLinkParameter: what is written here is found there under the same
    // id and pattern. The three flags are neither used nor recorded, so a test cannot tell from
    // the call list how they were passed.
    bool setControlLinkValue(PARI::CParameterPtr parameter, const USPI::CElementPositionRecord* position, bool, bool,
        bool, std::int32_t layer) override
    {
        // Without a position the value belongs to the combination. For example, a null position
        // gives the key {id, -1}, and a position with pattern index 2 gives {id, 2}.
        const std::int32_t at = position != nullptr ? position->mPatternIndex : -1;
        // The value is read from the temporary layer whatever the layer argument says; that
        // argument goes into the record alone. The parameter must be set and must yield a value
        // here, because both are dereferenced without a check.
        const std::int32_t value = parameter->getValue(PARI::LAYER_TEMP)->getInt();
        // Stored before the answer is looked up, so the new value is in links even when the test
        // makes this call answer false. A second write to the same key replaces the first: 5 and
        // then 7 leaves one entry with 7.
        links[{ parameter->getId(), at }] = value;
        record("setControlLinkValue", parameter->getId(), at, value, layer);
        return answer("setControlLinkValue", true);
    }
    // Not recorded, so code that polls the position does not fill the call list.
    void getCurrentPosition(std::int32_t& aPattern, std::int32_t& aSegment, std::int32_t& aAction) override
    {
        aPattern = pattern;
        aSegment = segment;
        aAction = action;
    }
    // Just the number of patterns can be set by the test; segments and actions are reported as -1
    // whatever patternCount holds.
    void getElementCounts(std::int32_t& patterns, std::int32_t& segments, std::int32_t& actions) override
    {
        patterns = patternCount;
        segments = -1;
        actions = -1;
    }

    bool selectSewingPosition() override
    {
        record("selectSewingPosition");
        return answer("selectSewingPosition", true);
    }
    // Both outputs are left as the caller passed them, even though the answer is true by default.
    // Code under test therefore goes on with its own starting values.
    bool takeTieUpRemainder(double&, double&) override
    {
        record("takeTieUpRemainder");
        return answer("takeTieUpRemainder", true);
    }
    void refreshCommandList() override { record("refreshCommandList"); }
    // The links table is not cleared here; a test that relies on cleared values has to erase the
    // entries itself.
    void clearParameterLayer(std::int32_t pattern, std::int32_t segment) override
    {
        record("clearParameterLayer", pattern, segment);
    }
    // The index is recorded, the element is not, so the call list does not show whether one was
    // passed.
    void clearUserSettings(std::int32_t index, USPI::IUniversalSewingProcessor::RcElementPtr) override
    {
        record("clearUserSettings", index);
    }
    // Returns a null pointer, so there is nothing for the caller to own or delete.
    USP::CElementTreePacker* createElementTreePacker() override
    {
        record("createElementTreePacker");
        return {};
    }
    void deselectCombination(std::int32_t arg) override { record("deselectCombination", arg); }
    bool generateSidewayMotion() override
    {
        record("generateSidewayMotion");
        return answer("generateSidewayMotion", true);
    }
    void applyParameterChange(PARI::CParameterPtr) override { record("applyParameterChange"); }
    void enterCombinationMode() override { record("enterCombinationMode"); }
    void enterSingleMode() override { record("enterSingleMode"); }
    // Nothing is added to the set, although the default answer is true. The parameters kept in
    // links do not show up in it either.
    bool collectControlLinkParameters(PARI::IParameterSet*) override
    {
        record("collectControlLinkParameters");
        return answer("collectControlLinkParameters", true);
    }
    // This and the three fixed variants return an empty command and leave the referenced command
    // unchanged. They differ in the recorded name, which is how a test sees which variant was
    // chosen.
    USPI::RcUspDualLayeredCommandPtr makeTestCommand(USPI::RcUspDualLayeredCommandPtr&) override
    {
        record("makeTestCommand");
        return {};
    }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand(USPI::RcUspDualLayeredCommandPtr&) override
    {
        record("makeFixedTestCommand");
        return {};
    }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand2(USPI::RcUspDualLayeredCommandPtr&) override
    {
        record("makeFixedTestCommand2");
        return {};
    }
    USPI::RcUspDualLayeredCommandPtr makeFixedTestCommand3(USPI::RcUspDualLayeredCommandPtr&) override
    {
        record("makeFixedTestCommand3");
        return {};
    }
    // The string stays as the caller passed it. The recorded numbers are the arguments, not the
    // position fields of this class.
    void describePosition(std::string&, std::int32_t pattern, std::int32_t segment, std::int32_t action) override
    {
        record("describePosition", pattern, segment, action);
    }
    std::uint16_t getCombinationObjectId() override
    {
        record("getCombinationObjectId");
        return 0;
    }
    // Both counters keep the caller's values, and with no result to check the caller cannot see
    // that nothing was written.
    void getCombinationCounter(std::int32_t&, std::int32_t&) override { record("getCombinationCounter"); }
    bool getCombinationTitle(std::string&) override
    {
        record("getCombinationTitle");
        return answer("getCombinationTitle", true);
    }
    void getCurrentPatternTitle(std::string&) override { record("getCurrentPatternTitle"); }
    // The output is not written even when the answer is true, so the caller's starting value acts
    // as the queried value. The same holds for getCurrentElementExtent.
    bool queryCurrentElementValue(double&) override
    {
        record("queryCurrentElementValue");
        return answer("queryCurrentElementValue", true);
    }
    bool getCurrentElementExtent(double&) override
    {
        record("getCurrentElementExtent");
        return answer("getCurrentElementExtent", true);
    }
    void getCurrentSegmentTitle(std::string&) override { record("getCurrentSegmentTitle"); }
    PARI::CParameterPtr getControlInputMapParameter(PARI::PARAM_ID id) override
    {
        record("getControlInputMapParameter", id);
        return {};
    }
    // None of the ten limits is written. With the default answer of true, a caller that did not
    // initialize them would read indeterminate values.
    bool getRanges(float&, float&, float&, float&, float&, float&, float&, float&, float&, float&) override
    {
        record("getRanges");
        return answer("getRanges", true);
    }
    // The record keeps the argument order of the signature, in which feedY comes before feedX.
    // Expected texts in tests have to follow that order. The result is an empty command, so
    // callers are taken down the path without a command.
    USPI::RcUspDualLayeredCommandPtr createUspDualLayeredCommand(
        std::int32_t type, double positionX, double positionY, double feedY, double feedX) override
    {
        record("createUspDualLayeredCommand", type, positionX, positionY, feedY, feedX);
        return {};
    }
    USPI::RcUspDualLayeredCommandPtr getNextUspDualLayeredCommand(USPI::RcUspDualLayeredCommandPtr&) override
    {
        record("getNextUspDualLayeredCommand");
        return {};
    }
    bool getSubdividedRange(std::int32_t&, std::int32_t&, std::int32_t&) override
    {
        record("getSubdividedRange");
        return answer("getSubdividedRange", true);
    }
    bool getPresserFootRecommendation(std::string&) override
    {
        record("getPresserFootRecommendation");
        return answer("getPresserFootRecommendation", true);
    }
    // The id is the last argument here but the first in getStateOutputParameter, and both records
    // keep the order of their own signature. Both return an empty pointer and do not look into
    // links.
    PARI::CParameterPtr getParameterAtOrAbove(
        std::int32_t pattern, std::int32_t segment, std::int32_t action, PARI::PARAM_ID id) override
    {
        record("getParameterAtOrAbove", pattern, segment, action, id);
        return {};
    }
    PARI::CParameterPtr getStateOutputParameter(
        PARI::PARAM_ID id, std::int32_t pattern, std::int32_t segment, std::int32_t action) override
    {
        record("getStateOutputParameter", id, pattern, segment, action);
        return {};
    }
    // The three commands are neither changed nor recorded; the call list shows the two flags with
    // the parameter id between them.
    bool getUpdatedCommands(USPI::RcUspDualLayeredCommandPtr&, USPI::RcUspDualLayeredCommandPtr&, bool firstFlag,
        USPI::RcUspDualLayeredCommandPtr&, PARI::PARAM_ID parameterId, bool value) override
    {
        record("getUpdatedCommands", firstFlag, parameterId, value);
        return answer("getUpdatedCommands", true);
    }
    // The stitches, the parameter and the remaining outputs are left untouched, so a true answer
    // here comes with whatever the caller put into them.
    bool getVisualStitchSnapshot(std::int32_t aPatternIndex, std::int32_t aSegmentIndex, SWCI::CSewCombinationStitches&,
        PARI::CParameterPtr&, bool&, double&, double&) override
    {
        record("getVisualStitchSnapshot", aPatternIndex, aSegmentIndex);
        return answer("getVisualStitchSnapshot", true);
    }
    void setBackSteppingFromParameter(PARI::PARAM_ID id) override { record("setBackSteppingFromParameter", id); }
    // The argument is ignored, so a single table entry answers for whichever value is passed. The
    // same goes for the flag of isRotatedOrDistorted and isTripleStitch.
    bool hasLengthControl(std::int32_t) override { return answer("hasLengthControl", false); }
    bool isRotatedOrDistorted(bool) override { return answer("isRotatedOrDistorted", false); }
    bool isTripleStitch(bool) override { return answer("isTripleStitch", false); }
    void selectTieUpStitches(PARI::CParameterPtr) override { record("selectTieUpStitches"); }
    void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) override
    {
        record("notifyStrategy", length, pattern, segment);
    }
    std::int32_t getIteratorValue() override
    {
        record("getIteratorValue");
        return 0;
    }
    bool isCombinationEmpty() override { return answer("isCombinationEmpty", false); }
    // Answers true by default without changing pattern, segment or action, so a following
    // getCurrentPosition still reports what the test stored.
    bool positionIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action) override
    {
        record("positionIterator", pattern, segment, action);
        return answer("positionIterator", true);
    }
    // The observer is not kept, here or in the add methods, so it gets no notification from this
    // class. A test that needs one must call the observer itself.
    void registerControlInputObserver(USPI::IUniversalSewingProcessor::TObserver*) override
    {
        record("registerControlInputObserver");
    }
    bool isProcessed() override { return answer("isProcessed", false); }
    bool hasPatternOffsets() override { return answer("hasPatternOffsets", false); }
    bool hasRotation() override { return answer("hasRotation", false); }
    bool loadAndInsertPattern(USPI::IUniversalSewingProcessor::TReader*, std::int32_t aPatternIdx) override
    {
        record("loadAndInsertPattern", aPatternIdx);
        return answer("loadAndInsertPattern", true);
    }
    bool loadPatternIntoCombination(USPI::IUniversalSewingProcessor::TReader*, std::int32_t pattern) override
    {
        record("loadPatternIntoCombination", pattern);
        return answer("loadPatternIntoCombination", true);
    }
    bool loadNewCombination(USPI::IUniversalSewingProcessor::TReader*) override
    {
        record("loadNewCombination");
        return answer("loadNewCombination", true);
    }
    void compilerNoOperation() override { record("compilerNoOperation"); }
    void prepareCommandList(std::int32_t pattern, bool activate) override
    {
        record("prepareCommandList", pattern, activate);
    }
    bool compileSecuringData() override
    {
        record("compileSecuringData");
        return answer("compileSecuringData", true);
    }
    // Shares its name with the overload below, so one table entry decides the answer of both. The
    // call list tells them apart by the set size, which the overload adds.
    bool overrideSecuringStitchDataForFunctionChain() override
    {
        record("overrideSecuringStitchDataForFunctionChain");
        return answer("overrideSecuringStitchDataForFunctionChain", true);
    }
    bool overrideSecuringStitchDataForFunctionChain(PARI::IParameterSet& set) override
    {
        // The size stands for the contents: a set of three parameters is recorded with 3, whatever
        // their ids and values are.
        record("overrideSecuringStitchDataForFunctionChain", set.getSize());
        return answer("overrideSecuringStitchDataForFunctionChain", true);
    }
    bool compileTieUpData() override
    {
        record("compileTieUpData");
        return answer("compileTieUpData", true);
    }
    bool reprocessSupplierCombination() override
    {
        record("reprocessSupplierCombination");
        return answer("reprocessSupplierCombination", true);
    }
    bool process(std::int32_t arg) override
    {
        record("process", arg);
        return answer("process", true);
    }
    bool resyncRegularSupplier() override
    {
        record("resyncRegularSupplier");
        return answer("resyncRegularSupplier", true);
    }
    bool addControlInputObserver(USPI::IUniversalSewingProcessor::TObserver*) override
    {
        record("addControlInputObserver");
        return answer("addControlInputObserver", true);
    }
    void setErrorHandler(USPI::IErrorHandler*) override { record("setErrorHandler"); }
    bool addStateOutputObserver(USPI::IUniversalSewingProcessor::TObserver*) override
    {
        record("addStateOutputObserver");
        return answer("addStateOutputObserver", true);
    }
    void setUserCallback(USPI::IUniversalSewingProcessorUserCB*) override { record("setUserCallback"); }
    // Neither the commands nor the parameter are recorded, and links is not updated; a changed
    // value reaches links through setControlLinkValue or the test.
    bool onParameterChanged(
        USPI::RcUspDualLayeredCommandPtr, USPI::RcUspDualLayeredCommandPtr, PARI::CParameterPtr) override
    {
        record("onParameterChanged");
        return answer("onParameterChanged", true);
    }
    void supplierNoOperation(std::int32_t first, std::int32_t second, std::int32_t third) override
    {
        record("supplierNoOperation", first, second, third);
    }
    void startSecuringOnThreadCutter(USPI::RcUspDualLayeredCommandPtr) override
    {
        record("startSecuringOnThreadCutter");
    }
    void startTieUpStitches(std::int32_t arg, USPI::RcUspDualLayeredCommandPtr) override
    {
        record("startTieUpStitches", arg);
    }
    bool reselectCurrentCombination() override
    {
        record("reselectCurrentCombination");
        return answer("reselectCurrentCombination", true);
    }
    bool removePattern(std::int32_t pattern) override
    {
        record("removePattern", pattern);
        return answer("removePattern", true);
    }
    void reset() override { record("reset"); }
    void resetUserSettings(std::int32_t scope) override { record("resetUserSettings", scope); }
    // Records the requested position but does not move the position fields.
    bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action, std::int32_t arg) override
    {
        record("rewind", pattern, segment, action, arg);
        return answer("rewind", true);
    }
    void clearElementPosition() override { record("clearElementPosition"); }
    // Records whether a destination was handed over.
    bool saveCombination(SDDI::CDeviceCatalogWriter* destination) override
    {
        record("saveCombination", destination != nullptr ? 1 : 0);
        return answer("saveCombination", true);
    }
    bool saveCombinationAsExp(bool aUseDedicatedName) override
    {
        record("saveCombinationAsExp", aUseDedicatedName);
        return answer("saveCombinationAsExp", true);
    }
    void stitchManagerNoOperation() override { record("stitchManagerNoOperation"); }
    bool saveSettings(std::int32_t arg) override
    {
        record("saveSettings", arg);
        return answer("saveSettings", true);
    }
    // Unlike setControlLinkValue, this leaves links unchanged and records neither the parameter
    // nor the position, just the three flags.
    bool setControlLinkRange(
        PARI::CParameterPtr, const USPI::CElementPositionRecord*, bool notify, bool update, bool force) override
    {
        record("setControlLinkRange", notify, update, force);
        return answer("setControlLinkRange", true);
    }
    void setGroupWalkMode(std::int32_t on) override { record("setGroupWalkMode", on); }
    bool setMachineRanges(double&, double&, double&, double&, double&, double&) override
    {
        record("setMachineRanges");
        return answer("setMachineRanges", true);
    }
    void passToRegularStrategy(std::int32_t arg) override { record("passToRegularStrategy", arg); }
    void initializeMachineDefaults(std::int32_t rangeObservation) override
    {
        record("initializeMachineDefaults", rangeObservation);
    }
    void noOperation() override { record("noOperation"); }
    void adjustCuttingSpace(std::int32_t pattern, std::int32_t segment) override
    {
        record("adjustCuttingSpace", pattern, segment);
    }
    void requestCommandResync() override { record("requestCommandResync"); }
    bool setGeneratorStartCommand(USPI::RcUspDualLayeredCommandPtr) override
    {
        record("setGeneratorStartCommand");
        return answer("setGeneratorStartCommand", true);
    }
    bool saveTemporarySettings() override
    {
        record("saveTemporarySettings");
        return answer("saveTemporarySettings", true);
    }
    bool removeControlInputObserver(USPI::IUniversalSewingProcessor::TObserver*) override
    {
        record("removeControlInputObserver");
        return answer("removeControlInputObserver", true);
    }
    bool removeStateOutputObserver(USPI::IUniversalSewingProcessor::TObserver*) override
    {
        record("removeStateOutputObserver");
        return answer("removeStateOutputObserver", true);
    }
    void clearUserCallback(USPI::IUniversalSewingProcessorUserCB*) override { record("clearUserCallback"); }
    void setActiveGeneratorValues(float length, std::int32_t pattern, std::int32_t segment) override
    {
        record("setActiveGeneratorValues", length, pattern, segment);
    }
    bool activateStoredGenerator() override
    {
        record("activateStoredGenerator");
        return answer("activateStoredGenerator", true);
    }
    void returnToRegularGenerator(bool keep) override { record("returnToRegularGenerator", keep); }
    void activateAddOnStitches() override { record("activateAddOnStitches"); }
    void activateTieUpStitches(USPI::RcUspDualLayeredCommandPtr) override { record("activateTieUpStitches"); }

    void setMachineRunning(bool running) override { record("setMachineRunning", running); }
    void setFadeAndBreakWanted(bool wanted) override { record("setFadeAndBreakWanted", wanted); }
    bool prepareSewingCombination() override
    {
        record("prepareSewingCombination");
        return answer("prepareSewingCombination", true);
    }
    bool prepareVsrCombination() override
    {
        record("prepareVsrCombination");
        return answer("prepareVsrCombination", true);
    }
    // The extents are written before the answer is looked up, so the caller receives them even
    // when the test sets the answer to false.
    bool getMaxDifferenceCoords(TMaxDifferenceCoords& extents) override
    {
        record("getMaxDifferenceCoords");
        extents = mMaxDifferenceCoords;
        return answer("getMaxDifferenceCoords", true);
    }
    // Comes straight from the field and is not recorded. The bool generateSidewayMotion answers
    // from the table and does not change this state.
    std::uint8_t getSidewayMotionState() override { return mSidewayMotionState; }
    bool queryProcessorState() override { return answer("queryProcessorState", false); }
    bool setCommandPosition(std::int32_t pattern, bool activate) override
    {
        record("setCommandPosition", pattern, activate);
        return answer("setCommandPosition", true);
    }
    void setRestartOption(std::int32_t value) override { record("setRestartOption", value); }

    // The selected pattern completes the position; none below 0.
    bool adjustElementPosition(std::int32_t& aPattern, std::int32_t& aSegment, std::int32_t& aAction) override
    {
        record("adjustElementPosition");
        // The result follows from selectedPattern and not from the answer table, so setting an
        // answer for this name has no effect. On false, the three references keep the caller's
        // values.
        if (selectedPattern < 0)
            return false;
        // With selectedPattern 2, a caller passing 0, 5, 7 gets back 2, -1, -1 and true. Pattern 0
        // is a valid selection, as just negative values are refused.
        aPattern = selectedPattern;
        aSegment = -1;
        aAction = -1;
        return true;
    }
    // Separate from pattern above: a test that wants both the current and the adjusted position to
    // change has to set the two fields.
    std::int32_t selectedPattern = -1;

    // Returns supplierKind, which setCommandSupplierFlag does not alter; that call is merely
    // recorded.
    std::int32_t queryCommandSupplier() override
    {
        record("queryCommandSupplier");
        return supplierKind;
    }
    void setCommandSupplierFlag(std::int32_t value) override { record("setCommandSupplierFlag", value); }
    // The commands are recorded by presence: with a needle command, no current command and
    // argument 3, the recorded values are 1, 0 and 3.
    bool insertSecuringStitchAtNeedle(USPI::RcUspDualLayeredCommandPtr atNeedle,
        USPI::RcUspDualLayeredCommandPtr current, std::int32_t argument) override
    {
        record("insertSecuringStitchAtNeedle", atNeedle ? 1 : 0, current ? 1 : 0, argument);
        return answer("insertSecuringStitchAtNeedle", true);
    }
    void notifyRotatedStart() override { record("notifyRotatedStart"); }
    // A query that is recorded nevertheless, unlike isProcessed or hasRotation, so each time it is
    // asked adds an entry to the expected calls.
    bool isPositionMarked() override
    {
        record("isPositionMarked");
        return answer("isPositionMarked", false);
    }
    // False unless set, in contrast to the other getters with outputs. A test that sets it to true
    // must expect both outputs to keep the caller's values.
    bool getMaxSpeedOfCombination(std::int32_t&, std::int32_t&, bool) override
    {
        record("getMaxSpeedOfCombination");
        return answer("getMaxSpeedOfCombination", false);
    }
    std::int32_t supplierKind = 1;

    // The braces value-initialize the extents, so a test that sets nothing still reads defined
    // contents.
    TMaxDifferenceCoords mMaxDifferenceCoords {};
    std::uint8_t mSidewayMotionState = 0;
};

} // namespace SWC::test
