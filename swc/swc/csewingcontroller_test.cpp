/*
 * Runs the sewing controller over recording doubles and compares the calls that come out with
 * exact, ordered lists. One log in the fixture is shared by the doubles, so the order of calls
 * across different parts can be checked as well. Work goes to the controller's thread through
 * onSwc, which lets everything settle before the test thread reads the log, the trace or the bus
 * listeners. Input reaches the controller by direct calls, by parameters published on the bus and
 * by values placed in the fake processor. Creating the controller already writes to the log, so a
 * test that compares calls normally drains it first.
 */
#include "swc/swc/csewingcontroller.h"

#include "frame/testing/cthmtestenvironment.h"
#include "io/iopi/idigitaloutput.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/vfm/ivirtualfunctioncb.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/ccontrolinputcb.h"
#include "swc/swc/cinoperation.h"
#include "swc/swc/csewingcontrollercb.h"
#include "swc/swc/csewingcontrollermgr.h"
#include "swc/swc/cstateoutputcb.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/swc/cswcerrorhandler.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/iswcstitchmanager.h"
#include "swc/swc/swctrace.h"
#include "swc/swci/cmsgswcexception.h"
#include "swc/testing/cfakeprocessor.h"
#include "swc/testing/cswcmodechangertest.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctesttracecontroller.h"
#include "trace/testing/seritestsupport.h"
#include "usp/usp/cuspduallayeredcommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SWC;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the doubles of the parts were asked, in order.
struct CLog {
    // Lines pile up until take is called. The log has no lock of its own: the doubles write while
    // work runs through onSwc, and the tests read once that has settled.
    std::vector<std::string> mLines;
    void add(const std::string& line) { mLines.push_back(line); }
    // Swapping with a fresh vector hands the lines over and leaves the log empty in one step. A
    // test therefore sees just the calls since the previous take, and a bare take() is the way to
    // drop the lines of creation or setup before the step under test.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(mLines);
        return taken;
    }
};

