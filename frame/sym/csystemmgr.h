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
#include "oxf/OMState.h"

class OMOSEventFlag;

namespace SYMI {
class ISubSystemMGR;
class IChangeRunModeCB;
} // namespace SYMI

namespace SYM {

class CSystemMGR_ROOT;
class CSystemMGR_WaitOnFirstSubSystemRegister;
class CSystemMGR_WaitOnSubSystemRegister;
class CSystemMGR_BootingSubSystems;
class CSystemMGR_CreatingSubSystems;
class CSystemMGR_ResolvingRelations;
class CSystemMGR_ReadingConfiguration;
class CSystemMGR_Initializing;
class CSystemMGR_Calibrating;
class CSystemMGR_Postcalibrating;
class CSystemMGR_Started;
class CSystemMGR_SettingRunMode;
class CSystemMGR_RunModeSet;
class CSystemMGR_PrepareModeChange;
class CSystemMGR_FatalErrorOccured;
class CSystemMGR_Terminate;
class CSystemMGR_PrepareTermination;
class CSystemMGR_Terminating;
class CSystemMGR_Pause;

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
    void receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                SYMI::IChangeRunModeCB* callback);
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

    friend class CSystemMGR_ROOT;
    friend class CSystemMGR_WaitOnFirstSubSystemRegister;
    friend class CSystemMGR_WaitOnSubSystemRegister;
    friend class CSystemMGR_BootingSubSystems;
    friend class CSystemMGR_CreatingSubSystems;
    friend class CSystemMGR_ResolvingRelations;
    friend class CSystemMGR_ReadingConfiguration;
    friend class CSystemMGR_Initializing;
    friend class CSystemMGR_Calibrating;
    friend class CSystemMGR_Postcalibrating;
    friend class CSystemMGR_Started;
    friend class CSystemMGR_SettingRunMode;
    friend class CSystemMGR_RunModeSet;
    friend class CSystemMGR_PrepareModeChange;
    friend class CSystemMGR_FatalErrorOccured;
    friend class CSystemMGR_Terminate;
    friend class CSystemMGR_PrepareTermination;
    friend class CSystemMGR_Terminating;
    friend class CSystemMGR_Pause;

    void post(OMEvent* event);
    void addRunner(SYMI::ISubSystemMGR* manager);
    void sendNextStep();
    void enterRunMode();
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
    std::atomic<std::uint64_t> mLastDone{0};
    SYMI::ERunModes mRunMode = SYMI::ERunModes::Sewing;
    SYMI::ESYMISubModes mSubMode = SYMI::ESYMISubModes::Default;
    std::atomic<bool> mRelationsResolved{false};
    VER::Cversioninfo mVersion;
    CSubSystemList mSubSystems;
    SYMI::IChangeRunModeCB* mModeMaster = nullptr;
    OMTimeoutHandle mPauseTimeout;

    std::unique_ptr<CSystemMGR_ROOT> mRoot;
    std::unique_ptr<CSystemMGR_WaitOnFirstSubSystemRegister> mWaitOnFirstSubSystemRegister;
    std::unique_ptr<CSystemMGR_WaitOnSubSystemRegister> mWaitOnSubSystemRegister;
    std::unique_ptr<CSystemMGR_BootingSubSystems> mBootingSubSystems;
    std::unique_ptr<CSystemMGR_CreatingSubSystems> mCreatingSubSystems;
    std::unique_ptr<CSystemMGR_ResolvingRelations> mResolvingRelations;
    std::unique_ptr<CSystemMGR_ReadingConfiguration> mReadingConfiguration;
    std::unique_ptr<CSystemMGR_Initializing> mInitializing;
    std::unique_ptr<CSystemMGR_Calibrating> mCalibrating;
    std::unique_ptr<CSystemMGR_Postcalibrating> mPostcalibrating;
    std::unique_ptr<CSystemMGR_Started> mStarted;
    std::unique_ptr<CSystemMGR_SettingRunMode> mSettingRunMode;
    std::unique_ptr<CSystemMGR_RunModeSet> mRunModeSet;
    std::unique_ptr<CSystemMGR_PrepareModeChange> mPrepareModeChange;
    std::unique_ptr<CSystemMGR_FatalErrorOccured> mFatalErrorOccured;
    std::unique_ptr<CSystemMGR_Terminate> mTerminate;
    std::unique_ptr<CSystemMGR_PrepareTermination> mPrepareTermination;
    std::unique_ptr<CSystemMGR_Terminating> mTerminating;
    std::unique_ptr<CSystemMGR_Pause> mPause;
};

// The free front door of the composition root.
void runSystem();

} // namespace SYM
