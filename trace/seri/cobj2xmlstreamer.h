#pragma once

#include "trace/seri/cstreamerbase.h"

#include <cstdint>
#include <string>

namespace SERI {

// Writes objects in the XML form exchanged with PC tools, through a text
// writer (a CStringBufferWriter in practice). Elements are indented by two
// blanks per level and closed by CR LF; strings are quoted with backslash
// escapes; nothing is replaced by entity references.
class CObj2XMLStreamer : public COutputStreamerBase {
public:
    explicit CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred = nullptr);
    ~CObj2XMLStreamer() override;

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

private:
    std::int32_t m_depth = 0;
};

} // namespace SERI
