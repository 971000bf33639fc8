#pragma once

#include <atomic>

#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/erunmodes.h"
#include "frame/thmi/ithreadowner.h"

namespace SYMI {

// The lifecycle of every component manager, driven step by step by its
// subsystem runner on the manager's own thread. The steps that may finish
// later take a token and are done when its last handle is released (or
// failed); the others are synchronous.
class ISubSystemMGR : public THMI::IThreadOwner {
public:
    ISubSystemMGR() = default;
    // Unregisters the manager from the thread manager.
    ~ISubSystemMGR() override;

    virtual void doCalibrate(CConfirmationTokenPtr token);
    virtual void doCreateSubSystem() = 0;
    // Never called by the system manager.
    virtual void doExtraStep();
    virtual void doEnterEmbroideryMode(CConfirmationTokenPtr token);
    virtual void doEnterEmbroideryMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterProductionTestMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterZumrixMode(CConfirmationTokenPtr token);
    virtual void doEnterZumrixMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterServiceMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterSetupMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterSewingMode(CConfirmationTokenPtr token);
    virtual void doEnterSewingMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterStitchRegulatorMode(CConfirmationTokenPtr token);
    virtual void doEnterStitchRegulatorMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterUICalibrationMode(CConfirmationTokenPtr token);
    virtual void doEnterUICalibrationMode(ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doInitialize(CConfirmationTokenPtr token) = 0;
    virtual void doPostCalibrate(CConfirmationTokenPtr token);
    virtual void doPrepareModeChange(CConfirmationTokenPtr token);
    virtual void doPrepareModeChange();
    virtual void doPrepareModeChange(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doPrepareTerminate(CConfirmationTokenPtr token);
    // False raises the system-wide fatal error.
    virtual bool doReadConfiguration() = 0;
    virtual bool doResolveRelations() = 0;
    virtual void doStart();
    virtual void doTerminate() = 0;
    virtual void onSystemFatalError();
    virtual void onSystemCalibrated();
    virtual void onSystemInitialized();
    virtual void doEnterAnyRunMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token);
    virtual void doEnterServiceOrSetupMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token);

    // Stores the mode and calls the entry hook of the run mode. Run modes
    // without a hook (7, 9 and unknown ones) are a failed assertion; the
    // token is released all the same, so the step completes.
    void doEnterRunMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token);

    ERunModes getRunMode() const { return mRunMode.load(); }
    ESYMISubModes getSubMode() const { return mSubMode.load(); }

protected:
    void setRunMode(ERunModes runMode) { mRunMode.store(runMode); }
    void setSubMode(ESYMISubModes subMode) { mSubMode.store(subMode); }

private:
    std::atomic<ERunModes> mRunMode { ERunModes::Sewing };
    std::atomic<ESYMISubModes> mSubMode { ESYMISubModes::Default };
};

} // namespace SYMI
