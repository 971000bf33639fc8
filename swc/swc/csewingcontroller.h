/*
 * Gathers the machine parts that sewing needs behind one interface and keeps the state they share.
 * Construction starts in create, which takes care of the processor; after that, owned parts live
 * in unique_ptrs and a list, with typed raw pointers beside them for direct access. Changed
 * parameters wait in a queue that a cyclic timer empties, so bursts of changes go out as one set
 * per period. Virtual-function switches tie key codes to operation adapters, and their flags
 * outlive a single controller. Each mode preparation ends by publishing the axis ranges.
 */
#pragma once

#include "asl/asli/cmsgaslrange.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msgi/cmsgtimer.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "swc/swc/cswccontrollerparts.h"
#include "swc/swc/isewingcontroller.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace PARI {
class CPublicParamSetPacker;
}

namespace SWCI {
class ISewingControllerMGR;
}

namespace USPI {
class IUniversalSewingProcessorMGR;
class IUniversalSewingProcessorParameterObserver;
}

namespace VFM {
class CKeyCodeHandler;
class IVirtualFunctionCB;
} // namespace VFM

namespace SWC {

// Declared but not defined here, which is enough for the pointers and unique_ptr members below.
// Code that creates or deletes one of these objects needs the full type, so the constructor and
// destructor of the controller cannot move into this header without more includes.
class CControlInputCB;
class COperationAdapter;
class CSewingControllerCB;
class CStateOutputCB;
class CSwcErrorHandler;
class ISwcFunctionChainController;

// What a command asks of the main drive: its stop kind (0 the stop
// position reached, 1 a break at the preselected position, 2 at the top, 3
// at the bottom, any other a cancel of fading), the function chain's break
// step, then fading by its start-fading flag. A skipped command asks only
// for fading when its flag is set.
void releaseFadeAndBreak(
    CSwcMainDrive& drive, ISwcFunctionChainController* chain, const USPI::IUspDualLayeredCommand& command, bool skip);

// The one object through which the sewing controller reaches everything
// sewing needs: the processor, the main drive, the sewing worker, the
// operation table, the function chains and the rest of its parts. Made and
// destroyed by the mode changer on the sewing controller's thread; all its
// operations run there.
class CSewingController : public ISewingController,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                          public ASLI::CMsgASLRange::CMsgASLRangeReceiver {
public:
    // Publishes the parameters queued by addChangedParameter once per
    // period, each with its newest value, lower numbers first.
    class CSwcMsgParameterChangedQueue : public MSGI::CMsgTimer::CMsgTimerReceiver,
                                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
    public:
        // The period is a 16-bit count of milliseconds, so 65535, about 65.5 seconds, is the
        // longest. A wider value is narrowed at the call without an error: 70000 arrives as 4464.
        explicit CSwcMsgParameterChangedQueue(std::uint16_t periodMs);
        // The timer stops before the queue is gone: no tick reaches a
        // queue half torn down.
        ~CSwcMsgParameterChangedQueue() override { stopTimer(); }

        // A second change of a waiting parameter takes the place of the first. Adding numbers 7, 3
        // and 7 again before a tick leaves two entries; the tick sends 3 first, then 7 with the
        // value added last. Intermediate values are lost, so the queue suits states and not events
        // that must be counted.
        void add(PARI::CParameterPtr parameter);
        // Stops the timer; what waits goes out after the next restart.
        void stop();
        // Stops the timer and starts it again, cyclic, with the period.
        void restart();
        // Only stores the number. A timer that is already running keeps its old period until
        // restart is called, so a change of period needs both calls, in this order.
        void setPeriod(std::uint16_t periodMs) { mPeriodMs = periodMs; }
        std::uint16_t getPeriod() const { return mPeriodMs; }
        // Counts distinct parameter numbers, not calls of add: three changes of one parameter
        // count as 1.
        std::size_t getPendingCount() const { return mPending.size(); }

