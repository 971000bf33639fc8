#pragma once

#include "embroidery/emmcmd/cmodulecmdmgr.h"

namespace EMMCmdTansel {

class CEbyDesignSelector;
class CModuleCmdCreatorTansel;

// The module command manager start-up installs: its design driver and
// command creator hold both module generations and follow the attached
// module's serial number; the module hoop is the next generation's.
class CModuleCmdMgrTansel : public EMMCmd::CModuleCmdMgr {
public:
    CModuleCmdMgrTansel() = default;
    // The selector goes, then the creator when still installed.
    ~CModuleCmdMgrTansel() override;

    // Made once; later calls answer the same selector.
    EBYI::IEbyDesign* createDesign(OMThread* thread) override;
    EBYI::IEbyHoop* createHoop() override;
    void createCmdCreator() override;
    void doPrepareTermination() override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;

    CEbyDesignSelector* getDesignSelector() const { return mSelector; }
    CModuleCmdCreatorTansel* getCreator() const { return mCreator; }

private:
    CEbyDesignSelector* mSelector = nullptr;
    // Installed as the command creator; the installed slot owns it.
    CModuleCmdCreatorTansel* mCreator = nullptr;
};

// At start-up: replaces any installed manager by this generation's.
void installModuleCmdMgrTansel();
// At shutdown: removes the manager when it is this generation's.
void removeModuleCmdMgrTansel();

} // namespace EMMCmdTansel
