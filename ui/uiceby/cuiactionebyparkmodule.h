#pragma once

#include "embroidery/ebyi/cmsgebymovemoduletoparkposition.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICEby {

// Asks the embroidery module to move to its park position. UI thread.
class CUIActionEbyParkModule : public UICI::IUIThing,
                               public UICI::IUIAction,
                               public EBYI::CMsgEBYMoveModuleToParkPosition::CMsgEBYMoveModuleToParkPositionSender {
public:
    // Set-up holds the action itself until terminate.
    bool create() override;
    void terminate() override;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    bool mReferenced = false;
};

} // namespace UICEby
