#pragma once

#include "swc/swci/cmsgswcexception.h"
#include "ui/uici/cmsguicmessageboxshow.h"

namespace UICSew {

// Shows the sewing controller's exceptions as information boxes, only in
// the debug welcome mode (ZEL_WELCOME_TEXT exactly "DEBUG"). Its receiver
// runs on the thread it is built on, the UI thread.
class CUICSewErrorHandler : public SWCI::CMsgSWCException::CMsgSWCExceptionReceiver {
public:
    static constexpr const char* kDebugWelcome = "DEBUG";
    static constexpr std::int32_t kInformationBox = 1;

    void onMessage(const SWCI::CMsgSWCException& message) override;

private:
    UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender mBoxSender;
};

} // namespace UICSew
