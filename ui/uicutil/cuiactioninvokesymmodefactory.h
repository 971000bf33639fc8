#pragma once

#include "machine/maci/cmsgmacchangesystemmode.h"
#include "machine/maci/cmsgmacchangetopreviousrunmode.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>

namespace UICUtil {

// Makes the actions that change the machine's system mode; an application
// keeps one in its thing tree.
class CUIActionInvokeSYMModeFactory : public UICI::IUIThing {
public:
    enum EKind : std::int32_t { eNone = 0, eChangeMode = 1, ePreviousSystemMode = 2, ePreviousRunMode = 3 };

    class CUIActionInvokeSYMMode
        : public UICI::IUIAction,
          public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
          public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender,
          public MACI::CMsgMACChangeToPreviousRunMode::CMsgMACChangeToPreviousRunModeSender {
    public:
        CUIActionInvokeSYMMode(EKind kind, std::int32_t runMode = 0, std::int32_t subMode = 0);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;
        EKind getKind() const { return mKind; }
        std::int32_t getRunMode() const { return mRunMode; }
        std::int32_t getSubMode() const { return mSubMode; }

    private:
        EKind mKind;
        std::int32_t mRunMode;
        std::int32_t mSubMode;
    };

    // New actions, not yet referenced.
    UICI::IUIAction* createModeAction(std::int32_t runMode, std::int32_t subMode);
    UICI::IUIAction* createPreviousSystemModeAction();
    UICI::IUIAction* createPreviousRunModeAction();
};

// The current system sub-mode as a value; selected above sub-mode 1.
class CUIModelSYMSubMode : public UIF::CUIFValueModel, public UICI::IUIThing {
public:
    float getValue() override { return static_cast<float>(mSubMode); }
    bool isSelected() override { return mSubMode > 1; }
    // Listeners hear of real changes only.
    void setSubMode(std::int32_t subMode) { change(mSubMode, subMode); }

private:
    std::int32_t mSubMode = 0;
};

} // namespace UICUtil
