#pragma once

#include "frame/mmu/ctypedevent.h"

namespace DSS {

// The display snapshot's port events; none carries anything. Only a
// received datagram is posted: a failed or finished send needs no answer.
class evDSSReceived : public MMU::CTypedEvent<evDSSReceived, 1401, 8> {
public:
    ZEL_EVENT(evDSSReceived)
};

class evDSSSerialProtokollConnectionFailed : public MMU::CTypedEvent<evDSSSerialProtokollConnectionFailed, 1402, 16> {
public:
    ZEL_EVENT(evDSSSerialProtokollConnectionFailed)
};

class evDSSSerialProtokollReceived : public MMU::CTypedEvent<evDSSSerialProtokollReceived, 1403, 8> {
public:
    ZEL_EVENT(evDSSSerialProtokollReceived)
};

class evDSSSerialProtokollSent : public MMU::CTypedEvent<evDSSSerialProtokollSent, 1404, 8> {
public:
    ZEL_EVENT(evDSSSerialProtokollSent)
};

} // namespace DSS