// The log line is put together by the preprocessor: part must be a string literal, since it is
// joined with "." and the stringised method name. ZEL_LOG_VOID("drive", doEnableStart) logs
// "drive.doEnableStart". It fits overrides without parameters in a class that has mLog in scope;
// those with parameters are written out by hand.
#define ZEL_LOG_VOID(part, op)                                                                                         \
    void op() override { mLog.add(part "." #op); }
// Same line format as the void form, but the answer is true. That makes a forwarded result
// distinguishable from the false a forwarder gives when its part is absent, which the forwarder
// test relies on.
#define ZEL_LOG_BOOL(part, op)                                                                                         \
    bool op() override                                                                                                 \
    {                                                                                                                  \
        mLog.add(part "." #op);                                                                                        \
        return true;                                                                                                   \
    }

// Logs the birth and death of a double. It is a second, private base of the doubles, and its
// destructor is not virtual, so a double must be deleted through its part interface and never
// through this class. The log has to outlive the double, because the destructor still writes to
// it.
class CPartDouble {
public:
    // The line is written while the base is constructed, so "create main drive" comes before
    // anything the controller does with the finished part.
    CPartDouble(CLog& log, const char* name)
        : mLog(log)
        , mName(name)
    {
        mLog.add(std::string("create ") + name);
    }
    // The base is destroyed as a portion of the double, so this line marks the moment the owner
    // lets the part go. The test of the deletion order reads these lines.
    ~CPartDouble() { mLog.add(std::string("delete ") + mName); }

protected:
    CLog& mLog;
    // Kept as a bare pointer and read again in the destructor, so the name must live as long as
    // the double. The doubles pass string literals, which do.
    const char* mName;
};

// An input operation that records only that it was executed. The two machine notifications answer
// true without a line, so start and stop tests see no entries from the ten operations.
class CInOpDouble : public CInOperation {
public:
    // The name is taken by value and moved, unlike the pointer in CPartDouble, because the
    // operation table builds it at run time ("in0", "in1" and so on) and the temporary would be
    // gone.
    CInOpDouble(CLog& log, std::string name, ISewingController& controller)
        : CInOperation(controller)
        , mLog(log)
        , mName(std::move(name))
    {
    }
    void execute() override { mLog.add(mName + ".execute"); }
    bool notifyMachineStarted() override { return true; }
    bool notifyMachineStopped() override { return true; }

private:
    CLog& mLog;
    std::string mName;
};

// Main drive whose calls end up in the log under "drive." while its running state is set by the
// test. Arguments of the calls are dropped, so a test can tell that a speed restriction was set
// but not which one.
class CMainDriveDouble : public CSwcMainDrive, CPartDouble {
public:
    explicit CMainDriveDouble(CLog& log)
        : CPartDouble(log, "main drive")
    {
    }
    // Set directly by the tests through drive(). The controller sees it by isMainDriveRunning,
    // which writes no line, so a query of the motor state never disturbs an expected call list.
    bool mRunning = false;
    ZEL_LOG_BOOL("drive", startBehavior)
    ZEL_LOG_VOID("drive", doCancelFading)
    void doConfirmReadyForStart(std::int32_t) override { mLog.add("drive.doConfirmReadyForStart"); }
    ZEL_LOG_VOID("drive", doSetConditionsForVSRMode)
    ZEL_LOG_VOID("drive", doSetConditionsForFreeHandSewingMode)
    ZEL_LOG_VOID("drive", doSetConditionsForServiceBalanceAdjustmentMode)
    ZEL_LOG_VOID("drive", doSetConditionsForSewingMode)
    ZEL_LOG_VOID("drive", doSetConditionsForThreadlessStitchingMode)
    ZEL_LOG_VOID("drive", doDisableStart)
    ZEL_LOG_VOID("drive", doEnableStart)
    ZEL_LOG_VOID("drive", doRegisterMainDriveForVSR)
    ZEL_LOG_VOID("drive", doRegisterMainDriveForVSRFreeHandSewing)
    ZEL_LOG_VOID("drive", doRegisterMainDriveForRegularSewing)
    ZEL_LOG_BOOL("drive", doReleaseNeedleToggle)
    ZEL_LOG_VOID("drive", doRevokeSpeedRestriction)
    ZEL_LOG_VOID("drive", doRevokeConditionsForThreadlessSitchingMode)
    void doSetSpeedRestriction(std::int32_t) override { mLog.add("drive.doSetSpeedRestriction"); }
    ZEL_LOG_VOID("drive", doUnregisterMainDrive)
    ZEL_LOG_VOID("drive", doRegisterImmediatelyBeforeStart)
    ZEL_LOG_VOID("drive", doUnregisterImmediatelyBeforeStart)
    bool isMainDriveRunning() override { return mRunning; }
    ZEL_LOG_BOOL("drive", doReleaseStopPositionReached)
    ZEL_LOG_BOOL("drive", doReleaseBreakAtPreselected)
    ZEL_LOG_BOOL("drive", doReleaseBreakAtTop)
    ZEL_LOG_BOOL("drive", doReleaseBreakAtBottom)
    ZEL_LOG_BOOL("drive", doReleaseCancelFading)
    ZEL_LOG_BOOL("drive", doReleaseStartFading)
    ZEL_LOG_VOID("drive", doStartFading)
    ZEL_LOG_VOID("drive", doRevokeAllRestrictions)
    ZEL_LOG_VOID("drive", doRevokeConditions)
};

// Sewing worker double. Calls go to the log under "worker.", apart from the range queries, which
// answer silently from mRanges. The bool operations answer true, so a composite operation that
// goes on after a successful step runs through to its end.
class CSewingWorkerDouble : public CSwcSewingWorker, CPartDouble {
public:
    explicit CSewingWorkerDouble(CLog& log)
        : CPartDouble(log, "sewing worker")
    {
    }
    // Filled by the tests for the axis roles they need. A role without an entry means that the
    // worker has no range for that axis, which is what a test gets if it sets nothing.
    std::map<ESwcAxisRole, CSwcAxisRange> mRanges;
    ZEL_LOG_BOOL("worker", doReadConfiguration)
    ZEL_LOG_BOOL("worker", doStartBehavior)
    bool getRangeOfFabricFeedX(CSwcAxisRange& range) override { return rangeOf(ESwcAxisRole::FabricFeedX, range); }
    bool getRangeOfFabricFeedY(CSwcAxisRange& range) override { return rangeOf(ESwcAxisRole::FabricFeedY, range); }
    bool getRangeOfNeedlePositionX(CSwcAxisRange& range) override
    {
        return rangeOf(ESwcAxisRole::NeedlePositionX, range);
    }
    // Looks the role up and copies the range out. For a role without an entry it answers false and
    // leaves the caller's range untouched, so the caller must look at the result before it uses
    // the range.
    bool rangeOf(ESwcAxisRole role, CSwcAxisRange& range) const
    {
        const auto found = mRanges.find(role);
        if (found == mRanges.end())
            return false;
        range = found->second;
        return true;
    }
    bool doForcedFeedStep(bool) override
    {
        mLog.add("worker.doForcedFeedStep");
        return true;
    }
    ZEL_LOG_VOID("worker", doDisableAxisMoves)
    ZEL_LOG_VOID("worker", doEnableAxisMoves)
    ZEL_LOG_VOID("worker", doEnterSilentMode)
    ZEL_LOG_VOID("worker", doExitSilentMode)
    ZEL_LOG_VOID("worker", doRegisterCB)
    ZEL_LOG_VOID("worker", doUnregisterCB)
    void doUpdateCurrentStitch(std::int32_t, bool) override { mLog.add("worker.doUpdateCurrentStitch"); }
    void doUpdatePresserFootPressure(float) override { mLog.add("worker.doUpdatePresserFootPressure"); }
    ZEL_LOG_VOID("worker", doUpdateThreadTension)
    ZEL_LOG_VOID("worker", doUpdateUpperFeedY)
    ZEL_LOG_VOID("worker", doForceProcessTrigger)
    ZEL_LOG_BOOL("worker", hasFabricFeedX)
    ZEL_LOG_BOOL("worker", hasNeedleBarClutch)
    std::int32_t queryCommandSupplier() override
    {
        mLog.add("worker.queryCommandSupplier");
        // The forwarder test compares with this 7, so its case turns true with a worker and must
        // be false without one.
        return 7;
    }
    ZEL_LOG_BOOL("worker", isInTriggerWindow)
    ZEL_LOG_BOOL("worker", isTieUpRequested)
    ZEL_LOG_BOOL("worker", doFinishTieUp)
    void notifyStitchPatternParameter(PARI::CParameterPtr) override { mLog.add("worker.notifyStitchPatternParameter"); }
    ZEL_LOG_VOID("worker", updateClutchInvolvement)
    ZEL_LOG_VOID("worker", requestLMSReset)
    ZEL_LOG_VOID("worker", refreshClutchInvolvement)
    void notifyImmediatelyBeforeStart(std::int32_t) override { mLog.add("worker.notifyImmediatelyBeforeStart"); }
    bool setClutchInvolvementEnabled(bool) override
    {
        mLog.add("worker.setClutchInvolvementEnabled");
        return true;
    }
    void setClutchRequest(bool) override { mLog.add("worker.setClutchRequest"); }
    bool isArgumentAccepted(const std::string&) override
    {
        mLog.add("worker.isArgumentAccepted");
        return true;
    }
    bool applyThreadTensionStrategies(PARI::CParameterPtr) override
    {
        mLog.add("worker.applyThreadTensionStrategies");
        return true;
    }
    bool setFullFabricFeedXRange(bool full) override
    {
        // The argument is logged here as 1 or 0, since the sideway-motion test has to tell the
        // full range from the restricted one and both come through this same call.
        mLog.add(std::string("worker.setFullFabricFeedXRange ") + (full ? "1" : "0"));
        return true;
    }
    void passToCommandSupplier(std::int32_t) override { mLog.add("worker.passToCommandSupplier"); }
    void setBaseAxisFlag(bool) override { mLog.add("worker.setBaseAxisFlag"); }
    bool insertSecuringStitches(std::int32_t, PARI::CParameterPtr, PARI::CParameterPtr, std::int32_t) override
    {
        mLog.add("worker.insertSecuringStitches");
        return true;
    }
    ZEL_LOG_VOID("worker", insertTieUpCommand)
    ZEL_LOG_VOID("worker", releaseTieUpStitches)
    ZEL_LOG_VOID("worker", resetNeedleBarClutch)
    void releaseConfiguredTieUpStitches(std::int32_t) override { mLog.add("worker.releaseConfiguredTieUpStitches"); }
    ZEL_LOG_VOID("worker", applyNeedleBarClutch)
    void setVSRInsertSecuringStitchesIsActive(bool) override
    {
        mLog.add("worker.setVSRInsertSecuringStitchesIsActive");
    }
    void setMyWaitForLMS(bool) override { mLog.add("worker.setMyWaitForLMS"); }
    void setNeedleBarClutchState(bool) override { mLog.add("worker.setNeedleBarClutchState"); }
    bool selectStitchTypeShifter(PARI::CParameterPtr) override
    {
        mLog.add("worker.selectStitchTypeShifter");
        return true;
    }
    bool selectStitchPatternShifter(PARI::CParameterPtr) override
    {
        mLog.add("worker.selectStitchPatternShifter");
        return true;
    }
    ZEL_LOG_VOID("worker", requestTieUp)
    ZEL_LOG_BOOL("worker", prepareCurrentStitchUpdate)
    void setCommandSupplierFlag(std::int32_t) override { mLog.add("worker.setCommandSupplierFlag"); }
    ZEL_LOG_VOID("worker", valueFromLMSReceived)
    void handleRestartSegment(std::int32_t) override { mLog.add("worker.handleRestartSegment"); }
    bool resetSecuringStitches(PARI::CParameterPtr) override
    {
        mLog.add("worker.resetSecuringStitches");
        return true;
    }
    ZEL_LOG_VOID("worker", doRestartActuations)
    void setCombinationMode(bool) override { mLog.add("worker.setCombinationMode"); }
    void setMaxDifferenceCoords(const CSwcMaxDifferenceCoords&, bool) override
    {
        mLog.add("worker.setMaxDifferenceCoords");
    }
};

// Starter double. Position and pattern restarts get different lines, so a mode change, which
// restarts at the pattern, can be told from restartCombination, which restarts at the position.
class CStarterDouble : public ISwcCombinationStarter, CPartDouble {
public:
    explicit CStarterDouble(CLog& log)
        : CPartDouble(log, "combination starter")
    {
    }
    ZEL_LOG_BOOL("starter", startBehavior)
    void restartAtCurrentPosition(std::int32_t) override { mLog.add("starter.restartAtCurrentPosition"); }
    ZEL_LOG_VOID("starter", restartAtCurrentPattern)
    ZEL_LOG_VOID("starter", reset)
};

// Stands for a part that the controller holds merely as ASwcObject, namely the length-measurement
// updater and the needle-position-X observer. With no operations to record, its creation and
// deletion are its whole trace in the log.
class CPlainPart : public ASwcObject, CPartDouble {
public:
    CPlainPart(CLog& log, const char* name)
        : CPartDouble(log, name)
    {
    }
};

// Sensor callback double. It logs the posted count with its value, because the measurement test
// checks the result of the division and not just the call.
class CLMSSensorDouble : public ISwcLMSSensorCB, CPartDouble {
public:
    explicit CLMSSensorDouble(CLog& log)
        : CPartDouble(log, "length-measurement sensor callback")
    {
    }
    ZEL_LOG_BOOL("lms", startBehavior)
    void setOperations(ISwcOperations*) override {}
    void postSensorValue(std::int32_t counts) override { mLog.add("lms.post " + std::to_string(counts)); }
    void signalPresserFootIsPossible() override { mLog.add("lms.footIsPossible"); }
};

// Function-chain double. The chain getters give null, so code that asks for a chain must cope with
// none; the other operations are logged.
class CFunctionChainsDouble : public ISwcFunctionChainController, CPartDouble {
public:
    explicit CFunctionChainsDouble(CLog& log)
        : CPartDouble(log, "function-chain controller")
    {
    }
    ZEL_LOG_BOOL("chains", startFunctionChains)
    void setOperations(ISwcOperations*) override {}
    ZEL_LOG_BOOL("chains", resetFunctionChains)
    CSwcFunctionChain* getFootControllerBackKickChain() override { return nullptr; }
    CSwcFunctionChain* getSecuringChain() override { return nullptr; }
    bool finishTieUp() override
    {
        mLog.add("chains.finishTieUp");
        // False here while the worker double answers true to doFinishTieUp. The result of the
        // composite doFinishTieUp thus shows whose answer is passed on.
        return false;
    }
    ZEL_LOG_VOID("chains", receiveStopPositionReached)
    ZEL_LOG_VOID("chains", receiveMachineStopped)
};

// Operation table double that owns ten input operations. It needs the controller because the base
// of an input operation is constructed with it.
class COperationsDouble : public ISwcOperations, CPartDouble {
public:
    COperationsDouble(CLog& log, ISewingController& controller)
        : CPartDouble(log, "operation table")
    {
        // Operation i is named "in" plus i, so the entry with index 3 logs "in3.execute". The
        // names let a test compute the expected line from the value of the ESwcAdapterOperation
        // enumerator.
        for (int i = 0; i < 10; ++i)
            mInOps.push_back(std::make_unique<CInOpDouble>(log, "in" + std::to_string(i), controller));
    }
    ZEL_LOG_BOOL("operations", readConfiguration)
    bool observeParameters(PARI::IParameterSet&) override
    {
        mLog.add("operations.observeParameters");
        return true;
    }
    bool stopObservingParameters(PARI::IParameterSet&) override
    {
        mLog.add("operations.stopObservingParameters");
        return true;
    }
    ZEL_LOG_BOOL("operations", releaseFunctionChainSecuring)
    ZEL_LOG_BOOL("operations", releaseInsertSecuringStitchesInSingleMode)
    ZEL_LOG_BOOL("operations", observeFunctionChainSecuring)
    ZEL_LOG_BOOL("operations", observeInsertSecuringStitchesInSingleMode)
    void observeVSRInsertSecuringStitches(bool) override { mLog.add("operations.observeVSRInsertSecuringStitches"); }
    void observeTieUpStitches(bool) override { mLog.add("operations.observeTieUpStitches"); }
    void enableParameterReception(bool) override { mLog.add("operations.enableParameterReception"); }
    void deliverParameterChange(PARI::CParameterPtr) override { mLog.add("operations.deliverParameterChange"); }
    void deliverParameterIncrement(PARI::CParameterPtr) override { mLog.add("operations.deliverParameterIncrement"); }
    void applyLengthControlMode(std::int32_t) override { mLog.add("operations.applyLengthControlMode"); }
    CInOperation* getInOperation(ESwcAdapterOperation which) override
    {
        // The enumerator's value is used directly as the index and is not range-checked, so the
        // values must stay within 0 to 9. An enumerator added beyond that needs a longer loop in
        // the constructor. The table keeps ownership of what it returns.
        return mInOps[static_cast<std::size_t>(which)].get();
    }
    CInOperation* getAllowedNeedleBarRangeInput() override { return nullptr; }
    void onCLChangeRange(PARI::PARAM_ID) override { mLog.add("operations.onCLChangeRange"); }
    void onCLChangeScope(PARI::PARAM_ID) override { mLog.add("operations.onCLChangeScope"); }
    void onCLChangeValue(PARI::PARAM_ID) override { mLog.add("operations.onCLChangeValue"); }
    void onCLEnterScope(PARI::PARAM_ID) override { mLog.add("operations.onCLEnterScope"); }
    void onCLExitScope(PARI::PARAM_ID) override { mLog.add("operations.onCLExitScope"); }
    void onSOChangeRange(PARI::PARAM_ID) override { mLog.add("operations.onSOChangeRange"); }
    void onSOChangeScope(PARI::PARAM_ID) override { mLog.add("operations.onSOChangeScope"); }
    void onSOChangeValue(PARI::PARAM_ID) override { mLog.add("operations.onSOChangeValue"); }
    void onSOEnterScope(PARI::PARAM_ID) override { mLog.add("operations.onSOEnterScope"); }
    void onSOExitScope(PARI::PARAM_ID) override { mLog.add("operations.onSOExitScope"); }

private:
    std::vector<std::unique_ptr<CInOpDouble>> mInOps;
};

// Bus client double with two bits of real state, the queue switch and the subscription, so the
// controller gets back what it set. Changing the queue switch writes no line, whereas subscribing
// and unsubscribing do.
class CMsgBusClientDouble : public ISwcMsgBusClient, CPartDouble {
public:
    explicit CMsgBusClientDouble(CLog& log)
        : CPartDouble(log, "message-bus client")
    {
    }
    ZEL_LOG_BOOL("bus", startBehavior)
    void setParts(ISwcOperations*, ISwcStitchManager*, ISewingController*) override { mLog.add("bus.setParts"); }
    void setParameterQueueEnabled(bool enabled) override { mQueueEnabled = enabled; }
    bool isParameterQueueEnabled() const override { return mQueueEnabled; }
    ZEL_LOG_VOID("bus", forceNotification)
    ZEL_LOG_BOOL("bus", enterAbsoluteCoordsActive)
    ZEL_LOG_BOOL("bus", disableSnapshot)
    ZEL_LOG_BOOL("bus", enableSnapshot)
    bool requestMaxDifferenceCoordsRecalculation(bool) override
    {
        mLog.add("bus.requestMaxDifferenceCoordsRecalculation");
        return true;
    }
    void subscribe(std::uint16_t enabledMs, std::uint16_t disabledMs, bool hot) override
    {
        // Both periods and the hot flag go into the line, in the order of the parameters. With 333
        // and 100 and hot false it reads "bus.subscribe 333 100 cold", so swapped periods would
        // show up.
        mLog.add("bus.subscribe " + std::to_string(enabledMs) + " " + std::to_string(disabledMs) + " "
            + (hot ? "hot" : "cold"));
        mSubscribed = true;
    }
    void unsubscribe() override
    {
        mLog.add("bus.unsubscribe");
        mSubscribed = false;
    }
    bool isSubscribed() const override { return mSubscribed; }

private:
    // Starts enabled, unlike the subscription, so a controller that never touches the switch finds
    // the parameter queue enabled.
    bool mQueueEnabled = true;
    bool mSubscribed = false;
};

// Snapshot double. It builds and sends nothing, but the bool calls report success, so the
// controller's follow-up steps run.
class CSnapShotDouble : public ISwcStitchSnapShot, CPartDouble {
public:
    explicit CSnapShotDouble(CLog& log)
        : CPartDouble(log, "stitch snapshot")
    {
    }
    SWCI::RcSewCombinationStitchesPtr getSnapShot(bool) override
    {
        mLog.add("snapshot.getSnapShot");
        // An empty pointer, so the forwarder case that converts it to bool yields false even with
        // the part present. The log line is what proves that the call arrived.
        return {};
    }
    ZEL_LOG_VOID("snapshot", resetElementPointerRepeats)
    bool buildCurrentSnapShot(std::int32_t, std::int32_t, std::int32_t) override
    {
        mLog.add("snapshot.buildCurrentSnapShot");
        return true;
    }
    ZEL_LOG_VOID("snapshot", requestCompleteSnapShot)
    void requestCompleteSnapShot(std::int32_t, std::int32_t) override
    {
        // The trailing 2 keeps this overload apart from the one without parameters, which the
        // macro logs under the same method name. Without it the forwarder test could not tell
        // which of the two was called.
        mLog.add("snapshot.requestCompleteSnapShot 2");
    }
    void requestPatternSnapShot(std::int32_t) override { mLog.add("snapshot.requestPatternSnapShot"); }
    ZEL_LOG_VOID("snapshot", clearSnapShot)
    bool sendSnapShot(std::int32_t, double) override
    {
        mLog.add("snapshot.sendSnapShot");
        return true;
    }
    // The three pointer values are left as the caller passed them and no line is written, so the
    // element-pointer test sees the values as the controller worked them out.
    void adjustElementPointer(std::int32_t&, std::int32_t&, std::int32_t&, bool) override {}
};

// Makes every part as a recording double.
class CRecordingParts : public CSwcControllerParts {
public:
    explicit CRecordingParts(CLog& log)
        : mLog(log)
    {
    }
    // The factory methods ignore the thread, the configuration and, save for the operation table,
    // the controller. Each returns a fresh double that writes into the one shared log, and
    // ownership passes to the caller with the unique_ptr.
    std::unique_ptr<ASwcObject> createLMSUpdater(OMThread*) override
    {
        return std::make_unique<CPlainPart>(mLog, "length-measurement updater");
    }
    std::unique_ptr<ISwcCombinationStarter> createCombinationStarter(ISewingController&, OMThread*) override
    {
        return std::make_unique<CStarterDouble>(mLog);
    }
    std::unique_ptr<CSwcSewingWorker> createSewingWorker(CSwcConfiguration&, ISewingController&) override
    {
        return std::make_unique<CSewingWorkerDouble>(mLog);
    }
    std::unique_ptr<CSwcMainDrive> createMainDrive(ISewingController&) override
    {
        return std::make_unique<CMainDriveDouble>(mLog);
    }
    std::unique_ptr<ASwcObject> createNeedlePositionXObserver(ISewingController&) override
    {
        return std::make_unique<CPlainPart>(mLog, "needle-position-X observer");
    }
    std::unique_ptr<ISwcLMSSensorCB> createLMSSensorCB(ISewingController&, OMThread*) override
    {
        return std::make_unique<CLMSSensorDouble>(mLog);
    }
    std::unique_ptr<ISwcFunctionChainController> createFunctionChainController(ISewingController&, OMThread*) override
    {
        return std::make_unique<CFunctionChainsDouble>(mLog);
    }
    std::unique_ptr<ISwcOperations> createOperations(ISewingController& controller) override
    {
        // The one place where the controller is passed on. It is still under construction when the
        // table is made, so the input operations may be given the reference but should not be made
        // to call through it here.
        return std::make_unique<COperationsDouble>(mLog, controller);
    }
    std::unique_ptr<ISwcMsgBusClient> createMsgBusClient(OMThread*) override
    {
        return std::make_unique<CMsgBusClientDouble>(mLog);
    }
    std::unique_ptr<ISwcStitchSnapShot> createStitchSnapShot(ISewingController&) override
    {
        return std::make_unique<CSnapShotDouble>(mLog);
    }

private:
    // Refers to the fixture's log, which is declared first there and so outlives both this object
    // and the doubles it makes.
    CLog& mLog;
};

// Not one of the controller's parts: the fixture owns it and hands the controller a pointer. It is
// therefore still reachable after make(false), which the forwarder test takes into account.
class CStitchManagerDouble : public ISwcStitchManager {
public:
    explicit CStitchManagerDouble(CLog& log)
        : mLog(log)
    {
    }
    bool startBehavior() override { return true; }
    void enterEditing() override { mLog.add("stitch manager.enterEditing"); }
    void quitEditing() override { mLog.add("stitch manager.quitEditing"); }
    bool isEditing() const override { return mEditing; }
    bool isDeselected() const override { return mDeselected; }
    // Set by a test and read by the controller through isEditing. enterEditing and quitEditing
    // only write lines and leave the flag alone, so a test that needs the editing state must set
    // it here.
    bool mEditing = false;
    // Read through isDeselected. It decides whether the element pointer follows the selected
    // pattern or the running one.
    bool mDeselected = false;
    // Reports pattern 4 as selected and answers true, so the forwarder has both an output value
    // and a result to pass back.
    bool queryPatternSelected(std::int32_t& pattern) override
    {
        mLog.add("stitch manager.queryPatternSelected");
        pattern = 4;
        return true;
    }
    std::int32_t getState() const override { return 3; }
    void generateDedicatedExport() override { mLog.add("stitch manager.generateDedicatedExport"); }
    void startSewing(std::int32_t) override { mLog.add("stitch manager.startSewing"); }
    void reapplyCombinationMode() override { mLog.add("stitch manager.reapplyCombinationMode"); }
    void requestPostProcessing(bool forced) override
    {
        mLog.add(std::string("stitch manager.requestPostProcessing ") + (forced ? "forced" : "not forced"));
    }

private:
    CLog& mLog;
};

// Records the key-code registrations instead of making them.
class CTestController : public CSewingController {
public:
    using CSewingController::CSewingController;
    // Holds "register <id>" or "unregister" in call order. It is separate from the shared log, so
    // key-function tests clear it on their own and part calls do not mix in.
    std::vector<std::string> mRegistrations;

protected:
    // The function id is all that is recorded. The callback pointer is ignored, so a test checks
    // which function was registered and not which adapter stands behind it.
    void registerVirtualFunction(std::uint16_t functionId, VFM::IVirtualFunctionCB*) override
    {
        mRegistrations.push_back("register " + std::to_string(functionId));
    }
    void unregisterVirtualFunction(VFM::IVirtualFunctionCB*) override { mRegistrations.push_back("unregister"); }
};

// Listens to parameter changes on the bus and keeps them twice, as text for quick comparison and
// as the parameter itself. It hears the parameters a test publishes as well, hence the clear()
// calls after publishing in several tests.
class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
public:
    CParameterLog()
    {
        setDirectCall(true);
        listenToAllParameters(true);
    }
    void onMessage(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
        // The line is the id, "=" and the value as an integer, or "-" when there is no value or it
        // is not numeric. A SEW_SCALE_X of 5.0 gives its id and "=5", while the element pointer,
        // which carries a vector, gives "=-".
        mLines.push_back(std::to_string(parameter->getId()) + "="
            + (value != nullptr && value->isNumeric() ? std::to_string(value->getInt()) : std::string("-")));
        // The text cannot show a vector, so the parameter is kept too. The element-pointer test
        // reads the three indices from here.
        mParameters.push_back(parameter);
    }
    std::vector<std::string> mLines;
    std::vector<PARI::CParameterPtr> mParameters;
};

// Writes the item id and its state, for example "2 fulfilled". It logs the messages that really
// went out, so a change that the controller holds back leaves no line.
class CConditionLog : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
public:
    CConditionLog() { setDirectCall(true); }
    void onMessage(const CCVI::CMsgCCVConditionItemStateChanged& m) override
    {
        mLines.push_back(std::to_string(m.mItemId) + (m.mFulFilled ? " fulfilled" : " not fulfilled"));
    }
    std::vector<std::string> mLines;
};

// Keeps the first argument of each exception message, which is where the level and the info text
// of the error handler arrive.
class CExceptionLog : public SWCI::CMsgSWCException::CMsgSWCExceptionReceiver {
public:
    CExceptionLog() { setDirectCall(true); }
    void onMessage(const SWCI::CMsgSWCException& m) override { mTexts.push_back(m.getArgument1()); }
    std::vector<std::string> mTexts;
};

// Fixture that builds the surroundings of a controller but not the controller itself: a test calls
// make() when its own preparations are done. The state that would otherwise carry over from test
// to test is static, so SetUp resets it piece by piece.
class SewingController : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        // An instance left behind is deleted before the base SetUp runs, so the environment starts
        // from none.
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        // Published values stay readable after they were sent, and the controller works with the
        // latest one. Without this reset a tool resolution or needle range published by one test
        // would steer the next.
        PARI::resetLatestValues();
        CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
        // The condition sender suppresses a state equal to the last one sent. That memory is
        // static, so unless it is dropped a first "fulfilled" could be swallowed because an
        // earlier test ended in that state.
        CSewingController::CSwcConditionItemStateChangedSender::resetLastSent();
        // The activation flags of the key functions are also shared between controllers. A flag
        // left on would make the next activation look like a repeat, and the expected registration
        // would be missing.
        CSewingController::resetActivatedFlags();
        mTrace = std::make_unique<TCSI::CTestTraceController>();
        mTrace->connected = true;
        // The tests look for info lines such as the loaded strategies, so the level is opened
        // here. TearDown puts it to warning.
        getTraceArea().setLevel(TCSI::eTraceInfo);
        // The order matters: the manager brings the thread, the thread is made known to the
        // environment, and the runner is then built on it. The fake processor manager is set last;
        // it must be in place before a controller is created through CSewingController::create.
        mManager = std::make_unique<CSewingControllerMGR>();
        THM::registerThreadOwner(mManager.get());
        mRunner = std::make_unique<oxf::test::Runner>(mManager->getThread());
        USPI::IUniversalSewingProcessorMGR::setInstance(&mProcessorManager);
    }
    // Takes things down from the controller outwards. The controller goes first and on its own
    // thread, while runner, processor manager and trace are still there, since its destruction
    // uses the processor and may trace.
    void TearDown() override
    {
        onSwc([this] { mController.reset(); });
        // Lets what the controller's end set off finish before the processor manager is withdrawn.
        oxf::test::settle();
        USPI::IUniversalSewingProcessorMGR::clearInstance(&mProcessorManager);
        // The runner was built on the manager's thread, so it has to go before the manager.
        mRunner.reset();
        mManager.reset();
        getTraceArea().setLevel(TCSI::eTraceWarning);
        mTrace.reset();
        PARI::resetLatestValues();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }
    // Runs the work on the controller's thread and returns after things have settled. The tests
    // read locals captured by reference straight afterwards, so the work must be over when this
    // returns; queueing it without waiting would leave those references dangling.
    void onSwc(std::function<void()> work)
    {
        mRunner->run(std::move(work));
        // A fatal assertion leaves just this helper, not the test that called it. If settling
        // fails, the test is marked as failed but its remaining statements still run.
        ASSERT_TRUE(oxf::test::settle());
    }
    // With every part as a recording double unless told otherwise.
    void make(bool withParts = true)
    {
        // The processor is handed in directly, so a controller made here does not take the shared
        // facade from the manager and does not give it back. With withParts false the base
        // CSwcControllerParts is used, and the controller ends up without the parts that the
        // forwarders need.
        onSwc([&] {
            mController = std::make_unique<CTestController>("SWC", &mStitchManager, mManager.get(),
                &mProcessorManager.mProcessor,
                withParts ? std::make_unique<CRecordingParts>(mLog) : std::make_unique<CSwcControllerParts>());
        });
    }
    // The cast yields null after make(false), where no double exists, so it may be dereferenced
    // only in tests that made the parts. The controller keeps ownership, and the pointer dies with
    // it.
    CMainDriveDouble* drive() const { return dynamic_cast<CMainDriveDouble*>(mController->getItsCSwcMainDrive()); }
    // Same terms as drive(): valid between make() and the reset of the controller.
    CSewingWorkerDouble* worker() const { return dynamic_cast<CSewingWorkerDouble*>(mController->getSewingWorker()); }
    bool traced(const std::string& text) const { return SERI::test::traced(*mTrace, text); }
    // Sends directly on the bus without passing the controller's queue. Listeners created before
    // the call hear it too, and the value becomes the latest one of that parameter, which is how
    // tests feed the controller its settings.
    static void publish(PARI::CParameterPtr parameter)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(parameter);
    }
    // Wraps a float value. Parameters of other types, such as vectors, bools, texts or values with
    // limits, are built by the tests themselves.
    static PARI::CParameterPtr number(PARI::PARAM_ID id, float value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    // Declared first on purpose of lifetime: the stitch manager's initialiser needs it, and as
    // members are destroyed in reverse order it outlasts everything that refers to it.
    CLog mLog;
    CStitchManagerDouble mStitchManager { mLog };
    SWCTest::CFakeProcessorMGR mProcessorManager;
    std::unique_ptr<TCSI::CTestTraceController> mTrace;
    std::unique_ptr<CSewingControllerMGR> mManager;
    std::unique_ptr<oxf::test::Runner> mRunner;
    // The member declared last, so it would be destroyed first even if TearDown had not reset it.
    // Some tests reset it themselves to check the deletion, and a second reset is harmless.
    std::unique_ptr<CTestController> mController;
};

