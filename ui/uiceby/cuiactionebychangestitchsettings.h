#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Shows the stitch settings of the designs. UI thread.
class CUIActionEbyChangeStitchSettings : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
