#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame/symi/erunmodes.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthmthreadprioritybooster.h"
#include "oxf/OMReactive.h"

namespace SYMI {
class ISubSystemMGR;
}

namespace SYM {

// Drives one manager through its lifecycle on the manager's own thread: the
// system manager sends one event per step, the runner calls the manager,
// makes the tokens of the asynchronous steps, traces each step with its
// duration and reports back. After the terminate step it deletes itself,
// and the manager with it.
class CSubSystemRunner : public OMReactive, public SYMI::IManagerCB {
public:
    // Takes the manager over; runs on the manager's thread.
    CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::IManagerCB* owner);
    ~CSubSystemRunner() override;

    // Posting operations of the system manager; a refused post is a failed
    // assertion (not for the fatal error).
    void sendNextStep();
    void sendEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void sendPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void sendSystemCalibrated();
    void sendSystemInitialized();
    void sendTerminate();
    void sendFatalError();

    // Token owner: trace the step duration, then report to the owner.
    void onDone() override;
    void onFatalError() override;

    SYMI::ISubSystemMGR* getManager() const { return mManager; }
    bool isRelationsResolved() const { return mRelationsResolved; }
    void setRelationsResolved() { mRelationsResolved = true; }
    std::int32_t getListPosition() const { return mListPosition; }
    void setListPosition(std::int32_t position) { mListPosition = position; }

    // The duration line of a step: name + "::" + activity + " elapsed N ms",
    // with " (+W ms)" when the step began 5 ms or more after its request;
    // none for an empty activity, and none for a step under 1 ms that was
    // not kept waiting.
    static std::optional<std::string> formatStepDuration(
        const std::string& name, const std::string& activity, std::int32_t stepUs, std::int32_t waitUs);

private:
    struct Chart;

    // The steps.
    void beginStep(const char* operation, const std::string& activity);
    void traceStepDuration();
    // Drops any report still to come from the step under way.
    void closeStep();
    void createStep();
    bool resolveStep();
    bool readConfigurationStep();
    void initializeStep();
    void calibrateStep();
    void postCalibrateStep();
    void enterRunModeStep(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void startStep();
    void prepareModeChangeStep(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    void prepareTerminateStep();
    void terminateStep();
    // A shutdown leaving Registered or Booting.
    void noteShutdownDuringBoot();
    void systemInitialized();
    void post(OMEvent* event, bool assertRefusal);

    bool mRelationsResolved = false;
    // Runner thread only: the manager's resolve step succeeded; a shutdown
    // during the boot before that skips its shutdown steps.
    bool mManagerResolved = false;
    bool mSkipsShutdownSteps = false;
    std::string mActivity;
    // A step whose report is still to come. Only its first report is passed
    // on; a token of a step cut short by the shutdown or a fatal error may
    // report later and must not count towards the next phase.
    std::atomic<bool> mStepOpen { false };
    THM::CTHMThreadPriorityBooster mPriorityBooster;
    std::uint64_t mStepStart = 0;
    std::atomic<std::uint64_t> mRequestTime { 0 };
    std::int32_t mListPosition = 0;
    SYMI::ISubSystemMGR* mManager;
    SYMI::IManagerCB* mOwner;
    std::string mName;

    OMChartPtr<Chart> mChart;
};

} // namespace SYM
