#pragma once

#include "messaging/msgi/ctypedmessage.h"

namespace SWCI {

// Asks the sewing controller to save the stitch settings of the active combination.
class CMsgSWCSaveStitchSettings : public MSGI::CTypedMessage<CMsgSWCSaveStitchSettings> {
public:
    ZEL_MESSAGE(CMsgSWCSaveStitchSettings)
};

} // namespace SWCI
