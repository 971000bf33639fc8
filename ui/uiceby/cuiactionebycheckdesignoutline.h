#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Checks the outline of the design in the hoop; only while editing. UI
// thread.
class CUIActionEbyCheckDesignOutline : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
