#pragma once

#include <cstdint>

#include "frame/mmu/ctypedevent.h"

namespace EXMI {
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM {

// The events of the registration server, each from its own pool.

// Holds one reference to the exception, released when the event ends
// (handled, refused or purged alike).
class evEXMPropagate : public MMU::CTypedEvent<evEXMPropagate, 601, 64> {
public:
    ZEL_EVENT(evEXMPropagate)
    explicit evEXMPropagate(EXMI::IException* exception);
    ~evEXMPropagate() override;
    EXMI::IException* getException() const { return mException; }

private:
    EXMI::IException* mException;
};

class evEXMRegister : public MMU::CTypedEvent<evEXMRegister, 602, 32> {
public:
    ZEL_EVENT(evEXMRegister)
    explicit evEXMRegister(EXMI::IExceptionHandler* handler)
        : mHandler(handler)
    {
    }
    EXMI::IExceptionHandler* getHandler() const { return mHandler; }

private:
    EXMI::IExceptionHandler* mHandler;
};

class evEXMUnregister : public MMU::CTypedEvent<evEXMUnregister, 603, 32> {
public:
    ZEL_EVENT(evEXMUnregister)
    explicit evEXMUnregister(EXMI::IExceptionHandler* handler)
        : mHandler(handler)
    {
    }
    EXMI::IExceptionHandler* getHandler() const { return mHandler; }

private:
    EXMI::IExceptionHandler* mHandler;
};

class evEXMTerminate : public MMU::CTypedEvent<evEXMTerminate, 604, 8> {
public:
    ZEL_EVENT(evEXMTerminate)
};

// value: 1 for out of memory, 0 for low memory.
class evEXMLowMemory : public MMU::CTypedEvent<evEXMLowMemory, 605, 8> {
public:
    ZEL_EVENT(evEXMLowMemory)
    explicit evEXMLowMemory(std::int32_t value)
        : mValue(value)
    {
    }
    std::int32_t getValue() const { return mValue; }

private:
    std::int32_t mValue;
};

class evEXMDrainTrace : public MMU::CTypedEvent<evEXMDrainTrace, 606, 64> {
public:
    ZEL_EVENT(evEXMDrainTrace)
};

} // namespace EXM
