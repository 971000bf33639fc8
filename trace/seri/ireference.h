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
    const char* getClassName() const override { return mClassName.c_str(); }
    void writeTo(IOutputStreamer& streamer) override;
    void describe(ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }

    virtual IComplexType* getTarget() const { return mTarget; }
    // Makes the object that the deferred read fills.
    virtual IComplexType* createTarget() = 0;
    virtual void setTarget(IComplexType* target);
    virtual void deleteTarget();

    const std::string& getAlias() const { return mAlias; }
    std::uint16_t getTargetId() const { return mTargetId; }

private:
    std::string mClassName;
    std::uint16_t mObjectId = 0;
    IComplexType* mTarget = nullptr;
    std::string mAlias;
    std::uint16_t mTargetId = 0;
};

} // namespace SERI
