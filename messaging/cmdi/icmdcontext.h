#pragma once

namespace CMDI {

// Something the commands of one session share while it runs. The script
// executer tells every context of its session how the script ended.
class ICmdContext {
public:
    virtual ~ICmdContext() = default;
    virtual void onScriptFailed() {}
    virtual void onScriptSuccessful() {}
};

} // namespace CMDI