// Pins the order of creation and of deletion. The length-measurement updater is the first to be
// created and the last to be deleted; the other parts go in the order in which they came.
TEST_F(SewingController, PartsAreMadeInTheirOrderAndDeletedInListOrder)
{
    make();
    // The registration with the drive stands between two creations, so the constructor already
    // uses the main drive before the observer exists. Moving the drive behind the observer would
    // change this list.
    EXPECT_THAT(mLog.take(),
        ElementsAre("create length-measurement updater", "create combination starter", "create sewing worker",
            "create main drive", "drive.doRegisterImmediatelyBeforeStart", "create needle-position-X observer",
            "create length-measurement sensor callback", "create function-chain controller", "create operation table",
            "create message-bus client", "create stitch snapshot"));
    // The log shows ten creations, while the list of parts counts eleven: one entry does not come
    // from the recording factory and leaves no line.
    EXPECT_EQ(mController->getParts().size(), 11U);
    EXPECT_TRUE(mController->isImmediatelyBeforeStartRegistered());
    // The constructor attaches the user callback to the processor and publishes the processor
    // through the static helper. Both must be undone by the destructor, otherwise the processor
    // would call into a deleted controller.
    EXPECT_EQ(mProcessorManager.mProcessor.mUserCallback, mController->getUserCB());
    EXPECT_EQ(CSWCHelper::getProcessor(), &mProcessorManager.mProcessor);
    EXPECT_TRUE(traced(" * Strategy \"SewingWorkerDualLayerCoords\"  loaded by SWC::CSwcConfiguration"));
    EXPECT_TRUE(traced(" * Strategy \"MainDriveComposition\"          loaded by PreInitialization"));

    // Deleted on its own thread, as the parts are. What was logged since the previous take is
    // therefore exactly the course of the destruction.
    onSwc([this] { mController.reset(); });
    EXPECT_THAT(mLog.take(),
        ElementsAre("delete combination starter", "delete sewing worker", "delete main drive",
            "delete needle-position-X observer", "delete length-measurement sensor callback",
            "delete function-chain controller", "delete operation table", "delete message-bus client",
            "delete stitch snapshot", "delete length-measurement updater"));
    EXPECT_EQ(mProcessorManager.mProcessor.mUserCallback, nullptr);
    EXPECT_EQ(CSWCHelper::getProcessor(), nullptr);
}

// A missing processor manager does not stop creation: the controller comes into being with a null
// processor, and the lack is reported by a trace and one assertion.
TEST_F(SewingController, WithoutAProcessorManagerTheControllerIsMadeOverNoFacadeAndTheLackReported)
{
    // Undoes the registration made in SetUp, so that create finds no manager to ask.
    USPI::IUniversalSewingProcessorMGR::clearInstance(&mProcessorManager);
    std::unique_ptr<CSewingController> made;
    onSwc([&] { made = CSewingController::create("SWC", &mStitchManager, mManager.get()); });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getItsIUniversalSewingProcessor(), nullptr);
    EXPECT_TRUE(traced("USPI::IUniversalSewingProcessorMGR* pUSPMgr = "
                       "USPI::IUniversalSewingProcessorMGR::getInstance();  failed..."));
    EXPECT_EQ(mTrace->assertions.size(), 1U);
    // The expected assertion has been counted. Clearing it keeps it apart from anything the
    // following steps might raise.
    mTrace->assertions.clear();
    // Its steps go on over no facade.
    onSwc([&] {
        // The four steps run in the order of a life cycle, initialise to deinitialise, and each
        // has to cope with the null processor. No result is compared: getting through to the reset
        // is what counts.
        made->doInitialize();
        made->doPrepareSewingMode();
        made->doPrepareModeChange();
        made->doDeinitialize();
        made.reset();
    });
    // The manager is put back, and a controller made the ordinary way follows. TearDown also
    // expects the registration to be there to clear.
    USPI::IUniversalSewingProcessorMGR::setInstance(&mProcessorManager);
    onSwc([&] { made = CSewingController::create("SWC", &mStitchManager, mManager.get()); });
    EXPECT_NE(made, nullptr);
    onSwc([&] { made.reset(); });
}

// The shared facade counts its elements on the controller's thread: the
// controller that took it from the manager gives it back as it goes there;
// one given its processor leaves it to whoever gave it.
TEST_F(SewingController, AControllerFromTheManagerGivesTheSharedFacadeBackAsItGoes)
{
    // Held in a local because create is used instead of make. It must be reset through onSwc, as
    // the facade is to be given back on the controller's thread.
    std::unique_ptr<CSewingController> made;
    onSwc([&] { made = CSewingController::create("SWC", &mStitchManager, mManager.get()); });
    ASSERT_NE(made, nullptr);
    // Still 0 while the controller lives, so the release is tied to its end and not to its
    // creation.
    EXPECT_EQ(mProcessorManager.releases, 0);
    onSwc([&] { made.reset(); });
    EXPECT_EQ(mProcessorManager.releases, 1);

    // The counterpart: make passes the processor in, so this controller's end leaves the count at
    // 1.
    make();
    onSwc([this] { mController.reset(); });
    EXPECT_EQ(mProcessorManager.releases, 1);
}

