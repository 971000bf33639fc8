#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Returns to editing the designs. UI thread.
class CUIActionEbyEditDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
