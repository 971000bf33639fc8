#pragma once

namespace SERI {

class IInputStreamer;
class IOutputStreamer;

// Everything a streamer can walk: objects and their attribute descriptors.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual void readFrom(IInputStreamer& streamer) = 0;
    virtual const char* getClassName() const = 0;
    virtual void writeTo(IOutputStreamer& streamer) = 0;
};

} // namespace SERI
