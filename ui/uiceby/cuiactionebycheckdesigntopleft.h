#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Moves the hoop to the top-left corner of the design. UI thread.
class CUIActionEbyCheckDesignTopLeft : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
