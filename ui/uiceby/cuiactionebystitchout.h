#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Starts the stitch-out. UI thread.
class CUIActionEbyStitchOut : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
