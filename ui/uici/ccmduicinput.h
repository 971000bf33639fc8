#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "ui/uici/cmsguicinput.h"

#include <string>

namespace UICI {

// Checks a text input: at once against the last input received, or, with
// WaitForInput, against the first input while it runs. The comparison is
// exact.
class CCmdUICInput : public CMDI::CTypedCmd<CCmdUICInput>, public CMsgUICInput::CMsgUICInputReceiver {
public:
    ZEL_COMMAND(CCmdUICInput)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Text", &CCmdUICInput::mText),
            CMDI::optionalAttribute("WaitForInput", &CCmdUICInput::mWaitForInput, false));
    }

    void doExecute() override;
    void onMessage(const CMsgUICInput& message) override;

    std::string mText;
    bool mWaitForInput = false;

private:
    std::string mLastInput;
};

} // namespace UICI
