#pragma once

#include "frame/mmu/ctypedevent.h"

namespace EMMCmdNG {

// The module's acknowledge and refusal and the request to go on, for the
// flash charts.
class evEMMNack : public MMU::CTypedEvent<evEMMNack, 6401, 8> {
public:
    ZEL_EVENT(evEMMNack)
};

class evEMMAck : public MMU::CTypedEvent<evEMMAck, 6402, 8> {
public:
    ZEL_EVENT(evEMMAck)
};

class evEMMExecuteCmd : public MMU::CTypedEvent<evEMMExecuteCmd, 6403, 8> {
public:
    ZEL_EVENT(evEMMExecuteCmd)
};

} // namespace EMMCmdNG
