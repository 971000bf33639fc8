#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace SWCI {

// Asks the sewing controller to rewind the active combination to its first stitch.
class CMsgSWCRewindToStart : public MSGI::CTypedMessage<CMsgSWCRewindToStart> {
public:
    ZEL_MESSAGE(CMsgSWCRewindToStart)
};

} // namespace SWCI
