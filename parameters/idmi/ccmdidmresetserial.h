#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/idmi/cmsgidmresetserial.h"

#include <tuple>

namespace IDMI {

// Sends one request to reset the serial number.
class CCmdIDMResetSerial : public CMDI::CTypedCmd<CCmdIDMResetSerial> {
public:
    ZEL_COMMAND(CCmdIDMResetSerial)

    static auto attributes() { return std::make_tuple(); }

    void doExecute() override;

private:
    CMsgIDMResetSerial::CMsgIDMResetSerialSender mSender;
};

} // namespace IDMI
