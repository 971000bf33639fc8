#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Opens the catalogue to add a design to the hoop. UI thread.
class CUIActionEbyAddDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
