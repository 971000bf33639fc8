#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICEby {

class IUICEbyApp;

// Hands the hoop choice to the embroidery sub-application's hook. UI
// thread.
class CUIActionEbySelectHoop : public UICI::IUIThing, public UICI::IUIAction {
public:
    explicit CUIActionEbySelectHoop(IUICEbyApp* app);
    bool create() override;
    void terminate() override;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    IUICEbyApp* mApp;
    bool mReferenced = false;
};

} // namespace UICEby
