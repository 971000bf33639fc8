#pragma once

#include "frame/exmi/cpooledevent.h"

namespace CSI {

// Port 2.
class evCSIOnStreamError : public EXMI::CPooledEvent<evCSIOnStreamError, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnStreamError";
    static constexpr OMEventId kId = 30601;
    evCSIOnStreamError() : CPooledEvent(kId) {}
};

class evCSIOnStreamReceived : public EXMI::CPooledEvent<evCSIOnStreamReceived, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnStreamReceived";
    static constexpr OMEventId kId = 30602;
    evCSIOnStreamReceived() : CPooledEvent(kId) {}
};

class evCSIOnStreamSent : public EXMI::CPooledEvent<evCSIOnStreamSent, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnStreamSent";
    static constexpr OMEventId kId = 30603;
    evCSIOnStreamSent() : CPooledEvent(kId) {}
};

class evCSIdoPrepareTerminate : public EXMI::CPooledEvent<evCSIdoPrepareTerminate, 8> {
public:
    static constexpr const char* kClassName = "evCSIdoPrepareTerminate";
    static constexpr OMEventId kId = 30604;
    evCSIdoPrepareTerminate() : CPooledEvent(kId) {}
};

// Port 22.
class evCSIOnAbortStreamReceived : public EXMI::CPooledEvent<evCSIOnAbortStreamReceived, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnAbortStreamReceived";
    static constexpr OMEventId kId = 30605;
    evCSIOnAbortStreamReceived() : CPooledEvent(kId) {}
};

class evCSIOnAbortStreamSent : public EXMI::CPooledEvent<evCSIOnAbortStreamSent, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnAbortStreamSent";
    static constexpr OMEventId kId = 30606;
    evCSIOnAbortStreamSent() : CPooledEvent(kId) {}
};

class evCSIOnAbortStreamError : public EXMI::CPooledEvent<evCSIOnAbortStreamError, 8> {
public:
    static constexpr const char* kClassName = "evCSIOnAbortStreamError";
    static constexpr OMEventId kId = 30607;
    evCSIOnAbortStreamError() : CPooledEvent(kId) {}
};

} // namespace CSI
