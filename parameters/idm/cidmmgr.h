#pragma once

#include "parameters/idmi/iidmmgr.h"

#include <memory>

namespace IDM {

class CSerialNumberControl;

// The serial number's manager ("IDM", 15): makes the serial-number control
// on its thread and reconciles the number in the read-configuration step.
class CIdmMGR : public IDMI::IIdmMGR {
public:
    CIdmMGR();
    ~CIdmMGR() override;

    std::string getName() const override { return "IDM"; }
    int getDefaultPriority() const override { return 15; }

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    // Whether the configuration object was loaded.
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    // The control's receivers leave on the manager's thread.
    void doTerminate() override;

    CSerialNumberControl* getControl() const { return mControl.get(); }

private:
    std::unique_ptr<CSerialNumberControl> mControl;
};

} // namespace IDM
