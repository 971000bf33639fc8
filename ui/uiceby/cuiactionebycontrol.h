#pragma once

#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICEby {

class CUICEbyControl;

// The base of the embroidery control's button actions: it keeps the
// control, whose absence is an assertion. The subclasses give doAction. UI
// thread.
class CUIActionEbyControl : public UICI::IUIThing, public UICI::IUIAction {
public:
    explicit CUIActionEbyControl(CUICEbyControl* control);

    // Set-up holds the action itself until terminate.
    bool create() override;
    void terminate() override;

    CUICEbyControl* getControl() const { return mControl; }

protected:
    CUICEbyControl* mControl;

private:
    bool mReferenced = false;
};

} // namespace UICEby
