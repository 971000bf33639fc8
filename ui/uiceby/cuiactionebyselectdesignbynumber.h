#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Shows the entry of a design number. UI thread.
class CUIActionEbySelectDesignByNumber : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
