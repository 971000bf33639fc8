#pragma once

#include "machine/kici/ikeyinputcontrolmgr.h"

#include <memory>
#include <string>

namespace KICS {

class CKeyInputControl;

// The key input's manager ("KIC", 11): makes the key input control in its
// create step; nothing else to do at boot.
class CKeyInputControlMGR : public KICI::IKeyInputControlMGR {
public:
    static constexpr const char* kName = "KIC";
    static constexpr int kOwnerId = 11;

    CKeyInputControlMGR();
    ~CKeyInputControlMGR() override;

    std::string getName() const override { return kName; }
    int getDefaultPriority() const override { return kOwnerId; }

    KICI::IKeyInputControl* getKeyInputControl() override;

    void doCreateSubSystem() override;
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    void doTerminate() override;

private:
    std::unique_ptr<CKeyInputControl> mControl;
};

} // namespace KICS
