#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Positions the design over the hoop. UI thread.
class CUIActionEbyPositionDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
