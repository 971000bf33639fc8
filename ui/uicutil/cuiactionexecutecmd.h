#pragma once

#include "messaging/cmdi/ccmdexecuter.h"
#include "ui/uici/iuiaction.h"

#include <string>
#include <vector>

namespace UICUtil {

// Runs a command script: a text ending in ".xml" is a script path (an
// archive member as "archive.zip|member.xml"), any other text is the script
// itself. An exclusive action starts no second script while one of its own
// has not reported back. UI thread.
class CUIActionExecuteCmd : public UICI::IUIAction, public CMDI::CCmdExecuter::ICmdExecuterCB {
    class CRelay;

public:
    // A null text is a fault of the caller (reported).
    CUIActionExecuteCmd(const char* command, bool exclusive);
    // A script still running runs on and no longer reports here.
    ~CUIActionExecuteCmd() override;

    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    void onCmdExecuterFailed() override;
    void onCmdExecuterSuccessful() override;

    bool isRunning() const { return mRunning; }

private:
    std::string mCommand;
    bool mExclusive;
    bool mRunning = false;
    // One per script that has not reported back yet.
    std::vector<CRelay*> mRelays;
};

} // namespace UICUtil
