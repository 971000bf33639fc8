#pragma once

namespace TCSI {

class ITraceController;

// The trace control manager as the rest of the system sees it.
class ITraceControlMgr {
public:
    virtual ~ITraceControlMgr() = default;
    // The installed controller, or null.
    virtual ITraceController* getController() = 0;

    // Set by the manager's create step; null before and after it.
    static void setInstance(ITraceControlMgr* manager);
    static ITraceControlMgr* getInstance();
};

} // namespace TCSI
