#pragma once

#include "frame/symi/isubsystemmgr.h"
#include "trace/tcs/itracecontrolmgr.h"

#include <memory>

namespace TCS {

class CMonitorCB;
class CTraceCB;
class CTraceController;

// The subsystem that owns the trace controller: creates it on its own
// thread "TCS" and opens the PC trace link's ports 80 and 81 for it.
class CTraceControlMGR : public TCSI::ITraceControlMgr, public SYMI::ISubSystemMGR {
public:
    CTraceControlMGR();
    ~CTraceControlMGR() override;

    // The subsystem singleton: set once by the start-up routine (twice or
    // null is a program error); registers the manager with the system
    // manager.
    static void setInstance(CTraceControlMGR* manager);
    static CTraceControlMGR* getInstance();

    std::string getName() const override { return "TCS"; }
    int getDefaultPriority() const override { return 26; }

    TCSI::ITraceController* getController() override;
    CTraceController* getTraceController() const { return mController.get(); }

    void doCreateSubSystem() override;
    void doInitialize(SYMI::CConfirmationTokenPtr token) override;
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

private:
    std::unique_ptr<CTraceController> mController;
    std::unique_ptr<CTraceCB> mTraceCB;
    std::unique_ptr<CMonitorCB> mMonitorCB;
};

} // namespace TCS
