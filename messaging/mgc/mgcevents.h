#pragma once

#include "frame/mmu/ctypedevent.h"

namespace MGC {

// The port callbacks of the two machines; none carries anything.
class evMGCReceiverSerialProtokollConnectionFailed
    : public MMU::CTypedEvent<evMGCReceiverSerialProtokollConnectionFailed, 29001, 16> {
public:
    ZEL_EVENT(evMGCReceiverSerialProtokollConnectionFailed)
};

class evMGCReceiverSerialProtokollReceived : public MMU::CTypedEvent<evMGCReceiverSerialProtokollReceived, 29002, 8> {
public:
    ZEL_EVENT(evMGCReceiverSerialProtokollReceived)
};

class evMGCReceiverSerialProtokollSent : public MMU::CTypedEvent<evMGCReceiverSerialProtokollSent, 29003, 8> {
public:
    ZEL_EVENT(evMGCReceiverSerialProtokollSent)
};

class evMGCSenderSerialProtokollConnectionFailed
    : public MMU::CTypedEvent<evMGCSenderSerialProtokollConnectionFailed, 29004, 16> {
public:
    ZEL_EVENT(evMGCSenderSerialProtokollConnectionFailed)
};

class evMGCSenderSerialProtokollReceived : public MMU::CTypedEvent<evMGCSenderSerialProtokollReceived, 29005, 8> {
public:
    ZEL_EVENT(evMGCSenderSerialProtokollReceived)
};

class evMGCSenderSerialProtokollSent : public MMU::CTypedEvent<evMGCSenderSerialProtokollSent, 29006, 8> {
public:
    ZEL_EVENT(evMGCSenderSerialProtokollSent)
};

} // namespace MGC
