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

    CUICEbyControl* getControl() const { return mControl; }

protected:
    CUICEbyControl* mControl;
};

} // namespace UICEby
