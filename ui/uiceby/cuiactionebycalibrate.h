#pragma once

#include "embroidery/ebyi/cmsgebycalibratemodule.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"

namespace UICEby {

// Asks the embroidery module to calibrate itself. It needs nothing but its
// sender, so the service and setup screens make it too. UI thread.
class CUIActionEbyCalibrate : public UICI::IUIThing,
                              public UICI::IUIAction,
                              public EBYI::CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender {
public:
    // Set-up holds the action itself until terminate.
    bool create() override;
    void terminate() override;
    void doAction(UICI::CUIConfirmationTokenPtr token) override;

private:
    bool mReferenced = false;
};

} // namespace UICEby
