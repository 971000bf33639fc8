#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Moves the hoop to the centre of the design, except while stitching or
// skipping stitches. UI thread.
class CUIActionEbyCheckDesignCenter : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