        // The timer tick. While the timer runs, a change waits at most about one period: with 100
        // ms, one added 30 ms after a tick goes out some 70 ms later.
        void onMessage(const MSGI::CMsgTimer& message) override;

    private:
        bool mEnabled = true;
        // Keyed by parameter number, which gives both promises of the queue: one slot per
        // parameter keeps the newest value only, and the sorted keys give the sending order. An
        // unordered container would lose the second.
        std::map<PARI::PARAM_ID, PARI::CParameterPtr> mPending;
        // Has no default, so the constructor must set it before the timer is first started with
        // it.
        std::uint16_t mPeriodMs;
    };

    // Condition item 2: sends only a state that differs from the one last
    // sent by any instance.
    class CSwcConditionItemStateChangedSender
        : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
    public:
        static constexpr std::int32_t kConditionItemId = 2;

        // The comparison reaches across instances, so a sender made for a new controller does not
        // repeat what the previous one sent. If one instance has sent true, notify(true) on
        // another sends nothing, while notify(false) does send.
        void notify(bool state);
        // Belongs to this instance and starts as false, unlike the state that notify compares
        // with. A false here therefore does not prove that false was ever sent, and resetLastSent,
        // being static, leaves it as it is.
        bool getLastState() const { return mLastState; }
        // Back to nothing sent. The process never calls it; tests do.
        static void resetLastSent();

