#pragma once

#include "trace/seri/cscontext.h"
#include "trace/seri/ioutputstreamer.h"

#include <cstdint>
#include <string>

namespace BTI {
class ITypedWriter;
}

namespace SERI {

// Writes the plain-text form of an object: a head line with the class name
// and the object id, then one "Name=value" line per member, and an empty
// line at the end of the object.
class CObj2StringStreamer : public IOutputStreamer {
public:
    // The sink forwards to the given streamer (this one when none), so that
    // a wrapper can stay in the path of every member.
    CObj2StringStreamer(BTI::ITypedWriter* writer, IStreamer* sinkStreamer = nullptr,
                        TDeferredList* deferred = nullptr);
    ~CObj2StringStreamer() override;

    void endAttributes() override {}
    ISerContext& beginAttributes() override { return m_sink; }
    std::int32_t getPosition() override;
    // Only the writer counts; callers test getState for the result.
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
    bool hasWriter() const;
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
