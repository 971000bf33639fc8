#pragma once

#include "drive/ussi/cmsgussset.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "ui/uicutil/cuipopuptree.h"

class PegThing;

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

// A popup window over the screen, opened and closed through its own action.
// It gives way to the upper-shaft security unless it is made to stay under
// it. The layout is the implementing window's. UI thread.
class IUIWinPopup : public UICI::IUIWinAdapter, public UICI::IUIAction, public USSI::CMsgUSSSet::CMsgUSSSetReceiver {
public:
    explicit IUIWinPopup(bool staysUnderSecurity);
    ~IUIWinPopup() override;

    void close() override;
    // From the popup's own parameters.
    UICI::CUIParamAdapter* getParamAdapter(std::int32_t id) override;
    virtual UIF::CUIFWidget* buildLayout() = 0;
    // Modeless on parent; nothing when shown already, or while the security
    // is on and the popup gives way to it.
    virtual void show(PegThing* parent);

    // Opens the popup on the screen, or closes it when shown.
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
    void onMessage(const USSI::CMsgUSSSet& message) override;
    // Its owner deletes the popup, never the last layout that lets go.
    void destroyUnreferenced() override {}

    bool isShown() const { return mTree.isShown(); }
    bool isSecurityActive() const { return mSecurityActive; }
    bool staysUnderSecurity() const { return mStaysUnderSecurity; }
    UIF::CUIFWidget* getRoot() const { return mTree.getRoot(); }

private:
    bool mStaysUnderSecurity;
    bool mSecurityActive = false;
    UICI::CUIParameters mParameters;
    CUIPopupTree mTree;
};

} // namespace UICUtil
