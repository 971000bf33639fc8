#pragma once

#include "trace/seri/isercontext.h"

namespace SERI {

class IStreamer;

// Sink that forwards every attribute to the entries of one streamer.
class CSContext : public ISerContext {
public:
    CSContext() = default;
    explicit CSContext(IStreamer* streamer);

    void setStreamer(IStreamer* streamer);
    IStreamer* getStreamer() const { return mStreamer; }

    void addObject(IComplexType& object) override;
    void addCollection(ICollectionAttribute& collection) override;
    void addComplexAttribute(CComplexAttribute& attribute) override;
    void addSimpleAttribute(ISimpleAttribute& attribute) override;

private:
    IStreamer* mStreamer = nullptr;
};

} // namespace SERI
