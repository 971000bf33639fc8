#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <memory>

namespace CSI {

class CCommandScriptInterpreter;

// The command-script interpreter's manager, thread owner "CSI": the
// interpreter, its variable handler and the scripts they run all live on
// its thread.
class CCommandScriptInterpreterMGR : public SYMI::ISubSystemMGR {
public:
    CCommandScriptInterpreterMGR();
    ~CCommandScriptInterpreterMGR() override;

    std::string getName() const override { return "CSI"; }
    int getDefaultPriority() const override { return 19; }

    void doCreateSubSystem() override;
    // Ports 2 and 22; a port that does not open leaves its service silent.
    bool doResolveRelations() override;
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    void doPrepareTerminate(SYMI::CConfirmationTokenPtr token) override;
    void doTerminate() override;

    CCommandScriptInterpreter* getInterpreter() const { return mInterpreter.get(); }

    // Stores the manager once and registers it with the system manager.
    static void registerInstance(CCommandScriptInterpreterMGR* manager);
    static CCommandScriptInterpreterMGR* getInstance();
    static void clearInstance(CCommandScriptInterpreterMGR* manager);

private:
    std::unique_ptr<CCommandScriptInterpreter> mInterpreter;
};

} // namespace CSI
