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
class CCmdMACLockSystemMode : public CMDI::CTypedCmdHolder<CCmdMACLockSystemMode>,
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
    void prepare() override;
    void onCancel() override;
    void onSessionSet() override;
    void onFailed() override { nestedEnded(false); }
    void onSuccessful() override { nestedEnded(true); }
    void onModeChanged(std::int32_t runMode, std::int32_t subMode) override;
    void onModeRefused(std::int32_t runMode, std::int32_t subMode) override;

    bool mBackToPreviousMode = false;
    CMDI::COwned<CMDI::ICmd> mNestedCommands;

private:
    void nestedEnded(bool successful);

    std::unique_ptr<CModeReceiver> mReceiver;
    bool mNestedRunning = false;
    bool mGoingBack = false;
};

} // namespace MACI