TEST_F(SewingController, TheParameterQueuePublishesTheNewestValuesOncePerPeriod)
{
    make();
    CParameterLog bus;
    onSwc([this] {
        // Starts the period anew, so the times below are measured from here and not from the
        // creation of the controller.
        mController->restartParameterQueueTimer();
        // Three values of the same parameter go in, and one comes out with the last value, 3. A
        // later value replaces the waiting one, so fast changes do not flood the bus.
        for (float value : { 1.0F, 2.0F, 3.0F })
            mController->addChangedParameter(number(PARI::SEW_SCALE_Y, value));
        // Added last but published first, because the elements leave in ascending order of their
        // ids.
        mController->addChangedParameter(number(PARI::SEW_SCALE_X, 5.0F));
    });
    // The period ends between 300 and 340 milliseconds. At 300 nothing may be out yet; the further
    // 40 carry the time past the end.
    oxf::test::advance(300ms);
    EXPECT_THAT(bus.mLines, IsEmpty());
    oxf::test::advance(40ms);
    const std::string x = std::to_string(PARI::SEW_SCALE_X);
    const std::string y = std::to_string(PARI::SEW_SCALE_Y);
    // The expected list puts X before Y, which rests on this order of the ids. Should the ids ever
    // change places, the test stops here with a clear reason and not with a confusing list.
    ASSERT_LT(PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y);
    EXPECT_THAT(bus.mLines, ElementsAre(x + "=5", y + "=3"));
    EXPECT_TRUE(traced("CMsgPARParameterChanged ---> parameter queue published with 2 elements"));

    // An empty period sends and traces nothing.
    mTrace->records.clear();
    // A whole further period with nothing waiting. Both the bus and the trace stay quiet, so an
    // idle queue costs no messages.
    oxf::test::advance(340ms);
    EXPECT_EQ(bus.mLines.size(), 2U);
    EXPECT_FALSE(traced("parameter queue published"));

    // Stopped, the queue keeps what comes until it is restarted.
    onSwc([this] {
        // After this call the timer no longer publishes. Values can still be added and wait, so
        // 1000 milliseconds, several periods, pass without a message.
        mController->flushParameterQueue();
        mController->addChangedParameter(number(PARI::SEW_SCALE_X, 6.0F));
    });
    oxf::test::advance(1000ms);
    EXPECT_EQ(bus.mLines.size(), 2U);
    // The restart starts a fresh period; the value 6 that was waiting goes out at its end and
    // nothing is lost.
    onSwc([this] { mController->restartParameterQueueTimer(); });
    oxf::test::advance(340ms);
    EXPECT_THAT(bus.mLines, ElementsAre(x + "=5", y + "=3", x + "=6"));
}

// Only changes are sent. Two reports of true give one message; a false and another true then give
// one each, so four calls make three lines.
TEST_F(SewingController, TheConditionItemGoesOutOnlyWhenItsStateChanges)
{
    make();
    CConditionLog conditions;
    onSwc([this] {
        mController->notifyConditionItemStateChanged(true);
        mController->notifyConditionItemStateChanged(true);
    });
    EXPECT_THAT(conditions.mLines, ElementsAre("2 fulfilled"));
    onSwc([this] {
        mController->notifyConditionItemStateChanged(false);
        mController->notifyConditionItemStateChanged(true);
    });
    EXPECT_THAT(conditions.mLines, ElementsAre("2 fulfilled", "2 not fulfilled", "2 fulfilled"));
}

// The range is -4.5 to 4.5 with a tenth of tolerance, so positions count as inside up to 4.6 on
// either side. 5.0 is outside, 4.55 is inside although beyond the bound, 0.0 changes nothing and
// sends nothing, and -4.7 is outside again.
TEST_F(SewingController, TheNeedleRangeCountsABoundWithinATenthAsInside)
{
    make();
    publish(PARI::CParameterPtr(new PARI::CParameter(
        PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double> { -4.5, 4.5 }))));
    // Created after the range was published, so the lines come from the four positions alone.
    CConditionLog conditions;
    onSwc([this] {
        mController->notifyNeedleBarRange(5.0);
        mController->notifyNeedleBarRange(4.55);
        mController->notifyNeedleBarRange(0.0);
        mController->notifyNeedleBarRange(-4.7);
    });
    EXPECT_THAT(conditions.mLines, ElementsAre("2 not fulfilled", "2 fulfilled", "2 not fulfilled"));

    // While the motor runs the state is only recorded.
    drive()->mRunning = true;
    // 5.0 lies outside, but with the motor running no message goes out. The flag is set in its
    // place and is read at the next start, where it makes the controller build a snapshot first.
    onSwc([this] { mController->notifyNeedleBarRange(5.0); });
    EXPECT_EQ(conditions.mLines.size(), 3U);
    EXPECT_TRUE(mController->isNeedleRangeLeftWhileRunning());
}

// Combination and pattern angle are added and the distance of the sum from a full turn is compared
// with the tolerance of 0.01 degrees. 359.995 is only 0.005 away from 360 and counts as not
// rotated, 720.5 leaves 0.5 and is rotated, and 180 plus 180 closes the circle.
TEST_F(SewingController, ARotationIsMeasuredOnTheCircle)
{
    make();
    struct {
        float combination;
        float pattern;
        bool rotated;
    } const cases[] = {
        { 0.0F, 0.0F, false },
        { 360.0F, 0.0F, false },
        { 0.5F, 0.0F, true },
        { 359.995F, 0.0F, false },
        { 720.5F, 0.0F, true },
        { -90.0F, 0.0F, true },
        { 180.0F, 180.0F, false },
        { 10.0F, -10.0F, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.combination) + " + " + std::to_string(c.pattern));
        // The angles are read from the processor's control links at the time of the query, so
        // replacing the entries is enough and nothing needs to be published.
        mProcessorManager.mProcessor.mControlLinks[PARI::SEW_COMBINATION_ORIENTATION_ANGLE]
            = number(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.combination);
        mProcessorManager.mProcessor.mControlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE]
            = number(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.pattern);
        EXPECT_EQ(mController->isCombinationRotated(0.01), c.rotated);
    }
}

// Three steps are checked: the stop kind selects the release on the drive, the function chains
// learn of the stop, and the fading flag then selects starting or cancelling the fade. With skip
// the first two drop out and only a wanted fade start remains. Kind 9, outside 0 to 3, falls back
// to cancelling the fade, so that call appears twice.
TEST_F(SewingController, FadeAndBreakFollowsTheCommandsStopKind)
{
    make();
    struct {
        std::int32_t kind;
        bool fading;
        bool skip;
        std::vector<std::string> calls;
    } const cases[] = {
        { 0, false, false,
            { "drive.doReleaseStopPositionReached", "chains.receiveStopPositionReached",
                "drive.doReleaseCancelFading" } },
        { 1, true, false,
            { "drive.doReleaseBreakAtPreselected", "chains.receiveStopPositionReached",
                "drive.doReleaseStartFading" } },
        { 2, false, false,
            { "drive.doReleaseBreakAtTop", "chains.receiveStopPositionReached", "drive.doReleaseCancelFading" } },
        { 3, false, false,
            { "drive.doReleaseBreakAtBottom", "chains.receiveStopPositionReached", "drive.doReleaseCancelFading" } },
        { 9, false, false,
            { "drive.doReleaseCancelFading", "chains.receiveStopPositionReached", "drive.doReleaseCancelFading" } },
        { 1, true, true, { "drive.doReleaseStartFading" } },
        { 1, false, true, {} },
    };
    // Drops the creation lines, so the first case is compared with its own calls only.
    mLog.take();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.fading ? " fading" : "") + (c.skip ? " skip" : ""));
        USPI::RcUspDualLayeredCommandPtr command
            = USP::CUspDualLayeredCommand::create(10, 0.0, 0.0, 0.0, 0.0, 0.0, false);
        // Kind and flag travel inside the command. The controller is given nothing else about the
        // stop but the skip argument.
        command->setBreakMode(c.kind);
        command->setBreakFlag(c.fading);
        onSwc([&] { mController->handleFadeAndBreak(command, c.skip); });
        EXPECT_EQ(mLog.take(), c.calls);
    }
}

