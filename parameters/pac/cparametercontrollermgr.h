#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>

namespace PAC {

class CParameterController;

// The parameter remote control: port 1 of the service protocol, thread
// owner "PAC".
class CParameterControllerMGR : public SYMI::ISubSystemMGR {
public:
    CParameterControllerMGR();
    ~CParameterControllerMGR() override;

    std::string getName() const override { return "PAC"; }
    int getDefaultPriority() const override { return 13; }

    // Makes the controller on the manager's thread.
    void doCreateSubSystem() override;
    // Opens port 1; false without the serial protocol or when it does not
    // open.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    // Starts the controller; one that cannot start fails the token.
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    // Closes port 1 and lets the controller go.
    void doTerminate() override;

    CParameterController* getController() const { return mController.get(); }

    // Stores the manager once and registers it with the system manager;
    // none or a second one is an assertion.
    static void registerInstance(CParameterControllerMGR* manager);
    static CParameterControllerMGR* getInstance();
    static void clearInstance(CParameterControllerMGR* manager);

private:
    // A step without a controller is a program error.
    bool hasController(int line) const;

    std::unique_ptr<CParameterController> mController;
};

} // namespace PAC