    private:
        bool mLastState = false;
    };

    // Null (with an Error line) without a processor manager: the
    // controller cannot work without its processor.
    static std::unique_ptr<CSewingController> create(const std::string& name, ISwcStitchManager* stitchManager,
        SWCI::ISewingControllerMGR* manager, std::unique_ptr<CSwcControllerParts> parts = {});

    // Takes a processor that has already been found. A constructor has no way to answer null,
    // which is why the check for the processor manager sits in create; code that constructs
    // directly has to bring a valid processor itself.
    CSewingController(const std::string& name, ISwcStitchManager* stitchManager, SWCI::ISewingControllerMGR* manager,
        USPI::IUniversalSewingProcessor* processor, std::unique_ptr<CSwcControllerParts> parts);
    // Must be defined where the types held by unique_ptr are complete; a defaulted destructor in
    // this header would not compile for those that are only declared above.
    ~CSewingController() override;
    // A copy would share raw pointers to parts that one list owns, and the shared processor facade
    // could be given back twice. Deleting the copy operations also leaves the class without move
    // operations, so a controller keeps its address for life and pointers to it held by callbacks
    // stay good.
    CSewingController(const CSewingController&) = delete;
    CSewingController& operator=(const CSewingController&) = delete;

    // Queues the securing flag off and hands the same parameter to the
    // worker's securing-stitch reset; the worker's answer.
    virtual bool insertSecuringStitchAtNeedle(PARI::CParameterPtr parameter);

    void setLMSSensorValue(float value) override;
    void addChangedParameter(PARI::CParameterPtr parameter) override;
    bool observeParameters(PARI::IParameterSet& set) override;
    bool restartCommandSupply() override;
    void doCancelFading() override;
    // Fills a slot of the interface with an empty body: it changes no state and gives no answer.
    void noOperation() override {}
    bool doForcedFeedStep(bool reset) override;
    void doConfirmReadyForStart(std::int32_t value) override;
    void doSetConditionsForVSRMode() override;
    void doSetConditionsForFreeHandSewingMode() override;
    void doSetConditionsForServiceBalanceAdjustmentMode() override;
    void doSetConditionsForSewingMode() override;
    void doDeinitialize() override;
    void doDeselectCombination() override;
    bool resetFunctionChains() override;
    void doDisableParameterQueue() override;
    void flushParameterQueue() override;
    bool releaseInsertSecuringStitchesInSingleMode() override;
    void doDisableStart() override;
    void doDisableAxisMoves() override;
    void doEnableAxisMoves() override;
    void doEnterSilentMode() override;
    // A constant answer: neither the main drive nor the processor is asked. It therefore tells
    // nothing about whether the machine stands still; isMainDriveRunning is the separate question
    // for that.
    bool isReadyForSilentMode() override { return true; }
    void doExitSilentMode() override;
    bool doInitialize() override;
    bool doPrepareVSRFreeHandSewingMode() override;
    bool doPrepareVSRSewingMode() override;
    bool doPrepareModeChange() override;
    bool doPrepareSewingMode() override;
    void doSetConditionsForThreadlessStitchingMode() override;
    void noOperationSecond() override {}
    bool doReadConfiguration() override;
    void doRegisterCB() override;
    void doRegisterMainDriveForVSR() override;
    void doRegisterMainDriveForVSRFreeHandSewing() override;
    void doRegisterMainDriveForRegularSewing() override;
    bool doReleaseNeedleToggle() override;
    void doRevokeSpeedRestriction() override;
    void doRevokeConditionsForThreadlessSitchingMode() override;
    void doSetSpeedRestriction(std::int32_t restriction) override;
    void doUnregisterCB() override;
    void doUnregisterMainDrive() override;
    void doUpdateCurrentStitch(std::int32_t count, bool immediately) override;
    void doUpdatePresserFootPressure(float pressure) override;
    void doUpdateThreadTension() override;
    void doUpdateUpperFeedY() override;
    bool observeFunctionChainSecuring() override;
    void doEnableParameterQueue() override;
    void restartParameterQueueTimer() override;
    bool observeInsertSecuringStitchesInSingleMode() override;
    void doEnableStart() override;
    void doEnterCombinationMode() override;
    void doExitCombinationMode() override;
    void doForceNotification() override;
    void doForceProcessTrigger() override;
    SWCI::RcSewCombinationStitchesPtr getStitchSnapShot(bool openRange) override;
    bool getCombinationTitle(std::string& title) override;
    bool getPatternTitle(std::string& title) override;
    bool getSegmentTitle(std::string& title) override;
    bool getDragAndDropRegularSize(std::int32_t& size) override;
    bool getElongationProcessDelayTime(std::int32_t& milliseconds) override;
    ISwcStitchManager* getItsCStitchManager() override { return mStitchManager; }
    // This getter and the similar ones return the stored pointer without a check. The pointers
    // start as null, so a call before the part has been assigned yields null.
    ISwcCombinationStarter* getItsCSwcCombinationStarter() override { return mCombinationStarter; }
    // Lends the configuration only. Ownership stays with the unique_ptr, so the caller must not
    // delete it or keep it beyond the life of the controller.
    CSwcConfiguration* getItsCSwcConfiguration() override { return mConfiguration.get(); }
    CSwcFunctionChain* getItsFunctionChainFootControllerBackKick() override;
    CSwcFunctionChain* getItsFunctionChainSecuring() override;
    ISwcLMSSensorCB* getItsCSwcLMSSensorCB() override { return mLMSSensorCB; }
    CSwcMainDrive* getItsCSwcMainDrive() override { return mMainDrive; }
    ISwcStitchSnapShot* getItsCSwcStitchSnapShot() override { return mStitchSnapShot; }
    USPI::IUniversalSewingProcessor* getItsIUniversalSewingProcessor() override { return mProcessor; }
    float getMySpeedLimit() override { return mSpeedLimit; }
    bool getMyRestartAtCurrentPosition() override { return mRestartAtCurrentPosition; }
    float getRestrictedRangeXTolerance() override;
    float getRestrictedRangeYTolerance() override;
    void handleFadeAndBreak(USPI::RcUspDualLayeredCommandPtr command, bool skip) override;
    bool hasFabricFeedX() override;
    bool hasNeedleBarClutch() override;
    bool hasSidewayMotion(bool single) override;
    bool hasTripleStitch(bool single) override;
    bool initCombination(std::int32_t value) override;
    void initTieUpStitches() override;
    std::int32_t queryCommandSupplier() override;
    // Reads back what setDistributorMark stored last, and false before the first call.
    bool isDistributorMarkSet() override { return mDistributorMark; }
    bool isObserverRegistered() override { return mObserversRegistered; }
    bool isCombinationMode() override { return mCombinationMode; }
    bool isCombinationRotated(double tolerance) override;
    bool isImmediatelyBeforeStartRegistered() override { return mImmediatelyBeforeStartRegistered; }
    bool isInSewingMode() override;
    bool isLMSActive() override;
    bool isMainDriveRunning() override;
    bool isMsgBusAllowed() override;
    bool queryProcessorState() override;
    bool isInTriggerWindow() override;
    bool isLengthControlMode() override;
    bool isStitchSnapShotEnabled() override { return mStitchSnapShotEnabled; }
    bool isStepStitch() override;
    bool isTaperingActive() override;
    bool isTieUpRequested() override;
    bool isUpperFeedActivated() override;
    bool doFinishTieUp() override;
    void notifyConditionItemStateChanged(bool state) override;
    void notifyStitchPatternParameter(PARI::CParameterPtr parameter) override;
    void notifyElementPointer(bool continuing) override;
    void notifyEnterAbsoluteCoords() override;
    void updateClutchInvolvement() override;
    void notifyStitchManagerEdit() override;
    void requestLMSReset() override;
    void refreshClutchInvolvement() override;
    void notifyImmediatelyBeforeStart(std::int32_t value) override;
    void notifyImmediatelyBeforeStartFailed(std::int32_t value) override;
    bool notifyMachineStarted() override;
    bool notifyMachineStopped() override;
    void notifyMaxDifferenceCoords(bool force) override;
    void notifyMoveCoordinate(double value) override;
    bool setClutchInvolvementEnabled(bool enabled) override;
    void setClutchRequest(bool request) override;
    bool notifyPatternSelected(std::int32_t& pattern) override;
    bool isArgumentAccepted(const std::string& argument) override;
    void notifySewingFinished() override;
    bool notifyProcessorPosition(std::int32_t index) override;
    bool applyThreadTensionStrategies(PARI::CParameterPtr parameter) override;
    bool updateSidewayMotion(bool flag) override;
    bool notifyThreadTension() override;
    void passToCommandSupplier(std::int32_t argument) override;
    void setBaseAxisFlag(bool flag) override;
    void notifyNeedleBarRange(double position) override;
    bool notifyPositionInRange(bool inside) override;
    bool insertSecuringStitches(
        PARI::CParameterPtr request, std::int32_t first, std::int32_t second, std::int32_t third) override;
    void insertTieUpCommand() override;
    bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() override;
    bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(PARI::IParameterSet& securing) override;
    void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override;
    bool prepareCombinationForSewing() override;
    void prepareForNewCombination() override;
    bool processorStep() override;
    void observeVSRInsertSecuringStitches(bool on) override;
    void registerImmediatelyBeforeStart() override;
    void observeTieUpStitches(bool on) override;
    void releaseTieUpStitches() override;
    void resetNeedleBarClutch() override;
    bool sendStitchSnapShot() override;
    void releaseConfiguredTieUpStitches(std::int32_t unused) override;
    bool stopObservingParameters(PARI::IParameterSet& set) override;
    void resetStitchSnapShot() override;
    void restartStitchSnapShot(std::int32_t pattern) override;
    void updateStitchSnapShot(std::int32_t first, std::int32_t second) override;
    void completeStitchSnapShot() override;
    // Returns to the value the limit has at construction, so a reset controller and a new one look
    // the same to getMySpeedLimit. The -1 marks that no limit was set and must not be used as a
    // speed.
    void resetMySpeedLimit() override { setMySpeedLimit(-1.0F); }
    void applyNeedleBarClutch() override;
    void doRevokeConditions() override;
    // Answers false whatever the arguments are, so a caller that reads the answer as success sees
    // a refusal each time.
    bool noOperationThree(std::int32_t, std::int32_t, std::int32_t) override { return false; }
    void restartCombination(std::int32_t value) override;
    std::int32_t getStitchManagerState() override;
    void sendChangeParameter(PARI::PARAM_ID id, double value) override;
    void sendChangeParameterRef(PARI::CParameterPtr parameter) override;
    void sendParameterChanged(PARI::PARAM_ID id) override;
    void sendParameterChangedRef(PARI::CParameterPtr parameter) override;
    bool sendStitchSnapShotData(std::int32_t pattern, double stretchFactor) override;
    void setVSRInsertSecuringStitchesIsActive(bool active) override;
    void noOperationOne(std::int32_t) override {}
    void setHeadFrameButtonMode(std::int32_t mode, bool& result) override;
    void setDistributorMark(bool flag) override { mDistributorMark = flag; }
    void resetCombinationStarter() override;
    bool setMaxDifferenceCoordsRecalculation(bool flag) override;
    void setMsgBusAllowed(bool on) override;
    // Stores the value as given, with no range check and no message to the drive. Zero and
    // negative numbers pass too, and -1 has the same effect as resetMySpeedLimit.
    void setMySpeedLimit(float value) override { mSpeedLimit = value; }
    void setMyWaitForLMS(bool wait) override;
    void setNeedleBarClutchState(bool state) override;
    // Sets the flag and starts nothing; the new value counts from the next time
    // getMyRestartAtCurrentPosition is read.
    void setMyRestartAtCurrentPosition(bool flag) override { mRestartAtCurrentPosition = flag; }
    void setRestrictedRangeX(PARI::CParameterPtr needleBarRange, bool force) override;
    void setRestrictedRangeXValues(double from, double to, bool force) override;
    // Changes the switch alone: a snapshot already collected is neither sent nor cleared here.
    void setStitchSnapShotEnabled(bool enabled) override { mStitchSnapShotEnabled = enabled; }
    bool selectStitchTypeShifter(PARI::CParameterPtr parameter) override;
    bool selectStitchPatternShifter(PARI::CParameterPtr parameter) override;
    void setTestPin1(std::int32_t value) override;
    void setTestPin2(std::int32_t value) override;
    void requestTieUp() override;
    bool setStateOfVirtualFunction(PARI::PARAM_ID id, bool on) override;
    void startFading() override;
    bool updateRestrictedRangeX(bool full) override;
    void unregisterImmediatelyBeforeStart() override;
    bool prepareCurrentStitchUpdate() override;
    void setCommandSupplierFlag(std::int32_t value) override;
    void valueFromLMSReceived() override;
    bool getAxisRange(ESwcAxisRole role, CSwcAxisRange& range) const override;

    // The virtual-function switches; each answers false while its adapter
    // (either of a pair) is missing.
    bool activateVFReverseSewingStartStop(bool on);
    bool activateVFBackSteppingPressedReleased(bool on);
    bool activateVFReverseSteppingPressedReleased(bool on);
    bool activateVFSegmentChange(bool on);
    bool activateVFPatternTemporaryBreakAtEnd(bool on);
    bool activateVFFunctionChainSecuring(bool on);
    bool activateVFFunctionChainTemporaryBreakAtEnd(bool on);
    bool activateVFFunctionChainFootControllerBackKick(bool on);
    bool activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool on);
    // Every switch back to not activated. The process never calls it; tests
    // do, since the flags are process-wide.
    static void resetActivatedFlags();

    // The VSR range receiver: publishes the axis ranges in a VSR mode.
    void onMessage(const ASLI::CMsgASLRange& message) override;

    // The axis ranges and the presser-foot pressure for the processor, at
    // the end of every mode preparation.
    void publishAxisRanges();
    // Done once, by the first mode preparation.
    void doFirstModePreparation();
    // True from construction on, so a new controller, as made at a mode change, has its one-time
    // preparation ahead of it again.
    bool isFirstPreparationPending() const { return mFirstPreparationPending; }
    // Records the mode and publishes nothing by itself. Axis ranges go out through
    // publishAxisRanges or in answer to a range message.
    void setVSRModeActive(bool active) { mVSRModeActive = active; }
    bool isVSRModeActive() const { return mVSRModeActive; }

    // The pointers from here on are borrowed. They end with the controller, so code that outlives
    // a mode change has to fetch them again from the new one.
    CSwcMsgParameterChangedQueue* getParameterChangedQueue() const { return mParameterChangedQueue.get(); }
    CSwcConditionItemStateChangedSender* getConditionItemSender() const { return mConditionItemSender.get(); }
    CSwcErrorHandler* getErrorHandler() const { return mErrorHandler.get(); }
    CSewingControllerCB* getUserCB() const { return mUserCB.get(); }
    CControlInputCB* getControlInputCB() const { return mControlInputCB; }
    CStateOutputCB* getStateOutputCB() const { return mStateOutputCB; }
    CSwcSewingWorker* getSewingWorker() const { return mSewingWorker; }
    ISwcMsgBusClient* getMsgBusClient() const { return mMsgBusClient; }
    ISwcOperations* getOperations() const { return mOperations; }
    ISwcFunctionChainController* getFunctionChainController() const { return mFunctionChainController; }
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return mKeyCodeHandler.get(); }
    IOPI::IDigitalOutput* getTestPin1() const { return mTestPin1; }
    IOPI::IDigitalOutput* getTestPin2() const { return mTestPin2; }
    // The parts in list order.
    const std::vector<std::unique_ptr<ASwcObject>>& getParts() const { return mParts; }
    bool isNeedleRangeLeftWhileRunning() const { return mNeedleRangeLeftWhileRunning; }
    // The last tool resolution that was valid, in sensor counts per mm.
    std::int32_t getLMSToolResolution() const { return mLMSToolResolution; }

