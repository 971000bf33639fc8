#pragma once

#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>

namespace SERI {

// A reference to another object that is streamed after the object graph
// holding it (see resolveDeferred).
class IReference : public IComplexType {
public:
    IReference(const char* className, const std::string& alias);
    ~IReference() override = default;

    void readFrom(IInputStreamer& streamer) override;
    const char* getClassName() const override { return m_className.c_str(); }
    void writeTo(IOutputStreamer& streamer) override;
    void describe(ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(std::uint16_t id) override { m_objectId = id; }

    virtual IComplexType* getTarget() const { return m_target; }
    // Makes the object that the deferred read fills.
    virtual IComplexType* createTarget() = 0;
    virtual void setTarget(IComplexType* target);
    virtual void deleteTarget();

    const std::string& getAlias() const { return m_alias; }
    std::uint16_t getTargetId() const { return m_targetId; }

private:
    std::string m_className;
    std::uint16_t m_objectId = 0;
    IComplexType* m_target = nullptr;
    std::string m_alias;
    std::uint16_t m_targetId = 0;
};

} // namespace SERI
