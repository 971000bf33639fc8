#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "frame/sym/csubsystemlist.h"
#include "frame/symi/erunmodes.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthmthreadprioritybooster.h"
#include "frame/ver/cversioninfo.h"
#include "oxf/OMProtected.h"
#include "oxf/OMReactive.h"

class OMOSEventFlag;

namespace SYMI {
class ISubSystemMGR;
class IChangeRunModeCB;
} // namespace SYMI

namespace SYM {

// Takes every registered manager through the boot phases, the run-mode
// changes and the shutdown, one runner at a time, on the framework's main
// thread. It never calls a manager itself: each manager's runner does, on
// the manager's thread.
class CSystemMGR : public OMReactive, public SYMI::IManagerCB {
public:
    // A failed assertion when the instance exists (createInstance) or is
    // missing (getInstance).
    static void createInstance();
    static CSystemMGR* getInstance();
    static bool hasInstance();
    // Posts that all subsystems are registered and blocks until the
    // shutdown is over (500 ms after its last step).
    static void runSystem();

    // Any thread; each only posts an event (a refused post is a failed
    // assertion).
    void registerSubSystem(SYMI::ISubSystemMGR* manager);
    bool isSubSystemRegistered(const std::string& name);
    // Called by interface packages when they hand out their manager: during
    // the resolve phase that manager boots first.
    void resolveRelation(SYMI::ISubSystemMGR* manager);
    void receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::IChangeRunModeCB* callback);
    void terminate();
    void registerModeMaster(SYMI::IChangeRunModeCB* callback);

    // Owner of every step token the runners pass on.
    void onDone() override;
    void onFatalError() override;

    static constexpr unsigned kPauseMs = 500;
    static constexpr std::int32_t kStepLatencyTraceMs = 5;

private:
    CSystemMGR();
    ~CSystemMGR() override;

    struct Chart;

    void post(OMEvent* event);
    void addRunner(SYMI::ISubSystemMGR* manager);
    void sendNextStep();
    void enterRunMode();
    // The first step of a boot phase: the first runner's.
    void beginPhase();
    void beginResolving();
    void reportInitializationDone();
    void startPhase();
    void tracePhaseEnd(const char* phase);
    // In the phases in which a mode master may register.
    bool takeModeMaster(OMEvent& ev);
    void registerModeMasterAtCursor(SYMI::IChangeRunModeCB* callback);
    void handleFatalError();
    std::string nameAtCursor() const;

    OMProtected mLock;
    std::map<std::string, bool> mRegisteredNames;
    THM::CTHMThreadPriorityBooster mPriorityBooster;
    std::uint64_t mPhaseStart = 0;
    std::atomic<std::uint64_t> mLastDone { 0 };
    SYMI::ERunModes mRunMode = SYMI::ERunModes::Sewing;
    SYMI::ESYMISubModes mSubMode = SYMI::ESYMISubModes::Default;
    std::atomic<bool> mRelationsResolved { false };
    VER::Cversioninfo mVersion;
    CSubSystemList mSubSystems;
    SYMI::IChangeRunModeCB* mModeMaster = nullptr;

    OMChartPtr<Chart> mChart;
};

// The free front door of the composition root.
void runSystem();

} // namespace SYM
