#pragma once

#include "trace/seri/cstreamerbase.h"

#include <cstdint>
#include <string>

namespace SERI {

// Writes the plain-text form of an object: a head line with the class name
// and the object id, then one "Name=value" line per member, and an empty
// line at the end of the object.
class CObj2StringStreamer : public COutputStreamerBase {
public:
    // The sink forwards to the given streamer (this one when none), so that
    // a wrapper can stay in the path of every member.
    CObj2StringStreamer(
        BTI::ITypedWriter* writer, IStreamer* sinkStreamer = nullptr, TDeferredList* deferred = nullptr);
    ~CObj2StringStreamer() override;

    // Only the writer counts; callers test getState for the result.
    bool isGood() override;

    void writeChar(char value) override;
    void writeByteArray(const BTI::CByteArray& value) override;
    void writeUChar(unsigned char value) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeString(const std::string& value) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& collection) override;
    void writeObject(IComplexType& object) override;

private:
    bool hasWriter() const;

    std::int32_t mDepth = 0;
};

} // namespace SERI
