#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Saves the designs. UI thread.
class CUIActionEbySaveDesign : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
