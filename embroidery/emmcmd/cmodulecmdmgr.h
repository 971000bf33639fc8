#pragma once

#include "embroidery/ebyi/imodulecmdmgr.h"

namespace EMMCmd {

// What the module command managers of both generations share; the
// generation makes the design driver, the module hoop and the command
// creator with the module EEPROM parameters.
class CModuleCmdMgr : public EBYI::IModuleCmdMgr {
public:
    // Deletes the shared speed-parameter reader.
    ~CModuleCmdMgr() override;

    void createCmdCreator() override {}
    // The module EEPROM parameters go, then the command creator.
    void doPrepareTermination() override;
    // The module EEPROM parameters load their list when installed.
    bool doReadConfiguration() override;
    // Installed module EEPROM parameters need the persistence manager.
    bool doResolveRelations() override;
};

} // namespace EMMCmd
