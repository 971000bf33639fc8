#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Starts the shaper. UI thread.
class CUIActionEbyStartShaper : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
