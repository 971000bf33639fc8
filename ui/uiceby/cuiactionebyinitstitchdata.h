#pragma once

#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Sends the stitch data again after the hoop was moved. UI thread.
class CUIActionEbyInitStitchData : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

} // namespace UICEby