// One table serves two passes: with the parts present each call must reach exactly one double, and
// without them it must do nothing and answer false.
TEST_F(SewingController, ForwardersReachTheirPartAndDoNothingWithoutIt)
{
    // call is the full log line expected, and run performs the forwarding. Void operations return
    // false from their lambda, so the second pass can treat them like those with a result.
    struct CCase {
        const char* call;
        std::function<bool(ISewingController&)> run;
    };
    // Receives the pattern from notifyPatternSelected. It must outlive the table, whose lambda
    // holds a reference to it.
    std::int32_t out = 0;
    // Turns a parameterless void member into a runner that answers false. It goes through the
    // ISewingController interface, so the virtual dispatch to the test controller is exercised as
    // well.
    const auto call = [](void (ISewingController::*op)()) {
        return [op](ISewingController& c) {
            (c.*op)();
            return false;
        };
    };
    // The counterpart for bool members: the operation's own answer is passed through, and so it is
    // checked in the pass without parts.
    const auto ask = [](bool (ISewingController::*op)()) { return [op](ISewingController& c) { return (c.*op)(); }; };
    using C = ISewingController;
    const CCase cases[] = {
        { "drive.doCancelFading",
            [](ISewingController& c) {
                c.doCancelFading();
                return false;
            } },
        { "drive.doConfirmReadyForStart",
            [](ISewingController& c) {
                c.doConfirmReadyForStart(1);
                return false;
            } },
        { "drive.doSetConditionsForVSRMode",
            [](ISewingController& c) {
                c.doSetConditionsForVSRMode();
                return false;
            } },
        { "drive.doSetConditionsForSewingMode",
            [](ISewingController& c) {
                c.doSetConditionsForSewingMode();
                return false;
            } },
        { "drive.doDisableStart",
            [](ISewingController& c) {
                c.doDisableStart();
                return false;
            } },
        { "drive.doEnableStart",
            [](ISewingController& c) {
                c.doEnableStart();
                return false;
            } },
        { "drive.doReleaseNeedleToggle", [](ISewingController& c) { return c.doReleaseNeedleToggle(); } },
        { "drive.doSetSpeedRestriction",
            [](ISewingController& c) {
                c.doSetSpeedRestriction(3);
                return false;
            } },
        { "drive.doUnregisterMainDrive",
            [](ISewingController& c) {
                c.doUnregisterMainDrive();
                return false;
            } },
        { "drive.doRevokeConditions",
            [](ISewingController& c) {
                c.doRevokeConditions();
                return false;
            } },
        { "drive.doStartFading",
            [](ISewingController& c) {
                c.startFading();
                return false;
            } },
        { "worker.doForcedFeedStep", [](ISewingController& c) { return c.doForcedFeedStep(false); } },
        { "worker.doDisableAxisMoves",
            [](ISewingController& c) {
                c.doDisableAxisMoves();
                return false;
            } },
        { "worker.doEnterSilentMode",
            [](ISewingController& c) {
                c.doEnterSilentMode();
                return false;
            } },
        { "worker.doUpdateThreadTension",
            [](ISewingController& c) {
                c.doUpdateThreadTension();
                return false;
            } },
        { "worker.hasFabricFeedX", [](ISewingController& c) { return c.hasFabricFeedX(); } },
        { "worker.isTieUpRequested", [](ISewingController& c) { return c.isTieUpRequested(); } },
        { "worker.requestLMSReset",
            [](ISewingController& c) {
                c.requestLMSReset();
                return false;
            } },
        { "worker.insertTieUpCommand",
            [](ISewingController& c) {
                c.insertTieUpCommand();
                return false;
            } },
        { "worker.setMyWaitForLMS",
            [](ISewingController& c) {
                c.setMyWaitForLMS(true);
                return false;
            } },
        { "worker.valueFromLMSReceived",
            [](ISewingController& c) {
                c.valueFromLMSReceived();
                return false;
            } },
        { "snapshot.getSnapShot", [](ISewingController& c) { return bool(c.getStitchSnapShot(true)); } },
        { "snapshot.requestCompleteSnapShot",
            [](ISewingController& c) {
                c.resetStitchSnapShot();
                return false;
            } },
        { "snapshot.requestPatternSnapShot",
            [](ISewingController& c) {
                c.restartStitchSnapShot(1);
                return false;
            } },
        { "snapshot.clearSnapShot",
            [](ISewingController& c) {
                c.completeStitchSnapShot();
                return false;
            } },
        { "snapshot.sendSnapShot", [](ISewingController& c) { return c.sendStitchSnapShotData(0, 1.0); } },
        { "starter.restartAtCurrentPosition",
            [](ISewingController& c) {
                c.restartCombination(0);
                return false;
            } },
        { "starter.reset",
            [](ISewingController& c) {
                c.resetCombinationStarter();
                return false;
            } },
        { "bus.forceNotification",
            [](ISewingController& c) {
                c.doForceNotification();
                return false;
            } },
        { "bus.enterAbsoluteCoordsActive",
            [](ISewingController& c) {
                c.notifyEnterAbsoluteCoords();
                return false;
            } },
        { "operations.observeFunctionChainSecuring",
            [](ISewingController& c) { return c.observeFunctionChainSecuring(); } },
        { "operations.observeTieUpStitches",
            [](ISewingController& c) {
                c.observeTieUpStitches(true);
                return false;
            } },
        { "stitch manager.enterEditing",
            [](ISewingController& c) {
                c.notifyStitchManagerEdit();
                return false;
            } },
        { "stitch manager.queryPatternSelected",
            [&out](ISewingController& c) { return c.notifyPatternSelected(out); } },
        { "stitch manager.quitEditing", call(&C::notifySewingFinished) },
        { "drive.doSetConditionsForFreeHandSewingMode", call(&C::doSetConditionsForFreeHandSewingMode) },
        { "drive.doSetConditionsForServiceBalanceAdjustmentMode",
            call(&C::doSetConditionsForServiceBalanceAdjustmentMode) },
        { "drive.doSetConditionsForThreadlessStitchingMode", call(&C::doSetConditionsForThreadlessStitchingMode) },
        { "drive.doRegisterMainDriveForVSR", call(&C::doRegisterMainDriveForVSR) },
        { "drive.doRegisterMainDriveForVSRFreeHandSewing", call(&C::doRegisterMainDriveForVSRFreeHandSewing) },
        { "drive.doRegisterMainDriveForRegularSewing", call(&C::doRegisterMainDriveForRegularSewing) },
        { "drive.doRevokeSpeedRestriction", call(&C::doRevokeSpeedRestriction) },
        { "drive.doRevokeConditionsForThreadlessSitchingMode", call(&C::doRevokeConditionsForThreadlessSitchingMode) },
        { "drive.doRegisterImmediatelyBeforeStart", call(&C::registerImmediatelyBeforeStart) },
        { "drive.doUnregisterImmediatelyBeforeStart", call(&C::unregisterImmediatelyBeforeStart) },
        { "worker.doEnableAxisMoves", call(&C::doEnableAxisMoves) },
        { "worker.doExitSilentMode", call(&C::doExitSilentMode) },
        { "worker.doUpdateCurrentStitch",
            [](ISewingController& c) {
                c.doUpdateCurrentStitch(2, true);
                return false;
            } },
        { "worker.doUpdatePresserFootPressure",
            [](ISewingController& c) {
                c.doUpdatePresserFootPressure(0.5F);
                return false;
            } },
        { "worker.doUpdateUpperFeedY", call(&C::doUpdateUpperFeedY) },
        { "worker.doForceProcessTrigger", call(&C::doForceProcessTrigger) },
        { "worker.hasNeedleBarClutch", ask(&C::hasNeedleBarClutch) },
        { "worker.queryCommandSupplier", [](ISewingController& c) { return c.queryCommandSupplier() == 7; } },
        { "worker.isInTriggerWindow", ask(&C::isInTriggerWindow) },
        { "worker.notifyStitchPatternParameter",
            [](ISewingController& c) {
                c.notifyStitchPatternParameter(number(PARI::SEW_SCALE_X, 1.0F));
                return false;
            } },
        { "worker.updateClutchInvolvement", call(&C::updateClutchInvolvement) },
        { "worker.refreshClutchInvolvement", call(&C::refreshClutchInvolvement) },
        { "worker.setClutchInvolvementEnabled",
            [](ISewingController& c) { return c.setClutchInvolvementEnabled(true); } },
        { "worker.setClutchRequest",
            [](ISewingController& c) {
                c.setClutchRequest(true);
                return false;
            } },
        { "worker.isArgumentAccepted", [](ISewingController& c) { return c.isArgumentAccepted("1"); } },
        { "worker.passToCommandSupplier",
            [](ISewingController& c) {
                c.passToCommandSupplier(1);
                return false;
            } },
        { "worker.setBaseAxisFlag",
            [](ISewingController& c) {
                c.setBaseAxisFlag(true);
                return false;
            } },
        { "worker.releaseTieUpStitches", call(&C::releaseTieUpStitches) },
        { "worker.resetNeedleBarClutch", call(&C::resetNeedleBarClutch) },
        { "worker.releaseConfiguredTieUpStitches",
            [](ISewingController& c) {
                c.releaseConfiguredTieUpStitches(0);
                return false;
            } },
        { "worker.applyNeedleBarClutch", call(&C::applyNeedleBarClutch) },
        { "worker.setVSRInsertSecuringStitchesIsActive",
            [](ISewingController& c) {
                c.setVSRInsertSecuringStitchesIsActive(true);
                return false;
            } },
        { "worker.setNeedleBarClutchState",
            [](ISewingController& c) {
                c.setNeedleBarClutchState(true);
                return false;
            } },
        { "worker.requestTieUp", call(&C::requestTieUp) },
        { "worker.setCommandSupplierFlag",
            [](ISewingController& c) {
                c.setCommandSupplierFlag(1);
                return false;
            } },
        { "snapshot.buildCurrentSnapShot", ask(&C::sendStitchSnapShot) },
        { "snapshot.requestCompleteSnapShot 2",
            [](ISewingController& c) {
                c.updateStitchSnapShot(1, 2);
                return false;
            } },
        { "operations.observeParameters",
            [](ISewingController& c) {
                // An empty set suffices, since the operation table double records the call without
                // looking into it. The set lives just for this call.
                PARI::CRwParamSet set;
                return c.observeParameters(set);
            } },
        { "operations.stopObservingParameters",
            [](ISewingController& c) {
                PARI::CRwParamSet set;
                return c.stopObservingParameters(set);
            } },
        { "operations.releaseInsertSecuringStitchesInSingleMode", ask(&C::releaseInsertSecuringStitchesInSingleMode) },
        { "operations.observeInsertSecuringStitchesInSingleMode", ask(&C::observeInsertSecuringStitchesInSingleMode) },
        { "operations.observeVSRInsertSecuringStitches",
            [](ISewingController& c) {
                c.observeVSRInsertSecuringStitches(true);
                return false;
            } },
    };
    make();
    mLog.take();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.call);
        // The result is not looked at in this pass, because it varies with the doubles. The log
        // must hold exactly the one line, so a forwarder that calls a second part would fail here.
        onSwc([&] { c.run(*mController); });
        EXPECT_THAT(mLog.take(), ElementsAre(c.call));
    }
    // Deletes the first controller and discards its deletion lines, so the second pass starts with
    // an empty log.
    onSwc([this] { mController.reset(); });
    mLog.take();

    // Without the parts every forwarder to them does nothing and answers
    // false.
    make(false);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.call);
        // rfind with position 0 tests whether the name starts with "stitch manager". Those calls
        // go to the fixture's stitch manager, which exists without the parts too, so neither an
        // empty log nor a false answer can be expected of them.
        const bool stitchManager = std::string(c.call).rfind("stitch manager", 0) == 0;
        // Starts as true, so the expected false has to come from the call itself.
        bool result = true;
        onSwc([&] { result = c.run(*mController); });
        if (!stitchManager) {
            EXPECT_FALSE(result);
            EXPECT_THAT(mLog.take(), IsEmpty());
        }
        // The stitch manager cases do write a line even here; it is dropped so that it does not
        // count against the next case.
        mLog.take();
    }
}

// Walks one controller through its compound operations and compares result, part calls and
// processor calls for each. The cases depend on their order: entering the combination mode comes
// before the stop and the exit that need it, and deinitialising comes last because it removes the
// adapters.
TEST_F(SewingController, CompositeOperationsAskTheirPartsInOrder)
{
    make();
    // The operation table and the adapters are connected in this step, so the cases below start
    // from an initialised controller.
    onSwc([this] { mController->doInitialize(); });
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    // Supplies the allowed needle range from which the restricted X range is worked out. The mode
    // changes send that range to the processor, the "range" entries below.
    publish(PARI::CParameterPtr(new PARI::CParameter(
        PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double> { -4.5, 4.5 }))));
    // Set to true so that leaving the combination mode has something to switch off. That exit
    // writes false back to the processor, which is checked at the end of the test.
    processor.mControlLinks[PARI::SEW_MULTI_PATTERN_MOVE]
        = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MULTI_PATTERN_MOVE, new PARI::CVariant(true)));
    const std::string range = "range " + std::to_string(PARI::SEW_RESTRICTED_RANGE_X);
    struct CCase {
        const char* name;
        std::function<bool()> run;
        bool result;
        std::vector<std::string> calls;
        std::vector<std::string> processorCalls;
    };
    const CCase cases[] = {
        // The function chains' answer replaces the worker's.
        { "doFinishTieUp", [this] { return mController->doFinishTieUp(); }, false,
            { "worker.doFinishTieUp", "chains.finishTieUp" }, {} },
        { "resetFunctionChains", [this] { return mController->resetFunctionChains(); }, true,
            { "chains.resetFunctionChains" }, {} },
        { "prepareCurrentStitchUpdate", [this] { return mController->prepareCurrentStitchUpdate(); }, true,
            { "worker.prepareCurrentStitchUpdate", "worker.doUpdateCurrentStitch" }, {} },
        { "selectStitchTypeShifter",
            [this] { return mController->selectStitchTypeShifter(number(PARI::SEW_SCALE_X, 1.0F)); }, true,
            { "worker.selectStitchTypeShifter", "worker.applyThreadTensionStrategies" }, {} },
        { "selectStitchPatternShifter",
            [this] { return mController->selectStitchPatternShifter(number(PARI::SEW_SCALE_X, 1.0F)); }, true,
            { "worker.selectStitchPatternShifter", "worker.applyThreadTensionStrategies" }, {} },
        { "applyThreadTensionStrategies",
            [this] { return mController->applyThreadTensionStrategies(number(PARI::SEW_SCALE_X, 1.0F)); }, true,
            { "bus.requestMaxDifferenceCoordsRecalculation", "worker.applyThreadTensionStrategies" }, {} },
        { "prepareForNewCombination",
            [this] {
                // Beyond the two part calls this makes the processor resynchronise, hence the
                // "resync" in the processor list.
                mController->prepareForNewCombination();
                return false;
            },
            false, { "worker.resetSecuringStitches", "snapshot.resetElementPointerRepeats" }, { "resync" } },
        { "doEnableParameterQueue",
            [this] {
                mController->doEnableParameterQueue();
                return false;
            },
            false, { "bus.forceNotification" }, {} },
        { "setMsgBusAllowed",
            [this] {
                // Both directions in one case: allowing subscribes and then forces a notification,
                // forbidding unsubscribes. The query in between makes sure that the first call
                // took effect before it is undone.
                mController->setMsgBusAllowed(true);
                const bool allowed = mController->isMsgBusAllowed();
                mController->setMsgBusAllowed(false);
                return allowed && !mController->isMsgBusAllowed();
            },
            // The configured enabled-state and disabled-state periods, in that order.
            true, { "bus.subscribe 333 100 cold", "bus.forceNotification", "bus.unsubscribe" }, {} },
        // The start stays off while the combination is empty.
        { "doEnableStart with an empty combination",
            [this, &processor] {
                // The combination is empty for this call alone. The flag is put back at once,
                // since later cases use the same processor.
                processor.mCombinationEmpty = true;
                mController->doEnableStart();
                processor.mCombinationEmpty = false;
                return false;
            },
            false, {}, {} },
        { "unregisterImmediatelyBeforeStart",
            [this] {
                // The returned state is false because the registration has just been removed. The
                // next case restores it and expects true, so the pair leaves the controller as it
                // was.
                mController->unregisterImmediatelyBeforeStart();
                return mController->isImmediatelyBeforeStartRegistered();
            },
            false, { "drive.doUnregisterImmediatelyBeforeStart" }, {} },
        { "registerImmediatelyBeforeStart",
            [this] {
                mController->registerImmediatelyBeforeStart();
                return mController->isImmediatelyBeforeStartRegistered();
            },
            true, { "drive.doRegisterImmediatelyBeforeStart" }, {} },
        // A null parameter is the program's own fault: reported, not queued.
        { "addChangedParameter without a parameter",
            [this] {
                // Earlier assertions are taken away first, so the count of one belongs to the null
                // parameter. The pending count is compared before and after, since other cases may
                // have left values waiting.
                mTrace->takeAssertions();
                const std::size_t pending = mController->getParameterChangedQueue()->getPendingCount();
                mController->addChangedParameter(PARI::CParameterPtr());
                return mTrace->takeAssertions().size() == 1
                    && mController->getParameterChangedQueue()->getPendingCount() == pending;
            },
            true, {}, {} },
        { "notifyMachineStarted", [this] { return mController->notifyMachineStarted(); }, false,
            { "bus.disableSnapshot" }, {} },
        { "notifyImmediatelyBeforeStartFailed",
            [this] {
                // A failed start is wound up like a stop: the drive releases its stop position,
                // the chains hear that the machine stopped, and the snapshot disabled at the start
                // is enabled again. The combination mode is not on yet, so no return to editing
                // follows.
                mController->notifyImmediatelyBeforeStartFailed(0);
                return false;
            },
            false, { "drive.doReleaseStopPositionReached", "chains.receiveMachineStopped", "bus.enableSnapshot" },
            {} },
        { "doEnterCombinationMode",
            [this] {
                // The mode is sent to the processor and to the worker, and the supply restarts at
                // the pattern. The X range is then worked out anew, which gives the "range" entry
                // after "combination mode".
                mController->doEnterCombinationMode();
                return mController->isCombinationMode();
            },
            true,
            { "worker.doForcedFeedStep", "worker.setCombinationMode", "starter.restartAtCurrentPattern",
                "worker.releaseConfiguredTieUpStitches", "snapshot.requestCompleteSnapShot",
                "bus.requestMaxDifferenceCoordsRecalculation" },
            { "combination mode", range } },
        // In combination mode a stop goes back to editing.
        { "notifyMachineStopped", [this] { return mController->notifyMachineStopped(); }, false,
            { "drive.doReleaseStopPositionReached", "chains.receiveMachineStopped", "bus.enableSnapshot",
                "stitch manager.enterEditing" },
            {} },
        { "doExitCombinationMode",
            [this] {
                // In addition to the steps of entering, a snapshot is requested before the change
                // and another after it, and the move flag is written to the processor before
                // "single mode".
                mController->doExitCombinationMode();
                return mController->isCombinationMode();
            },
            false,
            { "snapshot.requestCompleteSnapShot", "worker.doForcedFeedStep", "worker.setCombinationMode",
                "starter.restartAtCurrentPattern", "worker.releaseConfiguredTieUpStitches",
                "snapshot.requestCompleteSnapShot", "bus.requestMaxDifferenceCoordsRecalculation" },
            { "value " + std::to_string(PARI::SEW_MULTI_PATTERN_MOVE) + " layer 2", "single mode", range } },
        // Its adapters are gone: the segment change no longer activates.
        { "doDeinitialize",
            [this] {
                // Activating afterwards answers false, since the adapter for the segment change no
                // longer exists. The same call is checked to succeed on an initialised controller
                // in the adapter test.
                mController->doDeinitialize();
                return mController->activateVFSegmentChange(true);
            },
            false, { "drive.doRevokeAllRestrictions", "drive.doRevokeConditions" }, {} },
    };
    mLog.take();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        processor.mCalls.clear();
        // Preset to the opposite of what is expected, so a step that never ran cannot pass by
        // chance.
        bool result = !c.result;
        onSwc([&] { result = c.run(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mLog.take(), c.calls);
        EXPECT_EQ(processor.mCalls, c.processorCalls);
    }
    // Of all the cases only the exit from the combination mode wrote a value, the move flag, and
    // it wrote false.
    ASSERT_EQ(processor.mValues.size(), 1U);
    EXPECT_FALSE(processor.mValues[0]->getValue(PARI::LAYER_TEMP)->getBool());
}