protected:
    // The key-code handler's registrations, kept apart so that tests can
    // watch them.
    virtual void registerVirtualFunction(std::uint16_t functionId, VFM::IVirtualFunctionCB* callback);
    // No function number is passed: the callback pointer alone names the registration, so it must
    // be the same pointer that was registered. As with any virtual method, a call made while the
    // controller is being constructed or destroyed runs this class's version and not an override
    // in a derived class.
    virtual void unregisterVirtualFunction(VFM::IVirtualFunctionCB* callback);

private:
    // Indexes into mAdapters, so the values must stay gapless from 0. Start and stop, and pressed
    // and released, are separate entries because activate takes a list and one switch can thus
    // cover a pair.
    enum EAdapter : std::uint8_t {
        eReverseSewingStart,
        eReverseSewingStop,
        eBackSteppingPressed,
        eBackSteppingReleased,
        eSegmentChange,
        ePatternTemporaryBreakAtEnd,
        eFunctionChainSecuring,
        eFunctionChainPatternTemporaryBreakAtEnd,
        eActionTemporaryImmediatelyInsertSecuringStitches,
        eFunctionChainFootControllerBackKick,
        // Gives the array its size, here 10 for the indexes 0 to 9, and is no adapter itself. New
        // entries go before it; used as an index it would point one past the end.
        eAdapterCount,
    };

    // Takes over ownership of the part and hands back a typed pointer to it. The list knows its
    // entries only as ASwcObject, so this return value is the chance to keep the concrete type
    // without a cast.
    template <class T> T* append(std::unique_ptr<T> part);
    void traceBanner(const std::string& middle);
    void createAdapters();
    // Works on a single slot, so the halves of a pair have to be removed one by one. With either
    // half gone, the switch for that pair answers false.
    void deleteAdapter(EAdapter which);
    // The shared body of the virtual-function switches. The flag comes in by reference because it
    // is process-wide: it is read and updated in place, and it still holds its value when the mode
    // changer has replaced the controller.
    bool activate(
        const char* name, bool on, bool& activated, std::initializer_list<EAdapter> adapters, bool resetChainsFirst);
    // Takes the pin by reference to the pointer, so the one helper can fill either mTestPin1 or
    // mTestPin2 directly.
    void resolveTestPin(const std::string& name, IOPI::IDigitalOutput*& pin);
    PARI::CParameterPtr processorParameter(PARI::PARAM_ID id) const;
    PARI::CParameterPtr stateOutputParameter(PARI::PARAM_ID id) const;

    // Parts; the list owns those it holds.
    std::unique_ptr<CSwcControllerParts> mFactory;
    // Growth of the vector moves the unique_ptrs and not the parts, so typed pointers to parts
    // stay valid while their entries remain. The order in which a vector destroys its elements is
    // not fixed by the standard; where parts depend on each other, the order has to be made
    // explicit.
    std::vector<std::unique_ptr<ASwcObject>> mParts;
    // Owned on its own and not through the list, so a walk over getParts does not meet it.
    std::unique_ptr<ASwcObject> mLMSUpdater;
    std::unique_ptr<PARI::CPublicParamSetPacker> mParameterSetPacker;
    std::unique_ptr<CSwcConfiguration> mConfiguration;
    std::unique_ptr<CSwcErrorHandler> mErrorHandler;
    std::unique_ptr<CSewingControllerCB> mUserCB;
    std::unique_ptr<CSwcMsgParameterChangedQueue> mParameterChangedQueue;
    std::unique_ptr<CSwcConditionItemStateChangedSender> mConditionItemSender;
    std::unique_ptr<VFM::CKeyCodeHandler> mKeyCodeHandler;
    // Slots start out null and are indexed by EAdapter. Members are destroyed in reverse order of
    // declaration, so adapters still present at the end go first, then the key-code handler, and
    // the parts list and its factory later.
    std::array<std::unique_ptr<COperationAdapter>, eAdapterCount> mAdapters;
    // The raw pointers from here on own nothing and must not be deleted through these members.
    // They start as null, so a step that runs early in construction can tell a part that is not
    // there yet.
    ISwcCombinationStarter* mCombinationStarter = nullptr;
    CSwcSewingWorker* mSewingWorker = nullptr;
    CSwcMainDrive* mMainDrive = nullptr;
    ISwcLMSSensorCB* mLMSSensorCB = nullptr;
    CStateOutputCB* mStateOutputCB = nullptr;
    CControlInputCB* mControlInputCB = nullptr;
    ISwcFunctionChainController* mFunctionChainController = nullptr;
    ISwcOperations* mOperations = nullptr;
    ISwcMsgBusClient* mMsgBusClient = nullptr;
    ISwcStitchSnapShot* mStitchSnapShot = nullptr;
    USPI::IUniversalSewingProcessorParameterObserver* mControlInputObserver = nullptr;
    USPI::IUniversalSewingProcessorParameterObserver* mStateOutputObserver = nullptr;
    IOPI::IDigitalOutput* mTestPin1 = nullptr;
    IOPI::IDigitalOutput* mTestPin2 = nullptr;
    // This pointer and the next two have no default, so each constructor has to set them;
    // otherwise they would hold indeterminate values, not null.
    ISwcStitchManager* mStitchManager;
    SWCI::ISewingControllerMGR* mManager;
    USPI::IUniversalSewingProcessor* mProcessor;
    // The manager the shared facade came from (create), which gets it back
    // when the controller goes.
    USPI::IUniversalSewingProcessorMGR* mSharedProcessorSource = nullptr;

    bool mFirstPreparationPending = true;
    bool mVSRModeActive = false;
    bool mNeedleRangeLeftWhileRunning = false;
    bool mDistributorMark = false;
    bool mObserversRegistered = false;
    bool mCombinationMode = false;
    bool mImmediatelyBeforeStartRegistered = false;
    bool mStitchSnapShotEnabled = true;
    bool mRestartAtCurrentPosition = false;
    float mSpeedLimit = -1.0F;
    // Holds a usable resolution before the first valid one arrives, so a division by it does not
    // meet zero. At 333 counts per mm, one count is about 0.003 mm.
    std::int32_t mLMSToolResolution = 333;
};

} // namespace SWC
