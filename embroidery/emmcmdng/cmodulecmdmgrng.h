#pragma once

#include "embroidery/emmcmd/cmodulecmdmgr.h"

#include <memory>

namespace EMMCmdUART {
class CSpeedStitchLength;
}

namespace EMMCmdNG {

// The module command manager of the next module generation: its design
// driver, module hoop, command creator and module EEPROM parameters, and
// the stored speed/stitch-length table and module model.
class CModuleCmdMgrNG : public EMMCmd::CModuleCmdMgr {
public:
    CModuleCmdMgrNG();
    // The table goes, and the hoop-change watch.
    ~CModuleCmdMgrNG() override;

    // A new driver on every call, with the table.
    EBYI::IEbyDesign* createDesign(OMThread* thread) override;
    EBYI::IEbyHoop* createHoop() override;
    void createCmdCreator() override;
    bool doReadConfiguration() override;
    bool doResolveRelations() override;

    EMMCmdUART::CSpeedStitchLength* getSpeedStitchLength() const { return mTable.get(); }

private:
    std::unique_ptr<EMMCmdUART::CSpeedStitchLength> mTable;
};

// At start-up: installs the manager when none is installed.
void installModuleCmdMgrNG();
// At shutdown: removes the manager when it is this generation's.
void removeModuleCmdMgrNG();

} // namespace EMMCmdNG
