#pragma once

#include "embroidery/ebyi/cmsgebyrunningisallowed.h"
#include "ui/uiceby/cuiactionebycontrol.h"

namespace UICEby {

// Asks for the stitch number to go on from (counted from 1) in a number box
// and skips there; the module may not run while the box is up. UI thread.
class CUIActionEbyGoToUserStitch : public CUIActionEbyControl {
public:
    using CUIActionEbyControl::CUIActionEbyControl;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender mRunningSender;
};

} // namespace UICEby
