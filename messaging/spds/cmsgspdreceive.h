#pragma once

#include "messaging/spds/cspdvariantmessage.h"

namespace SPDS {

// A value received on a channel of the service protocol; no component
// publishes or receives it yet.
class CMsgSPDReceive : public CSpdVariantMessage<CMsgSPDReceive> {
public:
    ZEL_MESSAGE(CMsgSPDReceive)
    using CSpdVariantMessage::CSpdVariantMessage;
};

} // namespace SPDS
