#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>
#include <string>

namespace ASL {

class CASL;
class CMode;

// The stitch-regulator foot's manager ("ASL", 9): owns the main machine and
// the mode machine, both on its thread.
class CAutomaticStitchLengthMGR : public SYMI::ISubSystemMGR {
public:
    static constexpr const char* kName = "ASL";
    static constexpr int kOwnerId = 9;

    CAutomaticStitchLengthMGR();
    ~CAutomaticStitchLengthMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }
    int getOwnerId() const { return kOwnerId; }

    // Stores the manager once and registers it as a subsystem; a second one
    // or null is a program error.
    static void setInstance(CAutomaticStitchLengthMGR* manager);
    static CAutomaticStitchLengthMGR* getInstance();

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doCalibrate(SYMI::CConfirmationTokenPtr token) override;
    void doStart() override;
    void doPrepareModeChange(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;
    void doEnterProductionTestMode(SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;
    void doEnterAnyRunMode(
        SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, SYMI::CConfirmationTokenPtr token) override;

    CASL* getASL() const { return mASL.get(); }
    CMode* getMode() const { return mMode.get(); }

private:
    std::unique_ptr<CMode> mMode;
    std::unique_ptr<CASL> mASL;
};

} // namespace ASL
