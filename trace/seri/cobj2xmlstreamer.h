#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class ITypedWriter;
}

namespace SERI {

// Writes objects in the XML form exchanged with PC tools, through a text
// writer (a CStringBufferWriter in practice). Elements are indented by two
// blanks per level and closed by CR LF; strings are quoted with backslash
// escapes; nothing is replaced by entity references.
class CObj2XMLStreamer : public IOutputStreamer {
public:
    explicit CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred = nullptr);
    ~CObj2XMLStreamer() override;

    void endAttributes() override {}
    ISerContext& beginAttributes() override { return m_sink; }
    std::int32_t getPosition() override;
    bool isGood() override;
    void seek(std::int32_t position) override;
    TDeferredList* getDeferredList() override { return m_deferred; }
    void flush() override;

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
    // Asserts that a writer is set; false when there is none or it failed.
    bool writerReady();
    void raw(const std::string& text);
    void indent();
    void checkWriter();

    std::int32_t m_depth = 0;
    CSContext m_sink;
    TDeferredList* m_deferred;
    BTI::ITypedWriter* m_writer;
};

} // namespace SERI
