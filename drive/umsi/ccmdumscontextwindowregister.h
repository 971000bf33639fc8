#pragma once

#include "messaging/cmdi/ctypedcmd.h"

#include <string>

namespace UMSI {

// Adds WindowName to the windows the session watches together (Register
// true) or takes it out.
class CCmdUMSContextWindowRegister : public CMDI::CTypedCmd<CCmdUMSContextWindowRegister> {
public:
    ZEL_COMMAND(CCmdUMSContextWindowRegister)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("WindowName", &CCmdUMSContextWindowRegister::mWindowName),
            CMDI::attribute("Register", &CCmdUMSContextWindowRegister::mRegister));
    }

    void doExecute() override;

    std::string mWindowName;
    bool mRegister = false;
};

} // namespace UMSI
