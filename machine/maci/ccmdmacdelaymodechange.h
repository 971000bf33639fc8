#pragma once

#include "frame/symi/csystemmodefilter.h"
#include "machine/maci/cmodereceivers.h"
#include "messaging/cmdi/ctypedcmd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MACI {

// Holds every mode change prepared while its nested commands run (TimeoutMs
// 0 refuses it, a positive value lets it go as refused after that long) and
// lets it go when they succeed; RefuseOnFail refuses it when they fail.
class CCmdMACDelayModeChange : public CMDI::CTypedSingleCmdHolder<CCmdMACDelayModeChange>,
                               public IPrepareModeChangeListener {
public:
    ZEL_COMMAND(CCmdMACDelayModeChange)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdMACDelayModeChange::mTimeoutMs),
            CMDI::optionalAttribute("RefuseOnFail", &CCmdMACDelayModeChange::mRefuseOnFail, false),
            CMDI::attribute("NestedCommands", &CCmdMACDelayModeChange::mNestedCommands));
    }

    ~CCmdMACDelayModeChange() override;

    void doExecute() override;
    void onCancel() override;
    void onTimeout() override;
    void onPrepareModeChange(const CMsgMACPrepareModeChange& message) override;

    std::int32_t mTimeoutMs = 0;
    bool mRefuseOnFail = false;
    CMDI::COwned<CMDI::ICmd> mNestedCommands;

    CMDI::COwned<CMDI::ICmd>& held() { return mNestedCommands; }

private:
    void onNestedEnd(bool successful) override;

    std::unique_ptr<CPrepareModeChangeReceiver> mReceiver;
    SYMI::CConfirmationTokenPtr mToken;
};

// Runs its nested commands when a mode change is prepared whose target is
// in the mode set (with NotSystemMode: is not), holding the change until
// they end: success lets it go, failure refuses it. Fails when no such
// preparation comes within TimeoutMs.
class CCmdMACPrepareModeChange : public CMDI::CTypedSingleCmdHolder<CCmdMACPrepareModeChange>,
                                 public IPrepareModeChangeListener {
public:
    ZEL_COMMAND(CCmdMACPrepareModeChange)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("TimeoutMs", &CCmdMACPrepareModeChange::mTimeoutMs),
            CMDI::attribute("RunMode", &CCmdMACPrepareModeChange::mRunMode),
            CMDI::attribute("SubMode", &CCmdMACPrepareModeChange::mSubMode),
            CMDI::attribute("NotSystemMode", &CCmdMACPrepareModeChange::mNotSystemMode),
            CMDI::attribute("NestedCommands", &CCmdMACPrepareModeChange::mNestedCommands));
    }

    ~CCmdMACPrepareModeChange() override;

    void doExecute() override;
    void onCancel() override;
    void onSessionSet() override;
    void onTimeout() override;
    void onPrepareModeChange(const CMsgMACPrepareModeChange& message) override;

    std::int32_t mTimeoutMs = 0;
    std::string mRunMode;
    std::string mSubMode;
    bool mNotSystemMode = false;
    CMDI::COwned<CMDI::ICmd> mNestedCommands;

    CMDI::COwned<CMDI::ICmd>& held() { return mNestedCommands; }

private:
    void onNestedEnd(bool successful) override;

    SYMI::CSystemModeFilter mSet;
    std::unique_ptr<CPrepareModeChangeReceiver> mReceiver;
    SYMI::CConfirmationTokenPtr mToken;
};

} // namespace MACI
