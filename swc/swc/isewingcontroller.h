/*
 * Declares the calls through which the rest of the sewing code drives and questions the
 * controller, without any state or logic of its own. Commands and notices go in as virtual calls
 * on one object; parts come back as raw pointers, and optional data through reference arguments
 * with a bool answer. Apart from the destructor every member is pure virtual, so a concrete
 * controller must define them all, and a member added here stops each implementer from being
 * instantiated until it follows. Parameters, commands and stitch snapshots travel as handles.
 */
#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"
#include "swc/swci/csewcombinationstitches.h"
#include "usp/uspi/iuspduallayeredcommand.h"

#include <cstdint>
#include <string>

namespace PARI {
class IParameterSet;
}

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

// A declaration is enough for types that appear only as pointers or references, which keeps their
// headers out of every user of this interface. Code that calls into such a part must include its
// header itself.
class CSwcConfiguration;
class CSwcFunctionChain;
class CSwcMainDrive;
class ISwcCombinationStarter;
class ISwcLMSSensorCB;
class ISwcStitchManager;
class ISwcStitchSnapShot;
struct CSwcAxisRange;
// The enum can be declared ahead only because its underlying type is fixed. The definition must
// name the same std::uint8_t, or the two declarations conflict.
enum class ESwcAxisRole : std::uint8_t;

// The sewing controller object as the modes, the stitch manager, the
// message-bus client, the processor's callbacks and every sewing operation
// see it. Every operation runs on the sewing controller's thread. An
// operation on a part that is missing does nothing and answers false.
class ISewingController {
public:
    // Lets a controller be deleted through a pointer to this interface with its own destructor
    // run.
    virtual ~ISewingController() = default;

