#pragma once

#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cumscmdreceiver.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <memory>
#include <string>

namespace UMSI {

// Sets the session variable Variable to 1 while the shaft is in WindowName
// and to 0 outside, at the window's next message, which ends the command.
// With UpdatePermanently the variable keeps following the window until the
// command is cancelled.
class CCmdUMSWindowStateToVariable : public CMDI::CTypedCmd<CCmdUMSWindowStateToVariable> {
public:
    ZEL_COMMAND(CCmdUMSWindowStateToVariable)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSWindowStateToVariable::mWindowName),
            CMDI::attribute("Variable", &CCmdUMSWindowStateToVariable::mVariable),
            CMDI::attribute("UpdatePermanently", &CCmdUMSWindowStateToVariable::mUpdatePermanently));
    }

    void doExecute() override;
    void onCancel() override;
    void onMessage(const CMsgUMSPositionWindowReached& message);

    std::string mWindowName;
    std::string mVariable;
    bool mUpdatePermanently = false;

private:
    using CWindowReceiver = CUMSCmdReceiver<CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
        CMsgUMSPositionWindowReached, CCmdUMSWindowStateToVariable>;

    void leaveWindow();

    // Made at the first execution, on the session's thread.
    std::unique_ptr<CWindowReceiver> mReceiver;
    std::string mRegistered;
};

} // namespace UMSI
