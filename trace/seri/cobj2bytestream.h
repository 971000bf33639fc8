#pragma once

#include "trace/seri/cstreamerbase.h"

namespace SERI {

// Writes objects as the byte stream: class name, id and version in front
// of a whole object, then the attributes in describe order, values only.
class CObj2ByteStream : public COutputStreamerBase {
public:
    CObj2ByteStream(BTI::ITypedWriter* writer, TDeferredList* deferred = nullptr);
    // The sink serves another streamer (a wrapper that stays in the path of
    // every attribute).
    CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* sinkStreamer, TDeferredList* deferred);

    void writeChar(char value) override;
    void writeByteArray(const BTI::CByteArray& value) override;
    void writeBool(bool value) override;
    void writeUChar(unsigned char value) override;
    void writeComplexAttribute(CComplexAttribute& attribute) override;
    void writeString(const std::string& value) override;
    void writeDouble(double value) override;
    void writeFloat(float value) override;
    void writeLong(std::int32_t value) override;
    void writeULong(std::uint32_t value) override;
    void writeShort(std::int16_t value) override;
    void writeUShort(std::uint16_t value) override;
    void writeSimpleAttribute(ISimpleAttribute& attribute) override;
    void writeCollection(ICollectionAttribute& collection) override;
    void writeObject(IComplexType& object) override;
    void writeRawText(const char* text, std::int32_t length) override;
};

} // namespace SERI
