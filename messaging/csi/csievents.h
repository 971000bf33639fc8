#pragma once

#include "frame/mmu/ctypedevent.h"

namespace CSI {

// Port 2.
class evCSIOnStreamError : public MMU::CTypedEvent<evCSIOnStreamError, 30601, 8> {
public:
    ZEL_EVENT(evCSIOnStreamError)
};

class evCSIOnStreamReceived : public MMU::CTypedEvent<evCSIOnStreamReceived, 30602, 8> {
public:
    ZEL_EVENT(evCSIOnStreamReceived)
};

class evCSIOnStreamSent : public MMU::CTypedEvent<evCSIOnStreamSent, 30603, 8> {
public:
    ZEL_EVENT(evCSIOnStreamSent)
};

class evCSIdoPrepareTerminate : public MMU::CTypedEvent<evCSIdoPrepareTerminate, 30604, 8> {
public:
    ZEL_EVENT(evCSIdoPrepareTerminate)
};

// Port 22.
class evCSIOnAbortStreamReceived : public MMU::CTypedEvent<evCSIOnAbortStreamReceived, 30605, 8> {
public:
    ZEL_EVENT(evCSIOnAbortStreamReceived)
};

class evCSIOnAbortStreamSent : public MMU::CTypedEvent<evCSIOnAbortStreamSent, 30606, 8> {
public:
    ZEL_EVENT(evCSIOnAbortStreamSent)
};

class evCSIOnAbortStreamError : public MMU::CTypedEvent<evCSIOnAbortStreamError, 30607, 8> {
public:
    ZEL_EVENT(evCSIOnAbortStreamError)
};

} // namespace CSI
