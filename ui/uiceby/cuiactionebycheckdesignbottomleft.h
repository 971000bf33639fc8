#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Moves the hoop to the bottom-left corner of the design. UI thread.
class CUIActionEbyCheckDesignBottomLeft : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
