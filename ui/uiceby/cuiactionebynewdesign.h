#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Opens the catalogue for a new design. UI thread.
class CUIActionEbyNewDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
