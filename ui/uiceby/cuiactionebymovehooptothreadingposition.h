#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Moves the hoop to where the needle is threaded. UI thread.
class CUIActionEbyMoveHoopToThreadingPosition : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