    // value x 0.9 x 1000 sensor counts per published tool resolution.
    virtual void setLMSSensorValue(float value) = 0;
    // Queued for the next period; the newest value of a number wins.
    virtual void addChangedParameter(PARI::CParameterPtr parameter) = 0;
    // Takes the set by reference, so there is no null case to handle; a caller holding a pointer
    // has to test it before the call.
    virtual bool observeParameters(PARI::IParameterSet& set) = 0;
    virtual bool restartCommandSupply() = 0;
    virtual void doCancelFading() = 0;
    // A pure virtual member like the rest, so even an implementer with nothing to do here needs a
    // body for it.
    virtual void noOperation() = 0;
    virtual bool doForcedFeedStep(bool reset) = 0;
    virtual void doConfirmReadyForStart(std::int32_t value) = 0;
    virtual void doSetConditionsForVSRMode() = 0;
    virtual void doSetConditionsForFreeHandSewingMode() = 0;
    virtual void doSetConditionsForServiceBalanceAdjustmentMode() = 0;
    virtual void doSetConditionsForSewingMode() = 0;
    virtual void doDeinitialize() = 0;
    virtual void doDeselectCombination() = 0;
    virtual bool resetFunctionChains() = 0;
    virtual void doDisableParameterQueue() = 0;
    virtual void flushParameterQueue() = 0;
    virtual bool releaseInsertSecuringStitchesInSingleMode() = 0;
    virtual void doDisableStart() = 0;
    virtual void doDisableAxisMoves() = 0;
    virtual void doEnableAxisMoves() = 0;
    virtual void doEnterSilentMode() = 0;
    // The queries are not const, so they cannot be called through a const ISewingController;
    // getAxisRange() at the end is the one exception.
    virtual bool isReadyForSilentMode() = 0;
    virtual void doExitSilentMode() = 0;
    virtual bool doInitialize() = 0;
    virtual bool doPrepareVSRFreeHandSewingMode() = 0;
    virtual bool doPrepareVSRSewingMode() = 0;
    virtual bool doPrepareModeChange() = 0;
    virtual bool doPrepareSewingMode() = 0;
    virtual void doSetConditionsForThreadlessStitchingMode() = 0;
    virtual void noOperationSecond() = 0;
    virtual bool doReadConfiguration() = 0;
    virtual void doRegisterCB() = 0;
    virtual void doRegisterMainDriveForVSR() = 0;
    virtual void doRegisterMainDriveForVSRFreeHandSewing() = 0;
    virtual void doRegisterMainDriveForRegularSewing() = 0;
    virtual bool doReleaseNeedleToggle() = 0;
    virtual void doRevokeSpeedRestriction() = 0;
    virtual void doRevokeConditionsForThreadlessSitchingMode() = 0;
    // Takes whole numbers, whereas setMySpeedLimit() takes a float: 649.5 passed here arrives as
    // 649.
    virtual void doSetSpeedRestriction(std::int32_t restriction) = 0;
    virtual void doUnregisterCB() = 0;
    virtual void doUnregisterMainDrive() = 0;
    // Both arguments convert silently, so a swapped call still compiles: (true, 5) would arrive as
    // a count of 1 with immediately set.
    virtual void doUpdateCurrentStitch(std::int32_t count, bool immediately) = 0;
    virtual void doUpdatePresserFootPressure(float pressure) = 0;
    virtual void doUpdateThreadTension() = 0;
    virtual void doUpdateUpperFeedY() = 0;
    virtual bool observeFunctionChainSecuring() = 0;
    virtual void doEnableParameterQueue() = 0;
    virtual void restartParameterQueueTimer() = 0;
    virtual bool observeInsertSecuringStitchesInSingleMode() = 0;
    virtual void doEnableStart() = 0;
    virtual void doEnterCombinationMode() = 0;
    virtual void doExitCombinationMode() = 0;
    virtual void doForceNotification() = 0;
    virtual void doForceProcessTrigger() = 0;
    // Returned by value as a handle, unlike the parts further down, so the caller holds its own
    // handle to the stitches.
    virtual SWCI::RcSewCombinationStitchesPtr getStitchSnapShot(bool openRange) = 0;
    // The title comes back through the reference. Test the answer before using it, since a missing
    // part answers false and nothing here lays down what the string then holds.
    virtual bool getCombinationTitle(std::string& title) = 0;
    virtual bool getPatternTitle(std::string& title) = 0;
    virtual bool getSegmentTitle(std::string& title) = 0;
    virtual bool getDragAndDropRegularSize(std::int32_t& size) = 0;
    // Whole milliseconds, so a quarter of a second is 250. As with the titles, the number counts
    // only when the answer is true.
    virtual bool getElongationProcessDelayTime(std::int32_t& milliseconds) = 0;
    // This and the following part getters return raw pointers, which hand over no ownership: the
    // caller must not delete the part.
    virtual ISwcStitchManager* getItsCStitchManager() = 0;
    virtual ISwcCombinationStarter* getItsCSwcCombinationStarter() = 0;
    virtual CSwcConfiguration* getItsCSwcConfiguration() = 0;
    virtual CSwcFunctionChain* getItsFunctionChainFootControllerBackKick() = 0;
    virtual CSwcFunctionChain* getItsFunctionChainSecuring() = 0;
    virtual ISwcLMSSensorCB* getItsCSwcLMSSensorCB() = 0;
    virtual CSwcMainDrive* getItsCSwcMainDrive() = 0;
    virtual ISwcStitchSnapShot* getItsCSwcStitchSnapShot() = 0;
    virtual USPI::IUniversalSewingProcessor* getItsIUniversalSewingProcessor() = 0;
    // -1.0 for none.
    virtual float getMySpeedLimit() = 0;
    virtual bool getMyRestartAtCurrentPosition() = 0;
    // The tolerances are float while setRestrictedRangeXValues() takes double. A float 0.1 widened
    // to double is not equal to the double 0.1, so compare with a margin and not with ==.
    virtual float getRestrictedRangeXTolerance() = 0;
    virtual float getRestrictedRangeYTolerance() = 0;
    virtual void handleFadeAndBreak(USPI::RcUspDualLayeredCommandPtr command, bool skip) = 0;
    virtual bool hasFabricFeedX() = 0;
    virtual bool hasNeedleBarClutch() = 0;
    // The flag has no default value, here and in hasTripleStitch(), so each caller has to decide
    // between the two questions.
    virtual bool hasSidewayMotion(bool single) = 0;
    virtual bool hasTripleStitch(bool single) = 0;
    virtual bool initCombination(std::int32_t value) = 0;
    virtual void initTieUpStitches() = 0;
    virtual std::int32_t queryCommandSupplier() = 0;
    virtual bool isDistributorMarkSet() = 0;
    virtual bool isObserverRegistered() = 0;
    virtual bool isCombinationMode() = 0;
    // Degrees.
    virtual bool isCombinationRotated(double tolerance) = 0;
    virtual bool isImmediatelyBeforeStartRegistered() = 0;
    virtual bool isInSewingMode() = 0;
    virtual bool isLMSActive() = 0;
    // Since a missing part answers false, false does not prove that a main drive exists and stands
    // still. The same holds for the other yes-or-no queries that depend on a part.
    virtual bool isMainDriveRunning() = 0;
    virtual bool isMsgBusAllowed() = 0;
    virtual bool queryProcessorState() = 0;
    virtual bool isInTriggerWindow() = 0;
    virtual bool isLengthControlMode() = 0;
    virtual bool isStitchSnapShotEnabled() = 0;
    virtual bool isStepStitch() = 0;
    virtual bool isTaperingActive() = 0;
    virtual bool isTieUpRequested() = 0;
    virtual bool isUpperFeedActivated() = 0;
    virtual bool doFinishTieUp() = 0;
    virtual void notifyConditionItemStateChanged(bool state) = 0;
    virtual void notifyStitchPatternParameter(PARI::CParameterPtr parameter) = 0;
    virtual void notifyElementPointer(bool continuing) = 0;
    virtual void notifyEnterAbsoluteCoords() = 0;
    virtual void updateClutchInvolvement() = 0;
    virtual void notifyStitchManagerEdit() = 0;
    virtual void requestLMSReset() = 0;
    virtual void refreshClutchInvolvement() = 0;
    virtual void notifyImmediatelyBeforeStart(std::int32_t value) = 0;
    virtual void notifyImmediatelyBeforeStartFailed(std::int32_t value) = 0;
    virtual bool notifyMachineStarted() = 0;
    virtual bool notifyMachineStopped() = 0;
    virtual void notifyMaxDifferenceCoords(bool force) = 0;
    virtual void notifyMoveCoordinate(double value) = 0;
    virtual bool setClutchInvolvementEnabled(bool enabled) = 0;
    virtual void setClutchRequest(bool request) = 0;
    // The pattern is a non-const reference, so the call can change the caller's variable, and a
    // literal or a temporary cannot be passed.
    virtual bool notifyPatternSelected(std::int32_t& pattern) = 0;
    virtual bool isArgumentAccepted(const std::string& argument) = 0;
    virtual void notifySewingFinished() = 0;
    virtual bool notifyProcessorPosition(std::int32_t index) = 0;
    // Copying the handle does not copy the parameter behind it. A caller whose own Default must
    // stay as it is passes a clone, as applyCurrentScale() of the table shifters does.
    virtual bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) = 0;
    virtual bool updateSidewayMotion(bool flag) = 0;
    virtual bool notifyThreadTension() = 0;
    virtual void passToCommandSupplier(std::int32_t argument) = 0;
    virtual void setBaseAxisFlag(bool flag) = 0;
    // mm.
    virtual void notifyNeedleBarRange(double position) = 0;
    virtual bool notifyPositionInRange(bool inside) = 0;
    // Three neighbouring arguments of the same type: the compiler cannot notice a wrong order, so
    // check each call against the names. updateStitchSnapShot() and noOperationThree() are alike
    // in this.
    virtual bool insertSecuringStitches(
        PARI::CParameterPtr request, std::int32_t first, std::int32_t second, std::int32_t third)
        = 0;
    virtual void insertTieUpCommand() = 0;
    virtual bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() = 0;
    // The securing chain's own securing settings, given by the chain.
    virtual bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(PARI::IParameterSet& securing)
        = 0;
    // Not supported: reported as an error.
    virtual void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() = 0;
    virtual bool prepareCombinationForSewing() = 0;
    virtual void prepareForNewCombination() = 0;
    virtual bool processorStep() = 0;
    virtual void observeVSRInsertSecuringStitches(bool on) = 0;
    virtual void registerImmediatelyBeforeStart() = 0;
    virtual void observeTieUpStitches(bool on) = 0;
    virtual void releaseTieUpStitches() = 0;
    virtual void resetNeedleBarClutch() = 0;
    virtual bool sendStitchSnapShot() = 0;
    virtual void releaseConfiguredTieUpStitches(std::int32_t unused) = 0;
    virtual bool stopObservingParameters(PARI::IParameterSet& set) = 0;
    virtual void resetStitchSnapShot() = 0;
    virtual void restartStitchSnapShot(std::int32_t pattern) = 0;
    virtual void updateStitchSnapShot(std::int32_t first, std::int32_t second) = 0;
    virtual void completeStitchSnapShot() = 0;
    virtual void resetMySpeedLimit() = 0;
    virtual void applyNeedleBarClutch() = 0;
    virtual void doRevokeConditions() = 0;
    virtual bool noOperationThree(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
    virtual void restartCombination(std::int32_t value) = 0;
    // A plain integer and not an enum, so the compiler does not check the values a caller compares
    // it with.
    virtual std::int32_t getStitchManagerState() = 0;
    virtual void sendChangeParameter(PARI::PARAM_ID id, double value) = 0;
    virtual void sendChangeParameterRef(PARI::CParameterPtr parameter) = 0;
    virtual void sendParameterChanged(PARI::PARAM_ID id) = 0;
    virtual void sendParameterChangedRef(PARI::CParameterPtr parameter) = 0;
    // Swapped arguments are converted without an error: (1.5, 2) would arrive as pattern 1 with a
    // stretch factor of 2.0.
    virtual bool sendStitchSnapShotData(std::int32_t pattern, double stretchFactor) = 0;
    virtual void setVSRInsertSecuringStitchesIsActive(bool active) = 0;
    virtual void noOperationOne(std::int32_t value) = 0;
    // The outcome comes back through the reference and not as a return value, so the caller needs
    // a bool variable, best set to false beforehand.
    virtual void setHeadFrameButtonMode(std::int32_t mode, bool& result) = 0;
    virtual void setDistributorMark(bool flag) = 0;
    virtual void resetCombinationStarter() = 0;
    virtual bool setMaxDifferenceCoordsRecalculation(bool flag) = 0;
    virtual void setMsgBusAllowed(bool on) = 0;
    // Code that combines this limit with another speed must first test getMySpeedLimit() for -1.0,
    // the mark for none: the smaller of -1.0 and 800 would be -1.0.
    virtual void setMySpeedLimit(float value) = 0;
    virtual void setMyWaitForLMS(bool wait) = 0;
    virtual void setNeedleBarClutchState(bool state) = 0;
    virtual void setMyRestartAtCurrentPosition(bool flag) = 0;
    virtual void setRestrictedRangeX(PARI::CParameterPtr needleBarRange, bool force) = 0;
    // A separate name and not an overload of setRestrictedRangeX(), so an implementer has to
    // define both forms. The limits go in as from and then to, and a swapped pair compiles just as
    // well.
    virtual void setRestrictedRangeXValues(double from, double to, bool force) = 0;
    virtual void setStitchSnapShotEnabled(bool enabled) = 0;
    virtual bool selectStitchTypeShifter(PARI::CParameterPtr parameter) = 0;
    virtual bool selectStitchPatternShifter(PARI::CParameterPtr parameter) = 0;
    virtual void setTestPin1(std::int32_t value) = 0;
    virtual void setTestPin2(std::int32_t value) = 0;
    virtual void requestTieUp() = 0;
    virtual bool setStateOfVirtualFunction(PARI::PARAM_ID id, bool on) = 0;
    virtual void startFading() = 0;
    virtual bool updateRestrictedRangeX(bool full) = 0;
    virtual void unregisterImmediatelyBeforeStart() = 0;
    virtual bool prepareCurrentStitchUpdate() = 0;
    virtual void setCommandSupplierFlag(std::int32_t value) = 0;
    // Carries no value itself; the reading has its own entry in setLMSSensorValue().
    virtual void valueFromLMSReceived() = 0;

    // What the operations ask of the axes in use.
    // The range of the axis in that role (the Y role is the stitch
    // regulator's axis while it sews); false when no axis plays it.
    virtual bool getAxisRange(ESwcAxisRole role, CSwcAxisRange& range) const = 0;
};

} // namespace SWC
