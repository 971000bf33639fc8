#pragma once

class OMThread;

namespace EBYI {

class IEbyDesign;
class IEbyHoop;

// The module command manager of the installed module generation: it makes
// the design driver, the module hoop and the module command creator that
// the embroidery manager registers.
class IModuleCmdMgr {
public:
    virtual ~IModuleCmdMgr() = default;
    // Once; the driver's receivers run on the thread.
    virtual IEbyDesign* createDesign(OMThread* thread) = 0;
    virtual IEbyHoop* createHoop() = 0;
    virtual void createCmdCreator() = 0;
    virtual void doPrepareTermination() = 0;
    virtual bool doReadConfiguration() = 0;
    virtual bool doResolveRelations() = 0;
};

// The installed manager, or null.
IModuleCmdMgr* getModuleCmdMgr();
// Installs it once; a second one or none is a program error.
void setModuleCmdMgr(IModuleCmdMgr* manager);
// Forgets the manager when it is this one (its removal).
void clearModuleCmdMgr(IModuleCmdMgr* manager);

} // namespace EBYI
