#pragma once

#include "frame/mmu/ctypedevent.h"

#include <cstdint>

namespace VCP {

// The events of the link, the application scripts and the controller.

class evVCPStart : public MMU::CTypedEvent<evVCPStart, 2901, 8> {
public:
    ZEL_EVENT(evVCPStart)
};

class evVCPStop : public MMU::CTypedEvent<evVCPStop, 2902, 8> {
public:
    ZEL_EVENT(evVCPStop)
};

class evVCPDataReceived : public MMU::CTypedEvent<evVCPDataReceived, 2903, 8> {
public:
    ZEL_EVENT(evVCPDataReceived)
};

class evVCPDataSent : public MMU::CTypedEvent<evVCPDataSent, 2904, 8> {
public:
    ZEL_EVENT(evVCPDataSent)
};

// The code the device reported.
class evVCPStreamError : public MMU::CTypedEvent<evVCPStreamError, 2905, 64> {
public:
    ZEL_EVENT(evVCPStreamError)
    explicit evVCPStreamError(std::int32_t code)
        : mCode(code)
    {
    }
    std::int32_t getCode() const { return mCode; }

private:
    std::int32_t mCode;
};

class evVCPStartOfPackageReceived : public MMU::CTypedEvent<evVCPStartOfPackageReceived, 2906, 8> {
public:
    ZEL_EVENT(evVCPStartOfPackageReceived)
};

class evVCPPackeReceived : public MMU::CTypedEvent<evVCPPackeReceived, 2907, 8> {
public:
    ZEL_EVENT(evVCPPackeReceived)
};

class evVCPScriptTerminated : public MMU::CTypedEvent<evVCPScriptTerminated, 2908, 8> {
public:
    ZEL_EVENT(evVCPScriptTerminated)
};

class evPACSerialProtokollConnectionFailed : public MMU::CTypedEvent<evPACSerialProtokollConnectionFailed, 2909, 16> {
public:
    ZEL_EVENT(evPACSerialProtokollConnectionFailed)
};

class evPACSerialProtokollReceived : public MMU::CTypedEvent<evPACSerialProtokollReceived, 2910, 8> {
public:
    ZEL_EVENT(evPACSerialProtokollReceived)
};

class evPACSerialProtokollSent : public MMU::CTypedEvent<evPACSerialProtokollSent, 2911, 8> {
public:
    ZEL_EVENT(evPACSerialProtokollSent)
};

} // namespace VCP
