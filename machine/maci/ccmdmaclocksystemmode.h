#pragma once

#include "machine/maci/cmodereceivers.h"
#include "machine/maci/cmsgmaclocksystemmode.h"
#include "machine/maci/cmsgmacunlockandchangetoprevioussystemmode.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <memory>

namespace MACI {

// Holds the system mode locked while its nested commands run; then unlocks,
// or with BackToPreviousMode unlocks and goes back to the mode before,
// ending with that change's result.
class CCmdMACLockSystemMode : public CMDI::CTypedSingleCmdHolder<CCmdMACLockSystemMode>,
                              public CMsgMACLockSystemMode::Sender,
                              public CMsgMACUnlockAndChangeToPreviousSystemMode::Sender,
                              public IModeListener {
public:
    ZEL_COMMAND(CCmdMACLockSystemMode)

    static auto attributes()
    {
        return std::make_tuple(
            CMDI::optionalAttribute("BackToPreviousMode", &CCmdMACLockSystemMode::mBackToPreviousMode, false),
            CMDI::attribute("NestedCommands", &CCmdMACLockSystemMode::mNestedCommands));
    }

    void doExecute() override;
    void onCancel() override;
    void onModeChanged(std::int32_t runMode, std::int32_t subMode) override;
    void onModeRefused(std::int32_t runMode, std::int32_t subMode) override;

    bool mBackToPreviousMode = false;
    CMDI::COwned<CMDI::ICmd> mNestedCommands;

    CMDI::COwned<CMDI::ICmd>& held() { return mNestedCommands; }

private:
    void onNestedEnd(bool successful) override;

    std::unique_ptr<CModeReceiver> mReceiver;
    bool mGoingBack = false;
};

} // namespace MACI