// Checks how the supply is readied before a start. Normally the worker is notified; with the
// restart flag set the processor prepares the current pattern in its place, unless a combination
// is being edited. Starting the stitch manager and forcing a notification follow in either case.
TEST_F(SewingController, BeforeTheStartTheSupplyIsPreparedWhereItIsToGoOn)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    // The current pattern, which shows up as the 2 in "prepare 2".
    processor.mPattern = 2;
    struct {
        bool restartHere;
        bool combination;
        bool editing;
        bool leftRange;
        std::vector<std::string> calls;
        std::vector<std::string> processorCalls;
    } const cases[] = {
        { false, false, false, false,
            { "worker.notifyImmediatelyBeforeStart", "stitch manager.startSewing", "bus.forceNotification" }, {} },
        { true, false, false, false, { "stitch manager.startSewing", "bus.forceNotification" }, { "prepare 2" } },
        { true, true, false, false, { "stitch manager.startSewing", "bus.forceNotification" }, { "prepare 2" } },
        // An edited combination starts afresh.
        { true, true, true, false,
            { "worker.notifyImmediatelyBeforeStart", "stitch manager.startSewing", "bus.forceNotification" }, {} },
        // A needle range left while running sends the snapshot first.
        { false, false, false, true,
            { "snapshot.buildCurrentSnapShot", "worker.notifyImmediatelyBeforeStart", "stitch manager.startSewing",
                "bus.forceNotification" },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.restartHere) + std::to_string(c.combination) + std::to_string(c.editing)
            + std::to_string(c.leftRange));
        onSwc([&] {
            // The controller is reused from case to case, so the mode is set explicitly in both
            // directions and not taken from the case before.
            if (c.combination)
                mController->doEnterCombinationMode();
            else
                mController->doExitCombinationMode();
            // Leaving the range is recorded only while the motor runs. The motor is therefore
            // switched on for the report and off again before the start is notified.
            drive()->mRunning = c.leftRange;
            mController->notifyPositionInRange(!c.leftRange);
            drive()->mRunning = false;
            // Set last in the preparation, after the mode change, so that nothing before the start
            // can use it up.
            mController->setMyRestartAtCurrentPosition(c.restartHere);
        });
        mStitchManager.mEditing = c.editing;
        // The mode change wrote lines to both logs. They are removed so that the lists below
        // contain the start alone.
        mLog.take();
        processor.mCalls.clear();
        onSwc([this] { mController->notifyImmediatelyBeforeStart(1); });
        EXPECT_EQ(mLog.take(), c.calls);
        EXPECT_EQ(processor.mCalls, c.processorCalls);
        // Both flags hold for one start. Were they kept, the next start would again go on at the
        // position or send a snapshot without need.
        EXPECT_FALSE(mController->getMyRestartAtCurrentPosition());
        EXPECT_FALSE(mController->isNeedleRangeLeftWhileRunning());
    }
}

// Mode 0 gives the button to reverse sewing and mode 1 to back stepping. The function that is not
// chosen is switched off first, and while the temporary reverse is not allowed the chosen one
// stays off too, as the second and third case show.
TEST_F(SewingController, TheHeadFrameButtonChoosesBetweenReverseSewingAndBackStepping)
{
    make();
    onSwc([this] { mController->doInitialize(); });
    const PARI::PARAM_ID notAllowed = PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED;
    // The trace of the activation calls is used as evidence, as it shows switching off as well as
    // on, even where no registration results.
    const std::string reverse = "CSewingController::activateVFReverseSewingStartStop( ";
    const std::string back = "CSewingController::activateVFBackSteppingPressedReleased( ";
    struct {
        std::int32_t mode;
        bool reverseNotAllowed;
        std::vector<std::string> switched;
    } const cases[] = {
        { 0, false, { back + "false )", reverse + "true )" } },
        { 0, true, { back + "false )" } },
        { 1, true, { reverse + "false )", back + "false )" } },
        { 1, false, { reverse + "false )", back + "true )" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.reverseNotAllowed ? " not allowed" : ""));
        // The permission is read from the processor's state outputs, as a number in which 1 means
        // not allowed.
        mProcessorManager.mProcessor.mStateOutputs[notAllowed] = number(notAllowed, c.reverseNotAllowed ? 1.0F : 0.0F);
        // traced searches all records, so those of the previous case have to go, otherwise its
        // lines would count here too.
        mTrace->records.clear();
        bool result = true;
        onSwc([&] { mController->setHeadFrameButtonMode(c.mode, result); });
        EXPECT_TRUE(result);
        std::vector<std::string> switched;
        // Tries the four possible lines and collects those that were traced. This shows which
        // calls took place but not their order, so both lists are sorted before they are compared.
        for (const std::string& line : { back + "false )", reverse + "true )", reverse + "false )", back + "true )" })
            if (traced(line))
                switched.push_back(line);
        std::sort(switched.begin(), switched.end());
        std::vector<std::string> expected = c.switched;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(switched, expected);
        // The extra line about back stepping belongs to the one combination in which it is really
        // switched on: mode 1 with the reverse allowed.
        EXPECT_EQ(traced("setHeadFrameButtonMode()  back stepping"), c.mode == 1 && !c.reverseNotAllowed);
    }
}

// A reverse in progress ends when its key function is switched off.
TEST_F(SewingController, SwitchingReverseSewingOffEndsTheReverse)
{
    make();
    onSwc([this] { mController->doInitialize(); });
    // Drains the log and keeps the executed input operations only, so calls to the drive or the
    // bus client do not disturb the comparison.
    const auto executed = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : mLog.take())
            if (line.find(".execute") != std::string::npos)
                lines.push_back(line);
        return lines;
    };
    executed();
    // The double's name contains the enumerator's value, so the expected line is built from it and
    // follows if the enumeration is reordered.
    const std::string stop
        = "in" + std::to_string(static_cast<int>(SWC::ESwcAdapterOperation::TemporaryReverseSewingStop)) + ".execute";
    // Switching on merely makes the key available; no operation runs until the key is used or the
    // function is switched off.
    onSwc([this] { mController->activateVFReverseSewingStartStop(true); });
    EXPECT_THAT(executed(), IsEmpty());
    // Going from on to off executes the stop operation once, so a reverse that is still held
    // cannot go on without a key to end it.
    onSwc([this] { mController->activateVFReverseSewingStartStop(false); });
    EXPECT_THAT(executed(), ElementsAre(stop));
    // Off while off: nothing to end.
    onSwc([this] { mController->activateVFReverseSewingStartStop(false); });
    EXPECT_THAT(executed(), IsEmpty());
}

// The pointer consists of pattern, segment and action. With a selection in force it is the
// processor's position 1, 2, 3. While deselected it is the start of the selected pattern, 4, 0, 0,
// and with -1, no selected pattern, the start of the current one, 1, 0, 0.
TEST_F(SewingController, TheElementPointerFollowsTheSelectionWhileDeselected)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    processor.mPattern = 1;
    processor.mSegment = 2;
    processor.mAction = 3;
    CParameterLog bus;
    struct {
        bool deselected;
        std::int32_t selected;
        std::vector<std::int32_t> pointer;
    } const cases[] = {
        { false, 4, { 1, 2, 3 } },
        { true, 4, { 4, 0, 0 } },
        { true, -1, { 1, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deselected) + " " + std::to_string(c.selected));
        mStitchManager.mDeselected = c.deselected;
        processor.mSelectedPattern = c.selected;
        bus.mParameters.clear();
        onSwc([this] { mController->notifyElementPointer(false); });
        // The pointer goes out through the parameter queue, so a period has to pass before it is
        // on the bus.
        oxf::test::advance(340ms);
        ASSERT_EQ(bus.mParameters.size(), 1U);
        EXPECT_EQ(bus.mParameters[0]->getId(), PARI::SEW_ELEMENT_POINTER_INDEX);
        // The value is a vector, which the text lines show only as "-", so the parameter itself is
        // read.
        EXPECT_EQ(bus.mParameters[0]->getValue(PARI::LAYER_TEMP)->getIntVector(), c.pointer);
    }
    // Switched off, no pointer goes out.
    publish(
        PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE, new PARI::CVariant(false))));
    // The listener heard the switch being published, so it is cleared after that and not before.
    bus.mParameters.clear();
    onSwc([this] { mController->notifyElementPointer(false); });
    oxf::test::advance(340ms);
    EXPECT_THAT(bus.mParameters, IsEmpty());
}

// On demand while active works as a switch-off: the worker resets the stitches, 0 is published and
// the answer is false. On demand while inactive, or another mode at any state, inserts them and
// publishes 1. Without a request nothing happens.
TEST_F(SewingController, SecuringStitchesOnDemandWhileActiveAreInsertedAtTheNeedle)
{
    make();
    CParameterLog bus;
    const std::string active = std::to_string(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE);
    struct {
        const char* name;
        PARI::CParameterPtr request;
        float published;
        bool result;
        std::vector<std::string> calls;
        std::vector<std::string> queued;
    } const cases[] = {
        { "no request", PARI::CParameterPtr(), 1.0F, false, {}, {} },
        { "on demand while active", number(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 4.0F), 1.0F, false,
            { "worker.resetSecuringStitches" }, { active + "=0" } },
        { "on demand", number(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 4.0F), 0.0F, true,
            { "worker.insertSecuringStitches" }, { active + "=1" } },
        { "another mode while active", number(PARI::SEW_SECURING_STITCH_MODE, 4.0F), 1.0F, true,
            { "worker.insertSecuringStitches" }, { active + "=1" } },
    };
    mLog.take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The active state is taken from the latest published value, so it is set this way before
        // each case, and the line it causes is cleared.
        publish(number(PARI::ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE, c.published));
        bus.mLines.clear();
        bool result = !c.result;
        onSwc([&] { result = mController->insertSecuringStitches(c.request, 1, 2, 3); });
        // The new state is queued and not sent at once, so it is visible only after a period.
        oxf::test::advance(340ms);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mLog.take(), c.calls);
        EXPECT_EQ(bus.mLines, c.queued);
    }
}

// A stitch counts as a step stitch if its width is at most the given percentage of its length. The
// width here is 4, from -2 to 2: with length 4 the ratio 100 allows 4 and 99 allows 3.96, which is
// too little; with length 8 the ratio 50 allows 4 again. A length of 0 is never a step stitch.
TEST_F(SewingController, AStepStitchIsOneNoWiderThanTheRatioAllowsForItsLength)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    // Both scales must be present for an answer, so they are set to 1, which leaves the ranges as
    // they are.
    processor.mControlLinks[PARI::SEW_SCALE_X] = number(PARI::SEW_SCALE_X, 1.0F);
    processor.mControlLinks[PARI::SEW_SCALE_Y] = number(PARI::SEW_SCALE_Y, 1.0F);
    worker()->mRanges[ESwcAxisRole::NeedlePositionX] = { -2.0F, 0.0F, 0.0F, 2.0F, 0, 0, 0, 0 };
    struct {
        float ratio;
        float lengthMm;
        bool stepStitch;
    } const cases[] = {
        { 100.0F, 4.0F, true },
        { 99.0F, 4.0F, false },
        { 50.0F, 8.0F, true },
        { 100.0F, 0.0F, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + " " + std::to_string(c.lengthMm));
        publish(number(PARI::SEW_STEP_STITCH_RECOGNITION_SL_SW_RATIO, c.ratio));
        // The stitch length is the upper end of this range, not its whole span, so the 4 in the
        // table is the length that is compared.
        worker()->mRanges[ESwcAxisRole::FabricFeedY] = { -c.lengthMm, 0.0F, 0.0F, c.lengthMm, 0, 0, 0, 0 };
        EXPECT_EQ(mController->isStepStitch(), c.stepStitch);
    }
    // Without the scale of Y the length cannot be worked out, and the answer is false and not a
    // guess.
    processor.mControlLinks.erase(PARI::SEW_SCALE_Y);
    EXPECT_FALSE(mController->isStepStitch());
}

TEST_F(SewingController, LengthControlIsOnInModesTwoFiveAndSix)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    // No control link for the mode exists yet, which counts as off.
    EXPECT_FALSE(mController->isLengthControlMode());
    for (const std::int32_t mode : { 0, 1, 2, 3, 4, 5, 6, 7 }) {
        SCOPED_TRACE(mode);
        processor.mControlLinks[PARI::SEW_LENGTH_CONTROL_MODE]
            = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode)));
        EXPECT_EQ(mController->isLengthControlMode(), mode == 2 || mode == 5 || mode == 6);
    }
}

