#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace IDMI {

// Asks the serial-number control to reset the machine's serial number. It
// carries nothing.
class CMsgIDMResetSerial : public MSGI::CTypedMessage<CMsgIDMResetSerial> {
public:
    ZEL_MESSAGE(CMsgIDMResetSerial)

    void describe(SERI::ISerContext&) override {}
};

} // namespace IDMI
