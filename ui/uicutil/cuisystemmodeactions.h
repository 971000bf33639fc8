#pragma once

#include "asl/asli/cmsgaslforceupdate.h"
#include "machine/maci/cmsgmacchangetoprevioussystemmode.h"
#include "machine/maci/cmsgmacenterinitialmode.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "ui/uicutil/cuiselfreference.h"
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuithing.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"

#include <cstdint>

namespace UICUtil {

// Asks the mode master for the system mode before the current one.
class CUIActionChangeToPreviousSystemMode
    : public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender,
      public UIF::IUIFActionCB {
public:
    void execute(UIF::CUIFWidget* widget) override;
};

// Asks the machine controller for the mode it found at start-up.
class CUIActionEnterInitialMode : public MACI::CMsgMACEnterInitialMode::CMsgMACEnterInitialModeSender,
                                  public UICI::IUIAction {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

// Asks the stitch-regulator foot control to update the foot.
class CUIActionVSRForceUpdate : public UICI::IUIAction, public ASLI::CMsgASLForceUpdate::CMsgASLForceUpdateSender {
public:
    void doAction(UICI::CUIConfirmationTokenPtr token) override;
};

// The current run mode as a card index: 0 sewing, 1 embroidery, 2 the
// stitch regulator. Other modes leave it as it is; nobody is told.
class CUIModelCurrentRunMode : public UIF::CUIFValueModel,
                               public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                               public UICI::IUIThing {
public:
    static constexpr std::int32_t kSewing = 0;
    static constexpr std::int32_t kEmbroidery = 1;
    static constexpr std::int32_t kStitchRegulator = 6;

    float getValue() override;
    void onMessage(const MACI::CMsgMACSystemModeChanged& message) override;
    bool create() override;
    void terminate() override;

    std::int32_t getRunMode() const { return mRunMode; }

private:
    std::int32_t mRunMode = kSewing;
    CUISelfReference mSelf;
};

} // namespace UICUtil
