/*
 * Lets parts of the sewing controller be tested alone: they call this object in place of the real
 * controller, and the test reads back the order and arguments of their requests. The test plugs in
 * the collaborators through raw pointers, which the getters hand out. Requests that concern the
 * main drive are recorded and then passed to mainDrive if one is set; other requests end at the
 * record. Setters do not feed the matching queries, so after setMsgBusAllowed(true)
 * isMsgBusAllowed still answers from the table. shortText turns a parameter into the text used in
 * the records.
 */
#pragma once

// For tests only: a sewing controller that records what its parts ask of it
// ("name" or "name arg..."), answers its bool queries from a table (false
// unless set) and its other bool operations true unless set, and hands the
// main-drive requests on to the main drive it is given.

#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/testing/cparametermessagestest.h"
#include "swc/swc/cswcmaindrive.h"
#include "swc/swc/cswcsewingworker.h"
#include "swc/swc/isewingcontroller.h"
#include "swc/testing/ccallrecorder.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace SWC::test {

// The effective value of a parameter as "2", "0.5", "true", "text" or
// "NULL".
inline std::string shortText(PARI::CParameter* parameter)
{
    // A null parameter and a parameter without a value both end in "NULL", so expected texts
    // cannot tell the two apart. The empty test comes before the type switch so that an empty
    // variant does not reach a typed getter.
    const PARI::CVariant* value = parameter != nullptr ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    if (value == nullptr || value->isEmpty())
        return "NULL";
    // The stream keeps its default format, which gives floating-point values six significant
    // digits and no trailing zeros: 2.0 becomes "2", 0.5 stays "0.5" and 0.1234567 becomes
    // "0.123457". An integer 2 and a float 2.0 therefore produce the same text.
    std::ostringstream out;
    switch (value->getType()) {
    case PARI::BOOL:
        // Written out as words because the stream would print a bool as 1 or 0, which could not be
        // told from an integer.
        out << (value->getBool() ? "true" : "false");
        break;
    case PARI::LONG:
        out << value->getInt();
        break;
    case PARI::FLOAT:
        out << value->getFloat();
        break;
    case PARI::STRING:
        // Text goes in without quotes, so a string value "2" looks the same as the number 2.
        out << value->getString();
        break;
    // Types without a short form are left to the general text helper, which gets the whole
    // parameter; the stream, still empty at this point, is dropped.
    default:
        return PARI::test::valueText(parameter);
    }
    return out.str();
}

// Methods with a bool result record the call and then look up the answer under the same name. A
// method added here should use its own exact name in both places, since tests refer to it by that
// text. Queries without a record call, such as isLMSActive, leave the call list unchanged however
// often a part asks them.
class CRecordingSewingController : public ISewingController, public CCallRecorder {
public:
    // Collaborators supplied by the test. This class does not delete them, so the test must keep
    // them alive as long as the parts under test may use them. They start as null, and the getters
    // then return null; a test sets those its part dereferences.
    USPI::IUniversalSewingProcessor* processor = nullptr;
    // Besides being handed out by getItsCSwcMainDrive, this pointer switches forwarding on: while
    // it is null, the main-drive requests are just recorded.
    CSwcMainDrive* mainDrive = nullptr;
    CSwcConfiguration* configuration = nullptr;
    ISwcCombinationStarter* starter = nullptr;
    ISwcStitchManager* stitchManager = nullptr;
    // Returned by getItsCSwcLMSSensorCB. Calls such as setLMSSensorValue or requestLMSReset are
    // not passed on to it.
    ISwcLMSSensorCB* lmsSensor = nullptr;

