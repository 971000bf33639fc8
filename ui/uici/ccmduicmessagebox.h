#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "ui/uici/cmsguicmessageboxresult.h"
#include "ui/uici/cmsguicmessageboxshow.h"

#include <cstdint>
#include <string>

namespace UICI {

// Shows a message box and succeeds when the operator's result for it is
// RequestedResult, fails on any other result of that box.
class CCmdUICMessageBox : public CMDI::CTypedCmd<CCmdUICMessageBox>,
                          public CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                          public CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
public:
    ZEL_COMMAND(CCmdUICMessageBox)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("BoxType", &CCmdUICMessageBox::mBoxType),
            CMDI::attribute("Text", &CCmdUICMessageBox::mText),
            CMDI::attribute("RequestedResult", &CCmdUICMessageBox::mRequestedResult));
    }

    void doExecute() override;
    void onMessage(const CMsgUICMessageBoxResult& message) override;

    std::int32_t mBoxType = 0;
    std::string mText;
    std::int32_t mRequestedResult = 0;

private:
    std::uint32_t mBoxId = 0;
};

} // namespace UICI
