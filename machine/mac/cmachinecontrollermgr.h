#pragma once

#include "machine/maci/cmsgmacpreparemodechange.h"
#include "machine/maci/cmsgmacsystemdocalibrate.h"
#include "machine/maci/imachinecontrollermgr.h"
#include "parameters/pari/cmsgparparameterchanged.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VER {
class Cversioninfo;
}

namespace MAC {

class CChangeRunModeCB;
class CMachineObserver;
class CMaintenanceWatchDog;
class CModeController;
class CStartupModeInvestigator;

// The machine controller's manager ("MAC", 25): makes the mode controller,
// the start-up investigator, the machine observer, the maintenance watchdog
// and the callback that makes the controller the mode master; publishes the software and storage figures, switches
// messaging on and runs the start-up scripts once the system is
// initialised; passes the calibrate and prepare-mode-change steps on as
// messages.
class CMachineControllerMGR : public MACI::CMsgMACSystemDoCalibrate::CMsgMACSystemDoCalibrateSender,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                              public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender,
                              public MACI::IMachineControllerMGR {
public:
    static constexpr const char* kName = "MAC";
    static constexpr int kOwnerId = 25;
    static constexpr const char* kStartupScripts = "startupscripts.zip";

    CMachineControllerMGR();
    ~CMachineControllerMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doPostCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void onSystemInitialized() override;
    void doPrepareModeChange(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CModeController* getModeController() const { return mModeController.get(); }
    CStartupModeInvestigator* getInvestigator() const { return mInvestigator.get(); }
    CChangeRunModeCB* getChangeRunModeCB() const { return mChangeRunModeCB.get(); }
    CMachineObserver* getMachineObserver() const { return mMachineObserver.get(); }
    CMaintenanceWatchDog* getMaintenanceWatchDog() const { return mMaintenanceWatchDog.get(); }

    // The figures of the initialised system.
    static std::int32_t versionNumber(const VER::Cversioninfo& version);
    static std::string versionText(const VER::Cversioninfo& version);
    // Whole kilobytes; 0 bytes count as 1.
    static std::int32_t kilobytes(std::uint64_t bytes);

protected:
    // The OS's memory figure in bytes.
    virtual std::uint64_t getMemorySize();

private:
    void publish(std::int32_t id, std::int32_t value);
    void publish(std::int32_t id, bool value);
    void publish(std::int32_t id, const std::string& value);

    std::unique_ptr<CChangeRunModeCB> mChangeRunModeCB;
    std::unique_ptr<CMachineObserver> mMachineObserver;
    std::unique_ptr<CMaintenanceWatchDog> mMaintenanceWatchDog;
    std::unique_ptr<CModeController> mModeController;
    std::unique_ptr<CStartupModeInvestigator> mInvestigator;
};

} // namespace MAC
