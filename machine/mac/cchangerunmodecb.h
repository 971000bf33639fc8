#pragma once

#include "frame/symi/ichangerunmodecb.h"

namespace MAC {

class CModeController;
class CStartupModeInvestigator;

// Makes the mode controller the system's mode master: the system manager
// calls it from its own thread, and it only posts or forwards.
class CChangeRunModeCB : public SYMI::IChangeRunModeCB {
public:
    // Stores itself in the controller, which must be given.
    explicit CChangeRunModeCB(CModeController* modeController);
    ~CChangeRunModeCB() override;
    CChangeRunModeCB(const CChangeRunModeCB&) = delete;
    CChangeRunModeCB& operator=(const CChangeRunModeCB&) = delete;

    // Never expected: a program error.
    void onChangeRunModeRejected() override;
    // Starts the investigation when there is an investigator.
    void onInitializationDone() override;
    void onRunModeEntered(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

    void setInvestigator(CStartupModeInvestigator* investigator) { mInvestigator = investigator; }

private:
    CModeController* mModeController;
    CStartupModeInvestigator* mInvestigator = nullptr;
};

} // namespace MAC
