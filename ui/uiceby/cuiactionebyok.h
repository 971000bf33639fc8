#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Confirms the shown screen. UI thread.
class CUIActionEbyOK : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
