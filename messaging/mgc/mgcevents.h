#pragma once

#include "frame/exmi/cpooledevent.h"

namespace MGC {

// The port callbacks of the two machines; none carries anything.
class evMGCReceiverSerialProtokollConnectionFailed
    : public EXMI::CPooledEvent<evMGCReceiverSerialProtokollConnectionFailed, 16> {
public:
    static constexpr const char* kClassName = "evMGCReceiverSerialProtokollConnectionFailed";
    static constexpr OMEventId kId = 29001;
    evMGCReceiverSerialProtokollConnectionFailed() : CPooledEvent(kId) {}
};

class evMGCReceiverSerialProtokollReceived : public EXMI::CPooledEvent<evMGCReceiverSerialProtokollReceived, 8> {
public:
    static constexpr const char* kClassName = "evMGCReceiverSerialProtokollReceived";
    static constexpr OMEventId kId = 29002;
    evMGCReceiverSerialProtokollReceived() : CPooledEvent(kId) {}
};

class evMGCReceiverSerialProtokollSent : public EXMI::CPooledEvent<evMGCReceiverSerialProtokollSent, 8> {
public:
    static constexpr const char* kClassName = "evMGCReceiverSerialProtokollSent";
    static constexpr OMEventId kId = 29003;
    evMGCReceiverSerialProtokollSent() : CPooledEvent(kId) {}
};

class evMGCSenderSerialProtokollConnectionFailed
    : public EXMI::CPooledEvent<evMGCSenderSerialProtokollConnectionFailed, 16> {
public:
    static constexpr const char* kClassName = "evMGCSenderSerialProtokollConnectionFailed";
    static constexpr OMEventId kId = 29004;
    evMGCSenderSerialProtokollConnectionFailed() : CPooledEvent(kId) {}
};

class evMGCSenderSerialProtokollReceived : public EXMI::CPooledEvent<evMGCSenderSerialProtokollReceived, 8> {
public:
    static constexpr const char* kClassName = "evMGCSenderSerialProtokollReceived";
    static constexpr OMEventId kId = 29005;
    evMGCSenderSerialProtokollReceived() : CPooledEvent(kId) {}
};

class evMGCSenderSerialProtokollSent : public EXMI::CPooledEvent<evMGCSenderSerialProtokollSent, 8> {
public:
    static constexpr const char* kClassName = "evMGCSenderSerialProtokollSent";
    static constexpr OMEventId kId = 29006;
    evMGCSenderSerialProtokollSent() : CPooledEvent(kId) {}
};

} // namespace MGC
