#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Shows the catalogue for deleting designs. UI thread.
class CUIActionEbyDeleteDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
