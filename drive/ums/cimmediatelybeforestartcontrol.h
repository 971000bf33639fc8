#pragma once

#include "drive/ums/ipositionhelpers.h"
#include "drive/ums/umstrace.h"
#include "drive/umsi/cmsgumsimmediatelybeforestart.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartfailed.h"
#include "drive/umsi/cmsgumsimmediatelybeforestartok.h"

namespace UMS {

class CPositionController;

// Runs the handshake just before the motor starts and hands its answer to
// the position controller.
class CImmediatelyBeforeStartControl
    : public IImmediatelyBeforeStartControl,
      public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender,
      public UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver {
public:
    explicit CImmediatelyBeforeStartControl(CPositionController& controller);

    void requestStart() override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) override;
    void onMessage(const UMSI::CMsgUMSImmediatelyBeforeStartFailed&) override;

    bool isPending() const { return mPending; }

private:
    CPositionController& mController;
    // The handshake's own area, from its construction on.
    TCSI::CTraceArea& mArea;
    bool mPending = false;
};

} // namespace UMS