    void setLMSSensorValue(float value) override { record("setLMSSensorValue", value); }
    void addChangedParameter(PARI::CParameterPtr) override { record("addChangedParameter"); }
    // The set is neither stored nor recorded, so changes to its parameters are not reported by
    // this class.
    bool observeParameters(PARI::IParameterSet&) override
    {
        record("observeParameters");
        return answer("observeParameters", true);
    }
    bool restartCommandSupply() override
    {
        record("restartCommandSupply");
        return answer("restartCommandSupply", true);
    }
    void doCancelFading() override { record("doCancelFading"); }
    void noOperation() override { record("noOperation"); }
    // The flag is recorded but does not select the answer: one table entry serves both reset
    // values.
    bool doForcedFeedStep(bool reset) override
    {
        record("doForcedFeedStep", reset);
        return answer("doForcedFeedStep", true);
    }
    // Recorded before it is forwarded, so if the drive calls this controller while handling the
    // request, those calls appear after this entry. The other forwarding methods keep the same
    // order, and tests that compare the call sequence rely on it.
    void doConfirmReadyForStart(std::int32_t value) override
    {
        record("doConfirmReadyForStart", value);
        if (mainDrive != nullptr)
            mainDrive->doConfirmReadyForStart(value);
    }
    void doSetConditionsForVSRMode() override
    {
        record("doSetConditionsForVSRMode");
        if (mainDrive != nullptr)
            mainDrive->doSetConditionsForVSRMode();
    }
    void doSetConditionsForFreeHandSewingMode() override
    {
        record("doSetConditionsForFreeHandSewingMode");
        if (mainDrive != nullptr)
            mainDrive->doSetConditionsForFreeHandSewingMode();
    }
    // The null check lets a part be tested without a drive; the entry in the call list is the same
    // with and without one.
    void doSetConditionsForServiceBalanceAdjustmentMode() override
    {
        record("doSetConditionsForServiceBalanceAdjustmentMode");
        if (mainDrive != nullptr)
            mainDrive->doSetConditionsForServiceBalanceAdjustmentMode();
    }
    void doSetConditionsForSewingMode() override
    {
        record("doSetConditionsForSewingMode");
        if (mainDrive != nullptr)
            mainDrive->doSetConditionsForSewingMode();
    }
    void doDeinitialize() override { record("doDeinitialize"); }
    void doDeselectCombination() override { record("doDeselectCombination"); }
    bool resetFunctionChains() override
    {
        record("resetFunctionChains");
        return answer("resetFunctionChains", true);
    }
    void doDisableParameterQueue() override { record("doDisableParameterQueue"); }
    void flushParameterQueue() override { record("flushParameterQueue"); }
    bool releaseInsertSecuringStitchesInSingleMode() override
    {
        record("releaseInsertSecuringStitchesInSingleMode");
        return answer("releaseInsertSecuringStitchesInSingleMode", true);
    }
    // Forwarded together with its counterpart doEnableStart, so a supplied drive sees both sides
    // of the pair.
    void doDisableStart() override
    {
        record("doDisableStart");
        if (mainDrive != nullptr)
            mainDrive->doDisableStart();
    }
    // Recorded without being forwarded, although a drive may be set. The same holds for
    // doEnableAxisMoves.
    void doDisableAxisMoves() override { record("doDisableAxisMoves"); }
    void doEnableAxisMoves() override { record("doEnableAxisMoves"); }
    void doEnterSilentMode() override { record("doEnterSilentMode"); }
    // Independent of doEnterSilentMode and doExitSilentMode; a part that waits for readiness sees
    // false until the test sets the answer.
    bool isReadyForSilentMode() override { return answer("isReadyForSilentMode", false); }
    void doExitSilentMode() override { record("doExitSilentMode"); }
    // Only records and answers: no collaborator is created, so the pointers above must be set by
    // the test and not expected from this call. doReadConfiguration likewise leaves configuration
    // as it is.
    bool doInitialize() override
    {
        record("doInitialize");
        return answer("doInitialize", true);
    }
    bool doPrepareVSRFreeHandSewingMode() override
    {
        record("doPrepareVSRFreeHandSewingMode");
        return answer("doPrepareVSRFreeHandSewingMode", true);
    }
    bool doPrepareVSRSewingMode() override
    {
        record("doPrepareVSRSewingMode");
        return answer("doPrepareVSRSewingMode", true);
    }
    bool doPrepareModeChange() override
    {
        record("doPrepareModeChange");
        return answer("doPrepareModeChange", true);
    }
    bool doPrepareSewingMode() override
    {
        record("doPrepareSewingMode");
        return answer("doPrepareSewingMode", true);
    }
    // Passed on to the drive, while the matching doRevokeConditionsForThreadlessSitchingMode is
    // just recorded. The general doRevokeConditions does reach the drive.
    void doSetConditionsForThreadlessStitchingMode() override
    {
        record("doSetConditionsForThreadlessStitchingMode");
        if (mainDrive != nullptr)
            mainDrive->doSetConditionsForThreadlessStitchingMode();
    }
    void noOperationSecond() override { record("noOperationSecond"); }
    bool doReadConfiguration() override
    {
        record("doReadConfiguration");
        return answer("doReadConfiguration", true);
    }
    void doRegisterCB() override { record("doRegisterCB"); }
    // The three register requests and doUnregisterMainDrive all reach the drive, so a test with a
    // real drive can follow a complete registration and its end through this object.
    void doRegisterMainDriveForVSR() override
    {
        record("doRegisterMainDriveForVSR");
        if (mainDrive != nullptr)
            mainDrive->doRegisterMainDriveForVSR();
    }
    void doRegisterMainDriveForVSRFreeHandSewing() override
    {
        record("doRegisterMainDriveForVSRFreeHandSewing");
        if (mainDrive != nullptr)
            mainDrive->doRegisterMainDriveForVSRFreeHandSewing();
    }
    void doRegisterMainDriveForRegularSewing() override
    {
        record("doRegisterMainDriveForRegularSewing");
        if (mainDrive != nullptr)
            mainDrive->doRegisterMainDriveForRegularSewing();
    }
    bool doReleaseNeedleToggle() override
    {
        record("doReleaseNeedleToggle");
        return answer("doReleaseNeedleToggle", true);
    }
    void doRevokeSpeedRestriction() override { record("doRevokeSpeedRestriction"); }
    void doRevokeConditionsForThreadlessSitchingMode() override
    {
        record("doRevokeConditionsForThreadlessSitchingMode");
    }
    // Has no effect on getMySpeedLimit, which reports 0 whatever was set here or through
    // setMySpeedLimit.
    void doSetSpeedRestriction(std::int32_t restriction) override { record("doSetSpeedRestriction", restriction); }
    void doUnregisterCB() override { record("doUnregisterCB"); }
    void doUnregisterMainDrive() override
    {
        record("doUnregisterMainDrive");
        if (mainDrive != nullptr)
            mainDrive->doUnregisterMainDrive();
    }
    // Both arguments are recorded, which lets a test tell an immediate update from a deferred one
    // with the same count.
    void doUpdateCurrentStitch(std::int32_t count, bool immediately) override
    {
        record("doUpdateCurrentStitch", count, immediately);
    }
    void doUpdatePresserFootPressure(float pressure) override { record("doUpdatePresserFootPressure", pressure); }
    void doUpdateThreadTension() override { record("doUpdateThreadTension"); }
    void doUpdateUpperFeedY() override { record("doUpdateUpperFeedY"); }
    bool observeFunctionChainSecuring() override
    {
        record("observeFunctionChainSecuring");
        return answer("observeFunctionChainSecuring", true);
    }
    void doEnableParameterQueue() override { record("doEnableParameterQueue"); }
    void restartParameterQueueTimer() override { record("restartParameterQueueTimer"); }
    bool observeInsertSecuringStitchesInSingleMode() override
    {
        record("observeInsertSecuringStitchesInSingleMode");
        return answer("observeInsertSecuringStitchesInSingleMode", true);
    }
    void doEnableStart() override
    {
        record("doEnableStart");
        if (mainDrive != nullptr)
            mainDrive->doEnableStart();
    }
    void doEnterCombinationMode() override { record("doEnterCombinationMode"); }
    void doExitCombinationMode() override { record("doExitCombinationMode"); }
    void doForceNotification() override { record("doForceNotification"); }
    void doForceProcessTrigger() override { record("doForceProcessTrigger"); }
    // Returns an empty pointer, so the caller is taken down its path without a snapshot. The flag
    // is visible in the record.
    SWCI::RcSewCombinationStitchesPtr getStitchSnapShot(bool openRange) override
    {
        record("getStitchSnapShot", openRange);
        return {};
    }
    // The string is not written, although the answer is true by default: a caller that passes an
    // empty string gets success with an empty title. getPatternTitle and getSegmentTitle behave
    // alike.
    bool getCombinationTitle(std::string&) override
    {
        record("getCombinationTitle");
        return answer("getCombinationTitle", true);
    }
    bool getPatternTitle(std::string&) override
    {
        record("getPatternTitle");
        return answer("getPatternTitle", true);
    }
    bool getSegmentTitle(std::string&) override
    {
        record("getSegmentTitle");
        return answer("getSegmentTitle", true);
    }
    // Records the value the caller passed in and leaves it unchanged. With size preset to 10, the
    // record shows 10 and the caller goes on with 10, by default together with a true answer.
    bool getDragAndDropRegularSize(std::int32_t& size) override
    {
        record("getDragAndDropRegularSize", size);
        return answer("getDragAndDropRegularSize", true);
    }
    // As with the size above, the preset delay is recorded and stays in force, so the record
    // reveals the caller's own default.
    bool getElongationProcessDelayTime(std::int32_t& milliseconds) override
    {
        record("getElongationProcessDelayTime", milliseconds);
        return answer("getElongationProcessDelayTime", true);
    }
    // This getter and those for the starter, the configuration, the main drive and the processor
    // are not recorded. Parts fetch these objects as a means to other calls, and entries for them
    // would clutter the expected lists.
    ISwcStitchManager* getItsCStitchManager() override { return stitchManager; }
    ISwcCombinationStarter* getItsCSwcCombinationStarter() override { return starter; }
    CSwcConfiguration* getItsCSwcConfiguration() override { return configuration; }
    // Returns null while recording the request, as does getItsFunctionChainSecuring. There is no
    // field for a chain, so a test cannot supply one through this class.
    CSwcFunctionChain* getItsFunctionChainFootControllerBackKick() override
    {
        record("getItsFunctionChainFootControllerBackKick");
        return {};
    }
    CSwcFunctionChain* getItsFunctionChainSecuring() override
    {
        record("getItsFunctionChainSecuring");
        return {};
    }
    // Recorded, unlike the getters for the other supplied collaborators, so an expected list must
    // include an entry for each fetch of the sensor.
    ISwcLMSSensorCB* getItsCSwcLMSSensorCB() override
    {
        record("getItsCSwcLMSSensorCB");
        return lmsSensor;
    }
    CSwcMainDrive* getItsCSwcMainDrive() override { return mainDrive; }
    ISwcStitchSnapShot* getItsCSwcStitchSnapShot() override
    {
        record("getItsCSwcStitchSnapShot");
        return {};
    }
    USPI::IUniversalSewingProcessor* getItsIUniversalSewingProcessor() override { return processor; }
    // Returns 0 whatever setMySpeedLimit received. A part that sets a limit and reads it back will
    // not see its own value.
    float getMySpeedLimit() override
    {
        record("getMySpeedLimit");
        return 0;
    }
    // Answered from the table with true as the default. setMyRestartAtCurrentPosition does not
    // change it; a test that needs false sets the answer.
    bool getMyRestartAtCurrentPosition() override
    {
        record("getMyRestartAtCurrentPosition");
        return answer("getMyRestartAtCurrentPosition", true);
    }
    // Zero for both X and Y, so a range check in the code under test gets no widening from these
    // values.
    float getRestrictedRangeXTolerance() override
    {
        record("getRestrictedRangeXTolerance");
        return 0;
    }
    float getRestrictedRangeYTolerance() override
    {
        record("getRestrictedRangeYTolerance");
        return 0;
    }
    // The command is left out of the record, so a call with an empty command looks the same as one
    // with a filled command.
    void handleFadeAndBreak(USPI::RcUspDualLayeredCommandPtr, bool skip) override
    {
        record("handleFadeAndBreak", skip);
    }
    bool hasFabricFeedX() override { return answer("hasFabricFeedX", false); }
    bool hasNeedleBarClutch() override { return answer("hasNeedleBarClutch", false); }
    // The argument does not influence the answer: hasSidewayMotion(true) and
    // hasSidewayMotion(false) give the same result. hasTripleStitch and isCombinationRotated
    // ignore theirs as well.
    bool hasSidewayMotion(bool) override { return answer("hasSidewayMotion", false); }
    bool hasTripleStitch(bool) override { return answer("hasTripleStitch", false); }
    bool initCombination(std::int32_t value) override
    {
        record("initCombination", value);
        return answer("initCombination", true);
    }
    void initTieUpStitches() override { record("initTieUpStitches"); }
    // Fixed at 0 and answered without asking processor, even if that pointer is set. The field
    // supplierKind of the recording processor has no influence here.
    std::int32_t queryCommandSupplier() override
    {
        record("queryCommandSupplier");
        return 0;
    }
    bool isDistributorMarkSet() override { return answer("isDistributorMarkSet", false); }
    bool isObserverRegistered() override { return answer("isObserverRegistered", false); }
    bool isCombinationMode() override { return answer("isCombinationMode", false); }
    bool isCombinationRotated(double) override { return answer("isCombinationRotated", false); }
    // Does not follow registerImmediatelyBeforeStart or unregisterImmediatelyBeforeStart; a part
    // that registers and then checks needs the answer set by the test in between.
    bool isImmediatelyBeforeStartRegistered() override { return answer("isImmediatelyBeforeStartRegistered", false); }
    bool isInSewingMode() override { return answer("isInSewingMode", false); }
    bool isLMSActive() override { return answer("isLMSActive", false); }
    // A supplied drive decides alone, and the table entry counts just when there is none. Setting
    // the answer to true therefore has no effect in a test that also sets mainDrive.
    bool isMainDriveRunning() override
    {
        return mainDrive != nullptr ? mainDrive->isMainDriveRunning() : answer("isMainDriveRunning", false);
    }
    bool isMsgBusAllowed() override { return answer("isMsgBusAllowed", false); }
    // Answered from this object's own table; an answer set for the same name on the processor is
    // not consulted.
    bool queryProcessorState() override { return answer("queryProcessorState", false); }
    bool isInTriggerWindow() override { return answer("isInTriggerWindow", false); }
    bool isLengthControlMode() override { return answer("isLengthControlMode", false); }
    bool isStitchSnapShotEnabled() override { return answer("isStitchSnapShotEnabled", false); }
    bool isStepStitch() override { return answer("isStepStitch", false); }
    bool isTaperingActive() override { return answer("isTaperingActive", false); }
    bool isTieUpRequested() override { return answer("isTieUpRequested", false); }
    bool isUpperFeedActivated() override { return answer("isUpperFeedActivated", false); }
    bool doFinishTieUp() override
    {
        record("doFinishTieUp");
        return answer("doFinishTieUp", true);
    }
    void notifyConditionItemStateChanged(bool state) override { record("notifyConditionItemStateChanged", state); }
    void notifyStitchPatternParameter(PARI::CParameterPtr) override { record("notifyStitchPatternParameter"); }
    void notifyElementPointer(bool continuing) override { record("notifyElementPointer", continuing); }
    void notifyEnterAbsoluteCoords() override { record("notifyEnterAbsoluteCoords"); }
    void updateClutchInvolvement() override { record("updateClutchInvolvement"); }
    void notifyStitchManagerEdit() override { record("notifyStitchManagerEdit"); }
    void requestLMSReset() override { record("requestLMSReset"); }
    void refreshClutchInvolvement() override { record("refreshClutchInvolvement"); }
    void notifyImmediatelyBeforeStart(std::int32_t value) override { record("notifyImmediatelyBeforeStart", value); }
    void notifyImmediatelyBeforeStartFailed(std::int32_t value) override
    {
        record("notifyImmediatelyBeforeStartFailed", value);
    }
    bool notifyMachineStarted() override
    {
        record("notifyMachineStarted");
        return answer("notifyMachineStarted", true);
    }
    bool notifyMachineStopped() override
    {
        record("notifyMachineStopped");
        return answer("notifyMachineStopped", true);
    }
    // Records the request without asking processor for its extents.
    void notifyMaxDifferenceCoords(bool force) override { record("notifyMaxDifferenceCoords", force); }
    void notifyMoveCoordinate(double value) override { record("notifyMoveCoordinate", value); }
    bool setClutchInvolvementEnabled(bool enabled) override
    {
        record("setClutchInvolvementEnabled", enabled);
        return answer("setClutchInvolvementEnabled", true);
    }
    void setClutchRequest(bool request) override { record("setClutchRequest", request); }
    // The pattern is passed by reference but not adjusted here, so the caller continues with the
    // index it passed, which is also the one recorded.
    bool notifyPatternSelected(std::int32_t& pattern) override
    {
        record("notifyPatternSelected", pattern);
        return answer("notifyPatternSelected", true);
    }
    // Recorded and false unless set, so a test can see which arguments were tried. The answer
    // hangs on the method name alone: once set to true, it accepts whatever argument comes.
    bool isArgumentAccepted(const std::string& argument) override
    {
        record("isArgumentAccepted", argument);
        return answer("isArgumentAccepted", false);
    }
    void notifySewingFinished() override { record("notifySewingFinished"); }
    bool notifyProcessorPosition(std::int32_t index) override
    {
        record("notifyProcessorPosition", index);
        return answer("notifyProcessorPosition", true);
    }
    // The parameter is not recorded, so a test sees how often and when the strategies were applied
    // but not for which parameter.
    bool applyThreadTensionStrategies(PARI::CParameterPtr) override
    {
        record("applyThreadTensionStrategies");
        return answer("applyThreadTensionStrategies", true);
    }
    bool updateSidewayMotion(bool flag) override
    {
        record("updateSidewayMotion", flag);
        return answer("updateSidewayMotion", true);
    }
    bool notifyThreadTension() override
    {
        record("notifyThreadTension");
        return answer("notifyThreadTension", true);
    }
    void passToCommandSupplier(std::int32_t argument) override { record("passToCommandSupplier", argument); }
    void setBaseAxisFlag(bool flag) override { record("setBaseAxisFlag", flag); }
    void notifyNeedleBarRange(double position) override { record("notifyNeedleBarRange", position); }
    bool notifyPositionInRange(bool inside) override
    {
        record("notifyPositionInRange", inside);
        return answer("notifyPositionInRange", true);
    }
    // The three numbers are recorded in call order; the parameter before them is left out.
    bool insertSecuringStitches(
        PARI::CParameterPtr, std::int32_t first, std::int32_t second, std::int32_t third) override
    {
        record("insertSecuringStitches", first, second, third);
        return answer("insertSecuringStitches", true);
    }
    void insertTieUpCommand() override { record("insertTieUpCommand"); }
    bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() override
    {
        record("overrideSecuringStitchDataForFunctionChainFootControllerBackKick");
        return answer("overrideSecuringStitchDataForFunctionChainFootControllerBackKick", true);
    }
    // Recorded with the securing set's members as "id=value".
    bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(PARI::IParameterSet& securing) override
    {
        // Here the contents matter to tests and not just the call, so the set is written out as
        // one text argument. An empty set gives an empty text.
        std::string members;
        // The separator is added before each member but the first: with 12 holding 3 and 15
        // holding true, members grows from "" to "12=3" and then to "12=3 15=true". The order is
        // that of getMembers, and a member without a value appears as "NULL".
        for (const auto& [id, member] : securing.getMembers())
            members += (members.empty() ? "" : " ") + std::to_string(id) + "=" + shortText(member);
        record("overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd", members);
        return answer("overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd", true);
    }
    void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override
    {
        record("overrideSecuringStitchesForImmediatelyBeforeThreadCutter");
    }
    bool prepareCombinationForSewing() override
    {
        record("prepareCombinationForSewing");
        return answer("prepareCombinationForSewing", true);
    }
    void prepareForNewCombination() override { record("prepareForNewCombination"); }
    bool processorStep() override
    {
        record("processorStep");
        return answer("processorStep", true);
    }
    // The flag tells switching on from switching off under one name. For the tie-up stitches there
    // is also releaseTieUpStitches, which is recorded under its own name.
    void observeVSRInsertSecuringStitches(bool on) override { record("observeVSRInsertSecuringStitches", on); }
    void registerImmediatelyBeforeStart() override { record("registerImmediatelyBeforeStart"); }
    void observeTieUpStitches(bool on) override { record("observeTieUpStitches", on); }
    void releaseTieUpStitches() override { record("releaseTieUpStitches"); }
    void resetNeedleBarClutch() override { record("resetNeedleBarClutch"); }
    bool sendStitchSnapShot() override
    {
        record("sendStitchSnapShot");
        return answer("sendStitchSnapShot", true);
    }
    // The argument is recorded although it is called unused, so expected texts must include its
    // value.
    void releaseConfiguredTieUpStitches(std::int32_t unused) override
    {
        record("releaseConfiguredTieUpStitches", unused);
    }
    // Recorded without a reference to the set, so a test can check that observing and stopping are
    // paired by count and order, but not that the same set was used.
    bool stopObservingParameters(PARI::IParameterSet&) override
    {
        record("stopObservingParameters");
        return answer("stopObservingParameters", true);
    }
    void resetStitchSnapShot() override { record("resetStitchSnapShot"); }
    void restartStitchSnapShot(std::int32_t pattern) override { record("restartStitchSnapShot", pattern); }
    void updateStitchSnapShot(std::int32_t first, std::int32_t second) override
    {
        record("updateStitchSnapShot", first, second);
    }
    void completeStitchSnapShot() override { record("completeStitchSnapShot"); }
    void resetMySpeedLimit() override { record("resetMySpeedLimit"); }
    void applyNeedleBarClutch() override { record("applyNeedleBarClutch"); }
    // Forwarded to the drive like the doSetConditions calls, so a supplied drive is told to drop
    // what they set up.
    void doRevokeConditions() override
    {
        record("doRevokeConditions");
        if (mainDrive != nullptr)
            mainDrive->doRevokeConditions();
    }
    bool noOperationThree(std::int32_t first, std::int32_t second, std::int32_t third) override
    {
        record("noOperationThree", first, second, third);
        return answer("noOperationThree", true);
    }
    void restartCombination(std::int32_t value) override { record("restartCombination", value); }
    // Fixed at 0 and not taken from stitchManager, even when that pointer is set.
    std::int32_t getStitchManagerState() override
    {
        record("getStitchManagerState");
        return 0;
    }
    // Id and value are recorded here, whereas sendChangeParameterRef records its name alone. A
    // test that must check which parameter was sent can do so just with this form.
    void sendChangeParameter(PARI::PARAM_ID id, double value) override { record("sendChangeParameter", id, value); }
    void sendChangeParameterRef(PARI::CParameterPtr) override { record("sendChangeParameterRef"); }
    void sendParameterChanged(PARI::PARAM_ID id) override { record("sendParameterChanged", id); }
    void sendParameterChangedRef(PARI::CParameterPtr) override { record("sendParameterChangedRef"); }
    // The default answer is true although nothing is sent; both the pattern and the stretch factor
    // can be checked in the record.
    bool sendStitchSnapShotData(std::int32_t pattern, double stretchFactor) override
    {
        record("sendStitchSnapShotData", pattern, stretchFactor);
        return answer("sendStitchSnapShotData", true);
    }
    void setVSRInsertSecuringStitchesIsActive(bool active) override
    {
        record("setVSRInsertSecuringStitchesIsActive", active);
    }
    void noOperationOne(std::int32_t value) override { record("noOperationOne", value); }
    // The referenced flag is neither changed nor recorded, so the caller keeps the value it
    // passed.
    void setHeadFrameButtonMode(std::int32_t mode, bool&) override { record("setHeadFrameButtonMode", mode); }
    // Does not change what isDistributorMarkSet answers, so a test that needs the mark to be seen
    // sets that answer itself.
    void setDistributorMark(bool flag) override { record("setDistributorMark", flag); }
    void resetCombinationStarter() override { record("resetCombinationStarter"); }
    bool setMaxDifferenceCoordsRecalculation(bool flag) override
    {
        record("setMaxDifferenceCoordsRecalculation", flag);
        return answer("setMaxDifferenceCoordsRecalculation", true);
    }
    void setMsgBusAllowed(bool on) override { record("setMsgBusAllowed", on); }
    void setMySpeedLimit(float value) override { record("setMySpeedLimit", value); }
    void setMyWaitForLMS(bool wait) override { record("setMyWaitForLMS", wait); }
    void setNeedleBarClutchState(bool state) override { record("setNeedleBarClutchState", state); }
    void setMyRestartAtCurrentPosition(bool flag) override { record("setMyRestartAtCurrentPosition", flag); }
    // Records the force flag without the range, because the limits are inside the parameter.
    // setRestrictedRangeXValues records both limits before the flag, so ranges can be checked
    // there.
    void setRestrictedRangeX(PARI::CParameterPtr, bool force) override { record("setRestrictedRangeX", force); }
    void setRestrictedRangeXValues(double from, double to, bool force) override
    {
        record("setRestrictedRangeXValues", from, to, force);
    }
    void setStitchSnapShotEnabled(bool enabled) override { record("setStitchSnapShotEnabled", enabled); }
    // Answers true by default whatever the parameter holds, so the path for a refused selection
    // has to be requested by the test. selectStitchPatternShifter works the same way.
    bool selectStitchTypeShifter(PARI::CParameterPtr) override
    {
        record("selectStitchTypeShifter");
        return answer("selectStitchTypeShifter", true);
    }
    bool selectStitchPatternShifter(PARI::CParameterPtr) override
    {
        record("selectStitchPatternShifter");
        return answer("selectStitchPatternShifter", true);
    }
    void setTestPin1(std::int32_t value) override { record("setTestPin1", value); }
    void setTestPin2(std::int32_t value) override { record("setTestPin2", value); }
    void requestTieUp() override { record("requestTieUp"); }
    // The answer reports the outcome of the call and not the state: switching off, with on set to
    // false, answers true by default too.
    bool setStateOfVirtualFunction(PARI::PARAM_ID id, bool on) override
    {
        record("setStateOfVirtualFunction", id, on);
        return answer("setStateOfVirtualFunction", true);
    }
    void startFading() override { record("startFading"); }
    // The answer does not depend on the range set before; the flag is recorded so that a full
    // update can be told from a partial one.
    bool updateRestrictedRangeX(bool full) override
    {
        record("updateRestrictedRangeX", full);
        return answer("updateRestrictedRangeX", true);
    }
    void unregisterImmediatelyBeforeStart() override { record("unregisterImmediatelyBeforeStart"); }
    bool prepareCurrentStitchUpdate() override
    {
        record("prepareCurrentStitchUpdate");
        return answer("prepareCurrentStitchUpdate", true);
    }
    void setCommandSupplierFlag(std::int32_t value) override { record("setCommandSupplierFlag", value); }
    void valueFromLMSReceived() override { record("valueFromLMSReceived"); }

    // The axes in use by role; a role without an entry has no axis.
    bool getAxisRange(ESwcAxisRole role, CSwcAxisRange& range) const override
    {
        const auto found = axisRanges.find(role);
        if (found == axisRanges.end())
            return false;
        // The caller gets a copy, so changing it does not alter the entry that later calls read.
        range = found->second;
        return true;
    }
    // Filled by the test before the part under test asks for its axes. Empty at the start, which
    // makes getAxisRange answer false for each role; adding an entry is enough to give that role
    // an axis.
    std::map<ESwcAxisRole, CSwcAxisRange> axisRanges;
};

} // namespace SWC::test
