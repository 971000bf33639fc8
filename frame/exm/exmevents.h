#pragma once

#include <cstdint>

#include "frame/exmi/cpooledevent.h"

namespace EXMI {
class IException;
class IExceptionHandler;
} // namespace EXMI

namespace EXM {

// The events of the registration server, each from its own pool.

// Holds one reference to the exception, released when the event ends
// (handled, refused or purged alike).
class evEXMPropagate : public EXMI::CPooledEvent<evEXMPropagate, 64> {
public:
    static constexpr const char* kClassName = "evEXMPropagate";
    static constexpr OMEventId kId = 601;
    explicit evEXMPropagate(EXMI::IException* exception);
    ~evEXMPropagate() override;
    EXMI::IException* getException() const { return mException; }

private:
    EXMI::IException* mException;
};

class evEXMRegister : public EXMI::CPooledEvent<evEXMRegister, 32> {
public:
    static constexpr const char* kClassName = "evEXMRegister";
    static constexpr OMEventId kId = 602;
    explicit evEXMRegister(EXMI::IExceptionHandler* handler) : CPooledEvent(kId), mHandler(handler) {}
    EXMI::IExceptionHandler* getHandler() const { return mHandler; }

private:
    EXMI::IExceptionHandler* mHandler;
};

class evEXMUnregister : public EXMI::CPooledEvent<evEXMUnregister, 32> {
public:
    static constexpr const char* kClassName = "evEXMUnregister";
    static constexpr OMEventId kId = 603;
    explicit evEXMUnregister(EXMI::IExceptionHandler* handler) : CPooledEvent(kId), mHandler(handler) {}
    EXMI::IExceptionHandler* getHandler() const { return mHandler; }

private:
    EXMI::IExceptionHandler* mHandler;
};

class evEXMTerminate : public EXMI::CPooledEvent<evEXMTerminate, 8> {
public:
    static constexpr const char* kClassName = "evEXMTerminate";
    static constexpr OMEventId kId = 604;
    evEXMTerminate() : CPooledEvent(kId) {}
};

// value: 1 for out of memory, 0 for low memory.
class evEXMLowMemory : public EXMI::CPooledEvent<evEXMLowMemory, 8> {
public:
    static constexpr const char* kClassName = "evEXMLowMemory";
    static constexpr OMEventId kId = 605;
    explicit evEXMLowMemory(std::int32_t value) : CPooledEvent(kId), mValue(value) {}
    std::int32_t getValue() const { return mValue; }

private:
    std::int32_t mValue;
};

class evEXMDrainTrace : public EXMI::CPooledEvent<evEXMDrainTrace, 64> {
public:
    static constexpr const char* kClassName = "evEXMDrainTrace";
    static constexpr OMEventId kId = 606;
    evEXMDrainTrace() : CPooledEvent(kId) {}
};

} // namespace EXM
