#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Leaves the shown screen. UI thread.
class CUIActionEbyEscape : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
