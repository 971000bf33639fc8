#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cumscmdreceiver.h"
#include "frame/symi/csystemmodefilter.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UMSCmd {

// Sets the session variable Variable to 1 while the shaft is in WindowName
// and to 0 outside, but only in the system modes RunMode and SubMode name
// (comma-separated, "*" for any); in other modes it is 0. The window's next
// message ends the command; the variable follows the window in those modes
// until the command is cancelled.
class CCmdUMSWindowStateInModeToVariable : public CMDI::CTypedCmd<CCmdUMSWindowStateInModeToVariable> {
public:
    ZEL_COMMAND(CCmdUMSWindowStateInModeToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSWindowStateInModeToVariable::mWindowName),
            CMDI::attribute("Variable", &CCmdUMSWindowStateInModeToVariable::mVariable),
            CMDI::attribute("RunMode", &CCmdUMSWindowStateInModeToVariable::mRunMode),
            CMDI::attribute("SubMode", &CCmdUMSWindowStateInModeToVariable::mSubMode));
    }

    void prepare() override;
    void doExecute() override;
    void onCancel() override;
    void onMessage(const UMSI::CMsgUMSPositionWindowReached& message);
    void onMessage(const MACI::CMsgMACSystemModeChanged& message);

    std::string mWindowName;
    std::string mVariable;
    std::string mRunMode;
    std::string mSubMode;

private:
    using CWindowReceiver
        = UMSI::CUMSCmdReceiver<UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
            UMSI::CMsgUMSPositionWindowReached, CCmdUMSWindowStateInModeToVariable>;
    using CModeReceiver = UMSI::CUMSCmdReceiver<MACI::CMsgMACSystemModeChanged::Receiver,
        MACI::CMsgMACSystemModeChanged, CCmdUMSWindowStateInModeToVariable>;

    bool passes(std::int32_t runMode, std::int32_t subMode) const;
    bool passesNow() const;
    void enterWindow();
    void leaveWindow();

    SYMI::CSystemModeFilter mFilter;
    // Made at the first execution, on the session's thread.
    std::unique_ptr<CWindowReceiver> mWindow;
    std::unique_ptr<CModeReceiver> mModes;
    std::string mRegistered;
};

} // namespace UMSCmd
