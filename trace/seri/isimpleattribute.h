#pragma once

#include "trace/seri/iserializable.h"

#include <string>

namespace SERI {

class IStreamer;

// Describes one value of a basic type bound to a member.
class ISimpleAttribute : public ISerializable {
public:
    explicit ISimpleAttribute(const char* name)
        : m_name(name)
    {
    }
    ~ISimpleAttribute() override = default;

    virtual void readValue(IInputStreamer& streamer) = 0;
    virtual const char* getName() const { return m_name; }
    virtual void writeValue(IOutputStreamer& streamer) = 0;
    virtual void accept(IStreamer* streamer);
    // A heap copy for the alias list, or nullptr when not supported.
    virtual ISimpleAttribute* clone() const { return nullptr; }
    virtual bool hasDefaultValue() const { return false; }
    virtual bool isMandatory() const = 0;

    void readFrom(IInputStreamer& streamer) final { readValue(streamer); }
    const char* getClassName() const final { return getName(); }
    void writeTo(IOutputStreamer& streamer) final { writeValue(streamer); }

    void setAlias(const std::string& alias) { mAlias = alias; }
    const std::string& getAlias() const { return mAlias; }

protected:
    ISimpleAttribute(const ISimpleAttribute&) = default;

private:
    std::string mAlias;
    const char* m_name;
};

} // namespace SERI
