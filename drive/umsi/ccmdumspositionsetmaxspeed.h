#pragma once

#include "drive/umsi/cmsgumspositionsetmaxspeed.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace UMSI {

// Limits the shaft's speed in a window to MaxSpeed: the session variable of
// that name, else the number it reads as. The command wants the window from
// its preparation until it is cancelled.
class CCmdUMSPositionSetMaxSpeed : public CMDI::CTypedCmd<CCmdUMSPositionSetMaxSpeed> {
public:
    ZEL_COMMAND(CCmdUMSPositionSetMaxSpeed)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSPositionSetMaxSpeed::mWindowName),
            CMDI::attribute("MaxSpeed", &CCmdUMSPositionSetMaxSpeed::mMaxSpeed),
            CMDI::attribute("UseBrake", &CCmdUMSPositionSetMaxSpeed::mUseBrake),
            CMDI::attribute("Permanent", &CCmdUMSPositionSetMaxSpeed::mPermanent));
    }

    ~CCmdUMSPositionSetMaxSpeed() override;

    void prepare() override;
    void doExecute() override;
    void onCancel() override;

    std::string mWindowName;
    std::string mMaxSpeed;
    bool mUseBrake = false;
    bool mPermanent = false;

private:
    // Only wants the window; its messages change nothing.
    class CWindowReceiver : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
    public:
        void onMessage(const CMsgUMSPositionWindowReached&) override {}
    };

    void leaveWindow();

    std::unique_ptr<CWindowReceiver> mWindow;
    std::string mRegistered;
    CMsgUMSPositionSetMaxSpeed::Sender mSender;
};

} // namespace UMSI
