#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Ends the re-sending of the stitch data. UI thread.
class CUIActionEbyWait : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