TEST_F(SewingController, ParametersSentAtOnceBypassTheQueue)
{
    make();
    // Stopping the queue makes the difference visible: whatever reaches the bus from here on has
    // gone around it.
    onSwc([this] { mController->flushParameterQueue(); });
    CParameterLog bus;
    const std::string scaleX = std::to_string(PARI::SEW_SCALE_X);
    onSwc([this] {
        // Publishes the tie-up stitches as 1 directly, the single line expected below.
        mController->initTieUpStitches();
        // Nothing was published of it: nothing to send again.
        mController->sendParameterChanged(PARI::SEW_SCALE_X);
    });
    EXPECT_THAT(bus.mLines, ElementsAre(std::to_string(PARI::SEW_TIE_UP_STITCHES) + "=1"));
    publish(number(PARI::SEW_SCALE_X, 3.0F));
    bus.mLines.clear();
    onSwc([this] {
        // Only the id is given: the latest published value, 3, is sent again. In the block above
        // the same call stayed silent because no value had been published.
        mController->sendParameterChanged(PARI::SEW_SCALE_X);
        // A null parameter is passed over without a line, and the call after it still works.
        mController->sendParameterChangedRef(PARI::CParameterPtr());
        mController->sendParameterChangedRef(number(PARI::SEW_SCALE_Y, 4.0F));
    });
    EXPECT_THAT(bus.mLines, ElementsAre(scaleX + "=3", std::to_string(PARI::SEW_SCALE_Y) + "=4"));
    EXPECT_TRUE(traced("Parameters published with   1   elements"));
}

// The tolerance is the width of one step: the span of the range divided by its number of steps.
// Without step counts it falls back to 0.1.
TEST_F(SewingController, TheToleranceOfAnAxisWithoutStepsAddsATenth)
{
    make();
    worker()->mRanges[ESwcAxisRole::NeedlePositionX] = { -4.5F, 0.0F, 0.0F, 4.5F, 0, 0, 0, 0 };
    EXPECT_FLOAT_EQ(mController->getRestrictedRangeXTolerance(), 0.1F);
    // A span of 9 over 90 steps, here counted downwards, makes 0.1 for a step.
    worker()->mRanges[ESwcAxisRole::NeedlePositionX] = { -4.5F, 0.0F, 0.0F, 4.5F, 45, 0, 0, -45 };
    EXPECT_FLOAT_EQ(mController->getRestrictedRangeXTolerance(), 0.1F);
    // For Y the span counts only upwards.
    worker()->mRanges[ESwcAxisRole::FabricFeedY] = { -6.0F, 0.0F, 0.0F, 6.0F, 60, 0, 0, -60 };
    EXPECT_FLOAT_EQ(mController->getRestrictedRangeYTolerance(), 0.1F);
    // Counted upwards, a span of 12 over 480 steps makes 0.025.
    worker()->mRanges[ESwcAxisRole::FabricFeedY] = { -6.0F, 0.0F, 0.0F, 6.0F, -240, 0, 0, 240 };
    EXPECT_FLOAT_EQ(mController->getRestrictedRangeYTolerance(), 0.025F);
}

// The call has no effect on securing data; it leaves one trace and one assertion, so a caller that
// depends on it is noticed.
TEST_F(SewingController, TheUnsupportedThreadCutterOverrideIsReported)
{
    make();
    onSwc([this] { mController->overrideSecuringStitchesForImmediatelyBeforeThreadCutter(); });
    EXPECT_TRUE(
        traced("CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()  no handler available"));
    // Taking the assertion both counts it and removes it, so the expected report does not remain
    // behind.
    EXPECT_EQ(mTrace->takeAssertions().size(), 1U);
}

// The two overrides must not be mixed up at the processor. The first carries the parameter set, of
// which the line shows one element, and the back-kick variant takes none.
TEST_F(SewingController, EachSecuringOverrideReachesItsOwnProcessorVariant)
{
    make();
    PARI::CRwParamSet securing;
    securing.addParameter(number(PARI::SEW_SECURING_STITCH_MODE, 4.0F));
    std::vector<std::string>& calls = mProcessorManager.mProcessor.mCalls;
    onSwc([&] {
        calls.clear();
        mController->overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd(securing);
        mController->overrideSecuringStitchDataForFunctionChainFootControllerBackKick();
    });
    EXPECT_EQ(calls, (std::vector<std::string> { "override securing 1", "override back kick" }));
}

// The counts are divided by the tool resolution and the fraction is cut off. At the start 900 /
// 333 is 2.7 and posts 2; with 100 it posts 9. A resolution of 0 would mean a division by zero, so
// it is ignored and 100 stays in force.
TEST_F(SewingController, ALengthMeasurementKeepsTheLastGoodToolResolution)
{
    make();
    mLog.take();
    onSwc([this] { mController->setLMSSensorValue(1.0F); });
    publish(number(PARI::SEW_LMS_TOOL_RESOLUTION, 100.0F));
    onSwc([this] { mController->setLMSSensorValue(1.0F); });
    publish(number(PARI::SEW_LMS_TOOL_RESOLUTION, 0.0F));
    onSwc([this] { mController->setLMSSensorValue(1.0F); });
    // 900 counts by 333 at start, then by 100, which stays for the 0.
    EXPECT_THAT(mLog.take(), ElementsAre("lms.post 2", "lms.post 9", "lms.post 9"));
    EXPECT_EQ(mController->getLMSToolResolution(), 100);
    // An error: a record's fifth byte is its type.
    EXPECT_TRUE(std::any_of(mTrace->records.begin(), mTrace->records.end(), [](const std::string& record) {
        return record.find("tool resolution 0 ignored, keeping 100") != std::string::npos && record.size() > 4
            && record[4] == static_cast<char>(TCSI::eTraceError);
    }));
}

// Each activation registers the ids of its function, and repeating an active one registers
// nothing. The second back-stepping call therefore adds no entry, and the second "2, 3" pair in
// the list belongs to reverse sewing, which uses the same two ids.
TEST_F(SewingController, TheAdaptersCarryTheirFunctionIdsAndActivateOnce)
{
    make();
    onSwc([this] { mController->doInitialize(); });
    // The initialise step activates the securing chain's function.
    EXPECT_THAT(mController->mRegistrations, ElementsAre("register 42"));
    mController->mRegistrations.clear();
    onSwc([this] {
        EXPECT_TRUE(mController->activateVFBackSteppingPressedReleased(true));
        EXPECT_TRUE(mController->activateVFBackSteppingPressedReleased(true));
        EXPECT_TRUE(mController->activateVFReverseSewingStartStop(true));
        EXPECT_TRUE(mController->activateVFSegmentChange(true));
        EXPECT_TRUE(mController->activateVFPatternTemporaryBreakAtEnd(true));
        EXPECT_TRUE(mController->activateVFFunctionChainTemporaryBreakAtEnd(true));
        EXPECT_TRUE(mController->activateVFActionTemporaryImmediatelyInsertSecuringStitches(true));
        EXPECT_TRUE(mController->activateVFFunctionChainFootControllerBackKick(true));
        // Reverse stepping has no adapter to activate here: it answers false and registers
        // nothing.
        EXPECT_FALSE(mController->activateVFReverseSteppingPressedReleased(true));
    });
    EXPECT_THAT(mController->mRegistrations,
        ElementsAre("register 2", "register 3", "register 2", "register 3", "register 1", "register 12", "register 47",
            "register 48", "register 49"));
    EXPECT_TRUE(traced("CSewingController::activateVFBackSteppingPressedReleased( true )  und  activated = true"));

    // Switching the securing chain off resets the chains first; switching
    // off what is off only traces.
    mController->mRegistrations.clear();
    mLog.take();
    onSwc([this] {
        // The first call resets the chains and unregisters. The second finds the function off and
        // does neither, so one entry in each list is expected from two calls.
        mController->activateVFFunctionChainSecuring(false);
        mController->activateVFFunctionChainSecuring(false);
    });
    EXPECT_THAT(mLog.take(), ElementsAre("chains.resetFunctionChains"));
    EXPECT_THAT(mController->mRegistrations, ElementsAre("unregister"));
}

// The id of a parameter selects the key function to switch. A parameter without a function, such
// as SEW_SCALE_X, still answers true but registers nothing.
TEST_F(SewingController, VirtualFunctionsFollowTheirParameters)
{
    make();
    onSwc([this] { mController->doInitialize(); });
    mController->mRegistrations.clear();
    onSwc([this] {
        EXPECT_TRUE(mController->setStateOfVirtualFunction(PARI::SEW_SCALE_X, true));
        EXPECT_TRUE(mController->setStateOfVirtualFunction(PARI::SEW_SEGMENT_CHANGE, true));
    });
    EXPECT_THAT(mController->mRegistrations, ElementsAre("register 1"));
    mController->mRegistrations.clear();
    // Model 2 steps back; others sew in reverse.
    publish(number(PARI::ZEL_MODEL, 2.0F));
    onSwc([this] { mController->setStateOfVirtualFunction(PARI::SEW_BACK_STEPPING, true); });
    EXPECT_THAT(mController->mRegistrations, ElementsAre("register 2", "register 3"));
}

// A PC may publish any parameter with a value of any type on the bus.
TEST_F(SewingController, PublishedValuesOfAnotherTypeCountAsNone)
{
    make();
    onSwc([this] { mController->doInitialize(); });
    mController->mRegistrations.clear();
    mLog.take();
    // Builds a parameter whose value is a text, the wrong type for each of the parameters in the
    // loop below.
    const auto text
        = [](PARI::PARAM_ID id) { return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant("abc"))); };
    // These are settings that the controller reads as a number or a switch. Each of them must now
    // be treated as if it had not been published, so the defaults apply.
    for (const PARI::PARAM_ID id : { PARI::SEW_HEAD_FRAME_BUTTON_MODE, PARI::SEW_LMS_TOOL_RESOLUTION,
             PARI::SEW_STEP_STITCH_RECOGNITION_SL_SW_RATIO, PARI::SEW_GENERATE_EXP_DEDICATED,
             PARI::SEW_PATTERN_OVERALL_WIDTH, PARI::SEW_IGNORE_SCALING_RESTRICTION,
             PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE })
        publish(text(id));
    publish(number(PARI::ZEL_MODEL, 2.0F));
    bool stepStitch = true;
    // The two results start opposite to what is expected, so both have to be set by the calls.
    bool fullRange = false;
    onSwc([&] {
        // The head-frame mode is taken as absent: the model decides.
        mController->setStateOfVirtualFunction(PARI::SEW_BACK_STEPPING, true);
        mController->setLMSSensorValue(1.0F);
        stepStitch = mController->isStepStitch();
        mController->initCombination(0);
        // A text is no false switch: the range is worked out in full and
        // the element pointer goes out.
        fullRange = mController->updateRestrictedRangeX(true);
        // The queue is stopped before the pointer is added, so that it waits until the listener
        // below exists.
        mController->getParameterChangedQueue()->stop();
        mController->notifyElementPointer(false);
    });
    EXPECT_THAT(mController->mRegistrations, ElementsAre("register 2", "register 3"));
    EXPECT_FALSE(stepStitch);
    EXPECT_TRUE(fullRange);
    // The resolution from the start stays, as a text does not replace it.
    EXPECT_EQ(mController->getLMSToolResolution(), 333);
    EXPECT_THAT(mLog.take(), ::testing::Not(::testing::Contains("stitch manager.generateDedicatedExport")));
    EXPECT_TRUE(mTrace->assertions.empty());
    // Created only now, so it does not hear the texts published above, and the lines come from the
    // queue alone.
    CParameterLog bus;
    onSwc([this] { mController->restartParameterQueueTimer(); });
    oxf::test::advance(340ms);
    // The pointer arrived, and being a vector it shows as "-". The rest of the queue is of no
    // interest here, so the line need only be contained.
    EXPECT_THAT(bus.mLines, ::testing::Contains(std::to_string(PARI::SEW_ELEMENT_POINTER_INDEX) + "=-"));
}

// The message begins with the level, followed by the text after "Info:". Where the caller gives no
// text, the overload's own signature takes its place, so neither form sends an empty message.
TEST_F(SewingController, TheErrorHandlerSendsItsLevelAndText)
{
    make();
    CExceptionLog screens;
    CSwcErrorHandler& handler = *mController->getErrorHandler();
    handler.doError(USPI::EError(1), "broken");
    handler.doWarning(USPI::EWarning(1), "odd");
    handler.doError(USPI::EError(1), PARI::SEW_SCALE_X);
    handler.doWarning(USPI::EWarning(1));
    EXPECT_THAT(screens.mTexts,
        ElementsAre("ErrorLevel\r\n Info: broken", "WarningLevel\r\n Info: odd",
            "ErrorLevel\r\n Info: CSwcErrorHandler::doError(USPI::EError Code, PARI::PARAM_ID aParamId)",
            "WarningLevel\r\n Info: CSwcErrorHandler::doWarning(USPI::EWarning Code)"));
}

