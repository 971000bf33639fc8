#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Fills the hoop with repeats, or embroiders the next border section. UI thread.
class CUIActionEbyEndlessFillHoop : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
