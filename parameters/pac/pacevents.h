#pragma once

#include "frame/mmu/ctypedevent.h"

namespace PAC {

// The port callbacks of the parameter controller; none carries anything.
class evPACSerialProtokollConnectionFailed : public MMU::CTypedEvent<evPACSerialProtokollConnectionFailed, 1001, 16> {
public:
    ZEL_EVENT(evPACSerialProtokollConnectionFailed)
};

class evPACSerialProtokollReceived : public MMU::CTypedEvent<evPACSerialProtokollReceived, 1002, 32> {
public:
    ZEL_EVENT(evPACSerialProtokollReceived)
};

class evPACSerialProtokollSent : public MMU::CTypedEvent<evPACSerialProtokollSent, 1003, 16> {
public:
    ZEL_EVENT(evPACSerialProtokollSent)
};

} // namespace PAC