// Calls the callback object as the processor would and follows each call to the part behind it.
// The notifications run on the controller's thread, while the two queries are asked directly.
TEST_F(SewingController, TheProcessorCallbacksReachTheController)
{
    make();
    mLog.take();
    CSewingControllerCB& callback = *mController->getUserCB();
    EXPECT_FALSE(callback.securingStitchesLoaded());
    // Sideways motion is generated on a machine whose worker has a fabric feed X.
    EXPECT_TRUE(callback.queryUserOption());
    EXPECT_THAT(mLog.take(), ElementsAre("worker.hasFabricFeedX"));
    onSwc([&] {
        callback.combinationRemoved();
        callback.aboutToEditCombination();
        callback.patternModified(2);
        // The tie-up sequence's end finishes the tie-up in the worker
        // and in the function chains.
        callback.queryForGeneratorFirst();
    });
    EXPECT_THAT(mLog.take(),
        ElementsAre("drive.doDisableStart", "stitch manager.enterEditing", "snapshot.requestPatternSnapShot",
            "worker.doFinishTieUp", "chains.finishTieUp"));

    // The observers reach the operation table once the initialise step gave it.
    onSwc([this] {
        // Called before the initialise step, when the observer has no operation table yet. It must
        // simply come through; the line it might leave is not compared.
        mController->getControlInputCB()->onChangeValue(PARI::SEW_SCALE_X);
        mController->doInitialize();
        // Registers the observers with the processor. It comes after the initialise step, so they
        // already have the table when the processor calls them.
        mController->doRegisterCB();
    });
    mLog.take();
    ASSERT_EQ(mProcessorManager.mProcessor.mControlInputObservers.size(), 1U);
    // Goes through the registered observer, not the controller's own pointer, which proves that
    // the right object was registered. Control inputs end in the onCL operations and state outputs
    // in the onSO ones.
    mProcessorManager.mProcessor.mControlInputObservers[0]->onChangeValue(PARI::SEW_SCALE_X);
    mProcessorManager.mProcessor.mStateOutputObservers[0]->onExitScope(PARI::SEW_SCALE_X);
    EXPECT_THAT(mLog.take(), ElementsAre("operations.onCLChangeValue", "operations.onSOExitScope"));
    // Preparing a mode change removes the observers, so the processor no longer reports changes
    // while the mode is being switched.
    onSwc([this] { mController->doPrepareModeChange(); });
    EXPECT_THAT(mProcessorManager.mProcessor.mControlInputObservers, IsEmpty());
    EXPECT_FALSE(mController->isObserverRegistered());
}

// The range message is heard in either state, but the controller passes it on only with the VSR
// mode active. The same message is sent twice to show that the mode alone makes the difference.
TEST_F(SewingController, TheVSRRangeIsPublishedOnlyInAVSRMode)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    ASLI::CMsgASLRange::Sender range;
    range.send(1000U, 5000U, 0.5F);
    // The message is handled on another thread, so the processor's list may be read only after
    // settling. This holds above all for the check that nothing arrived.
    oxf::test::settle();
    EXPECT_THAT(processor.mCalls, IsEmpty());
    mController->setVSRModeActive(true);
    range.send(1000U, 5000U, 0.5F);
    oxf::test::settle();
    const std::string measure = std::to_string(PARI::SEW_SCALE_MEASURE_Y);
    // The value is written before its range, and both go to the same parameter.
    EXPECT_THAT(processor.mCalls, ElementsAre("value " + measure + " layer 2", "range " + measure));
    // Drops the message that the channel keeps, so the range does not reach a listener of a later
    // test.
    ASLI::CMsgASLRange::channel().clearKeptMessage();
}

TEST_F(SewingController, TheRestrictedRangeGoesToTheProcessorWhenItChangesOrIsForced)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    const PARI::PARAM_ID id = PARI::SEW_RESTRICTED_RANGE_X;
    // The range now in force, value 0 within -4.5 to 4.5. The new bounds are compared with these
    // limits.
    processor.mControlLinks[id] = PARI::CParameterPtr(
        new PARI::CParameter(id, new PARI::CVariant(0.0F), new PARI::CVariant(-4.5F), new PARI::CVariant(4.5F)));
    const auto range = [](std::vector<double> bounds) {
        return PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::move(bounds))));
    };
    CConditionLog conditions;
    onSwc([&] {
        // Its outer bounds are the ones already in force and nothing is forced, so the processor
        // is left alone.
        mController->setRestrictedRangeX(range({ -4.5, 0.0, 4.5 }), false);
        EXPECT_THAT(processor.mCalls, IsEmpty());
        // The same bounds again, but forced: this is the first of the two range calls.
        mController->setRestrictedRangeX(range({ -4.5, 4.5 }), true);
        // Not forced but different, so it is sent as well. The checks below read -2 and 2 from
        // this second call.
        mController->setRestrictedRangeX(range({ -2.0, 2.0 }), false);
        // An empty vector has no bounds to send and adds no range call, so the count stays at two.
        mController->setRestrictedRangeX(range({}), false);
    });
    EXPECT_THAT(processor.mCalls, ElementsAre("range " + std::to_string(id), "range " + std::to_string(id)));
    ASSERT_EQ(processor.mRanges.size(), 2U);
    EXPECT_FLOAT_EQ(processor.mRanges[1]->getMinValue()->getFloat(), -2.0F);
    EXPECT_FLOAT_EQ(processor.mRanges[1]->getMaxValue()->getFloat(), 2.0F);
    EXPECT_THAT(conditions.mLines, ElementsAre("2 not fulfilled"));
}

// With the motor running the request is answered true but carries out no step, so the true does
// not mean that a combination was initialised. At standstill the chains are reset first, and the
// worker is then brought to the start.
TEST_F(SewingController, ACombinationIsNotInitialisedWhileTheMotorRuns)
{
    make();
    drive()->mRunning = true;
    mLog.take();
    // Starts as false, so the true in the running case has to come from the call.
    bool result = false;
    onSwc([&] { result = mController->initCombination(0); });
    EXPECT_TRUE(result);
    EXPECT_THAT(mLog.take(), IsEmpty());
    drive()->mRunning = false;
    onSwc([&] { result = mController->initCombination(0); });
    EXPECT_TRUE(result);
    EXPECT_THAT(mLog.take(),
        ElementsAre("chains.resetFunctionChains", "worker.handleRestartSegment", "worker.resetSecuringStitches",
            "worker.doRestartActuations", "worker.setClutchInvolvementEnabled"));
}

// Pins the order in which the parts are started. The start is disabled on the drive only after the
// drive has been started, and the bus client gets its links to the other parts last.
TEST_F(SewingController, TheInitialiseStepStartsThePartsAndLeavesEmptyTestPinsOut)
{
    make();
    mLog.take();
    bool result = false;
    onSwc([&] { result = mController->doInitialize(); });
    EXPECT_TRUE(result);
    EXPECT_THAT(mLog.take(),
        ElementsAre("starter.startBehavior", "worker.doStartBehavior", "drive.startBehavior", "lms.startBehavior",
            "chains.startFunctionChains", "bus.startBehavior", "drive.doDisableStart", "bus.setParts"));
    // No pin name is configured, so there is no output behind it. Setting the pin must then do
    // nothing.
    EXPECT_EQ(mController->getTestPin1(), nullptr);
    onSwc([&] { mController->setTestPin1(1); });

    // Without its parts the step fails but runs through.
    onSwc([this] { mController.reset(); });
    // With no parts to start, the result is false, yet the step runs to its end and leaves a
    // controller that can be taken down normally.
    make(false);
    onSwc([&] { result = mController->doInitialize(); });
    EXPECT_FALSE(result);
}

// A digital output that may fail its start, and a registry of such points.
class CTestPinPoint : public IOPI::IDigitalOutput {
public:
    // starts decides what startup answers, which is the one property that separates a usable pin
    // from an unusable one here.
    explicit CTestPinPoint(bool starts)
        : mStarts(starts)
    {
    }
    bool disable() override { return true; }
    bool enable() override { return true; }
    bool startup() override { return mStarts; }
    std::int32_t getRangeMax() override { return 1; }
    std::int32_t getRangeMin() override { return 0; }
    bool setValue(std::int32_t value) override
    {
        mValues.push_back(value);
        return true;
    }
    bool mStarts;
    // The values written, in order. An empty list proves that a pin was never driven.
    std::vector<std::int32_t> mValues;
};

class CTestPinPoints : public IOPI::IIOPointMGR {
public:
    IOPI::IAnalogInput* getAnalogInput(std::int32_t) override { return nullptr; }
    IOPI::IAnalogOutput* getAnalogOutput(std::int32_t) override { return nullptr; }
    IOPI::IDigitalInput* getDigitalInput(std::int32_t) override { return nullptr; }
    IOPI::IDigitalOutput* getDigitalOutput(std::int32_t) override { return nullptr; }
    IOPI::IHardwareTimer* getHardwareTimer(std::int32_t) override { return nullptr; }
    // The one lookup that works in this registry: by name, with null for an unknown one. The
    // getters by number give null throughout.
    IOPI::IIOPoint* getIOPoint(const std::string& name) override
    {
        const auto found = mPoints.find(name);
        return found != mPoints.end() ? found->second : nullptr;
    }
    IOPI::IIicDevice* getIicDevice() override { return nullptr; }
    IOPI::IMachinePosition* getMachinePosition() override { return nullptr; }
    IOPI::IStepper* getStepper(std::int32_t) override { return nullptr; }
    IOPI::ITouch* getTouch() override { return nullptr; }
    IOPI::IUartDevice* getUartDevice(std::int32_t) override { return nullptr; }
    IOPI::IWatchDog* getWatchDog() override { return nullptr; }
    bool hasIOPoint(const std::string& name) override { return mPoints.count(name) > 0; }
    IOPI::IGraphicScreen* getGraphicScreen() override { return nullptr; }
    // Does not own the points. They live on the test's stack, declared before the registry, and so
    // outlast it.
    std::map<std::string, IOPI::IIOPoint*> mPoints;
};

// A test pin names a digital output that must start to be driven.
TEST_F(SewingController, ATestPinIsAStartedDigitalOutputOfItsName)
{
    CTestPinPoint started(true);
    CTestPinPoint failing(false);
    CTestPinPoints points;
    points.mPoints["IO_Started"] = &started;
    points.mPoints["IO_Failing"] = &failing;
    // Registered before the controller is made, so it is in place when the initialise step looks
    // the names up.
    IOPI::IIOPointMGR::setInstance(&points);
    make();
    // The keys are set between make and doInitialize, because that step turns the names into
    // outputs. The value carries its own quotation marks, as a text in the configuration does.
    ASSERT_TRUE(test::setConfigurationKey(*mController->getItsCSwcConfiguration(), "TestPin1", "\"IO_Started\""));
    ASSERT_TRUE(test::setConfigurationKey(*mController->getItsCSwcConfiguration(), "TestPin2", "\"IO_Failing\""));
    onSwc([&] {
        mController->doInitialize();
        mController->setTestPin1(1);
        mController->setTestPin2(1);
    });
    EXPECT_EQ(mController->getTestPin1(), &started);
    EXPECT_EQ(started.mValues, (std::vector<std::int32_t> { 1 }));
    // The point exists but did not start, so it is not kept, and setTestPin2 has nothing to drive.
    // The empty value list confirms it from the side of the output.
    EXPECT_EQ(mController->getTestPin2(), nullptr);
    EXPECT_TRUE(failing.mValues.empty());
    // The controller holds a pointer to the started output, a local of this test. It must be gone
    // before the test ends, as TearDown would delete it only after the locals.
    onSwc([this] { mController.reset(); });
    IOPI::IIOPointMGR::clearInstance(&points);
}

// Follows four calls through to the processor: the running state, the command position, the clutch
// query and the preparation for sewing.
TEST_F(SewingController, TheMachineStateAndTheRestartPositionReachTheProcessor)
{
    make();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    onSwc([&] { mController->notifyMachineStarted(); });
    EXPECT_TRUE(processor.mMachineRunning);
    onSwc([&] { mController->notifyMachineStopped(); });
    EXPECT_FALSE(processor.mMachineRunning);

    // The supply restarts at the pattern unless it is to go on where it is.
    onSwc([&] {
        // The flag passed with the position means "start at the pattern". It is true by default
        // and false once the restart at the current position has been requested, which gives the
        // pairs 2, true and 3, false.
        EXPECT_TRUE(mController->notifyProcessorPosition(2));
        mController->setMyRestartAtCurrentPosition(true);
        EXPECT_TRUE(mController->notifyProcessorPosition(3));
    });
    EXPECT_EQ(processor.mCommandPositions, (std::vector<std::pair<std::int32_t, bool>> { { 2, true }, { 3, false } }));

    processor.mClutchCommand = true;
    bool clutch = false;
    onSwc([&] { clutch = mController->queryProcessorState(); });
    EXPECT_TRUE(clutch);
    onSwc([&] { EXPECT_TRUE(mController->prepareCombinationForSewing()); });
    EXPECT_EQ(processor.mSewingPreparations, 1);
}

// The stroke is 1.0 and the pattern reaches from -1.5 to 1.5, so its width is 3. As the stroke is
// smaller, the controller reports both numbers.
TEST_F(SewingController, AStrokeNarrowerThanThePatternIsRaisedToItsWidth)
{
    make();
    mLog.take();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    processor.mMaxDifferenceCoords[0] = 1.0;
    processor.mMaxDifferenceCoords[1] = -1.5;
    processor.mMaxDifferenceCoords[2] = 1.5;
    // The coordinates are marked valid, so the first call stays quiet for one reason only: the
    // combination is not processed yet.
    processor.mMaxDifferenceCoordsValid = true;
    // Nothing is asked of a combination not processed.
    onSwc([&] { mController->notifyMaxDifferenceCoords(false); });
    EXPECT_FALSE(traced("StichbreitenHub"));
    processor.mProcessed = true;
    onSwc([&] { mController->notifyMaxDifferenceCoords(true); });
    EXPECT_TRUE(traced("Pattern mit kleinerem StichbreitenHub ( 1 )  als Breite ( 3 )"));
    // Without the speed check the worker hears nothing.
    EXPECT_THAT(mLog.take(), IsEmpty());
}

// With the motor running the request to the worker still goes out. State 0 of the processor asks
// for the restricted feed range and state 1 for the full one, which the logged 0 and 1 show.
TEST_F(SewingController, TheProcessorsSidewayMotionGivesFeedXItsFullRange)
{
    make();
    mLog.take();
    SWCTest::CFakeProcessor& processor = mProcessorManager.mProcessor;
    drive()->mRunning = true;
    onSwc([&] { mController->updateSidewayMotion(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("worker.setFullFabricFeedXRange 0"));
    processor.mSidewayMotionState = 1;
    onSwc([&] { mController->updateSidewayMotion(false); });
    EXPECT_THAT(mLog.take(), ElementsAre("worker.setFullFabricFeedXRange 1"));
}

} // namespace
