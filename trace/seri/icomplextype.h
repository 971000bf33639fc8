#pragma once

#include "trace/seri/iserializable.h"

#include <cstdint>

namespace SERI {

class ISerContext;
class IStreamer;

// An object that describes itself as an ordered list of attributes.
class IComplexType : public ISerializable {
public:
    void readFrom(IInputStreamer& streamer) override;
    // Also the creation key of the class and its name in every form.
    const char* getClassName() const override = 0;
    void writeTo(IOutputStreamer& streamer) override;

    // Hands every member to the sink, in the one fixed order of all forms.
    virtual void describe(ISerContext& sink) = 0;
    virtual std::uint16_t getObjectId() const = 0;
    virtual std::int32_t getVersion() const { return 0; }
    virtual void setObjectId(std::uint16_t id) = 0;
    virtual void setVersion(std::int32_t) {}

    // One body for both directions: the streamer decides.
    void streamAttributes(IStreamer& streamer);
};

} // namespace SERI
