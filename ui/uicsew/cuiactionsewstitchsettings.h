#pragma once

#include "swc/swci/cmsgswcresetstitchsettings.h"
#include "swc/swci/cmsgswcrewindtostart.h"
#include "swc/swci/cmsgswcsavestitchsettings.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICSew {

class CUICSewControl;

// Resets the temporary settings of the selected patterns (flag true) or,
// with every pattern selected, of the whole combination (flag false).
class CUIActionSewClearStitchSettings : public UICI::IUIThing,
                                        public UICI::IUIAction,
                                        public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender {
public:
    static constexpr std::int32_t kScope = 2;
    // No check: without a control the flag is true.
    explicit CUIActionSewClearStitchSettings(CUICSewControl* control);
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    CUICSewControl* mControl;
};

// Resets the user and temporary settings of the combination.
class CUIActionSewResetStitchSettings : public UICI::IUIThing,
                                        public UICI::IUIAction,
                                        public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsSender {
public:
    static constexpr std::int32_t kScope = 1;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

class CUIActionSewRewindToStart : public UICI::IUIThing,
                                  public UICI::IUIAction,
                                  public SWCI::CMsgSWCRewindToStart::CMsgSWCRewindToStartSender {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

class CUIActionSewSaveStitchSettings : public UICI::IUIThing,
                                       public UICI::IUIAction,
                                       public SWCI::CMsgSWCSaveStitchSettings::CMsgSWCSaveStitchSettingsSender {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICSew
