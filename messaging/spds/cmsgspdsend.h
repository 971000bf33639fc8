#pragma once

#include "messaging/spds/cspdvariantmessage.h"

namespace SPDS {

// A value for a channel of the service protocol; no component publishes or
// receives it yet.
class CMsgSPDSend : public CSpdVariantMessage<CMsgSPDSend> {
public:
    ZEL_MESSAGE(CMsgSPDSend)
    using CSpdVariantMessage::CSpdVariantMessage;
};

} // namespace SPDS
