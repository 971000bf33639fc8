#pragma once

#include "embroidery/ebyi/imodulecmdmgr.h"

namespace EMMCmd {

// What the module command managers of both generations share; the
// generation makes the design driver and the module hoop.
class CModuleCmdMgr : public EBYI::IModuleCmdMgr {
public:
    // Deletes the shared speed-parameter reader.
    ~CModuleCmdMgr() override;

    void createCmdCreator() override {}
    void doPrepareTermination() override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
};

} // namespace EMMCmd
