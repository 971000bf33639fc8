#pragma once

#include "parameters/pari/cmsgparclearparameterlayer.h"
#include "parameters/pari/cmsgparresetparametertofactory.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/iappscope.h"
#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

#include <cstdint>

namespace UICUtil {

// The base of the actions on the parameter settings as a whole. As a
// thing, create takes a reference to the action and terminate lets it go.
class CUIActionParamSettings : public UICI::IUIAction, public UICI::IUIThing {
public:
    bool create() override;
    void terminate() override;

private:
    bool mCreated = false;
};

// Asks for one value layer of all parameters to be cleared.
class CUIActionParamClearSettings : public CUIActionParamSettings,
                                    public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender {
public:
    explicit CUIActionParamClearSettings(std::int32_t layer)
        : mLayer(layer)
    {
    }
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    std::int32_t getLayer() const { return mLayer; }

private:
    std::int32_t mLayer;
};

// Asks for the parameters of the application scope to be reset to their
// factory values; a scope that takes in the sewing settings (8 or 12) also
// resets the stitch settings.
class CUIActionParamResetAllToFactory
    : public CUIActionParamSettings,
      public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender,
      public PARI::IAppScope,
      public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender {
public:
    static constexpr std::int32_t kStitchLayer = 2;
    static constexpr std::int32_t kStitchArgument = 1;

    explicit CUIActionParamResetAllToFactory(std::int32_t scope)
        : mScope(scope)
    {
    }
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    // The scope the reset-to-factory model offers: the query answers the
    // default, the setter keeps what it chose.
    void setAppScope(std::uint32_t scope) override { mScope = static_cast<std::int32_t>(scope); }
    std::int32_t getScope() const { return mScope; }

private:
    std::int32_t mScope;
};

// Asks for the settings to be stored. Its own action replaces the
// container's: actions added to it do not run. As a thing it readies and
// ends its children too.
class CUIActionParamApplyAndSave : public UICI::CUIActionContainer,
                                   public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    bool create() override;
    void terminate() override;

private:
    bool mCreated = false;
};

// Clears the Temp layer, then the User layer, then stores the settings:
// its three children, built when it is created, run in that order.
class CUIActionParamRevertAndSave : public UICI::CUIActionContainer {
public:
    ~CUIActionParamRevertAndSave() override;
    bool create() override;
    void terminate() override;

private:
    bool mBuilt = false;
    bool mCreated = false;
    // A container is deleted by its owner, not by its last release.
    CUIActionParamApplyAndSave* mSave = nullptr;
};

} // namespace UICUtil
