#pragma once

#include "trace/tcsi/traceline.h"

#include <cstddef>
#include <cstdint>

namespace MMU {
class CPagedPool;
}

namespace TCSI {

// Writes one trace record into the sink the trace controller handed out:
// a 10-byte header (hash, type, kind, thread), tagged items, the end tag.
class CTraceWriter : public BTI::ITypedWriter {
public:
    enum ETag : char {
        eTagBool = 0,
        eTagBytes = 1,
        eTagChar = 2,
        eTagUChar = 3,
        eTagString = 4,
        eTagDouble = 5,
        eTagFloat = 6,
        eTagLong = 7,
        eTagShort = 8,
        eTagULong = 9,
        eTagUShort = 10,
        eTagEnd = 11,
    };

    // Without a thread id, the calling thread's.
    CTraceWriter(std::uint32_t hash, std::int32_t type, std::int32_t kind, const TTraceLine& sink);
    CTraceWriter(
        std::uint32_t hash, std::int32_t type, std::int32_t kind, const TTraceLine& sink, std::uint32_t threadId);
    ~CTraceWriter() override;
    CTraceWriter(const CTraceWriter&) = delete;
    CTraceWriter& operator=(const CTraceWriter&) = delete;

    static void* operator new(std::size_t size);
    // Its class's pool; the static registration makes it before the start.
    static MMU::CPagedPool& getPagedPool();
    static void operator delete(void* block);

    // A record ends only with the writer: flushing is a fault.
    void flush() override;
    std::uint32_t getPosition() override;
    bool isGood() override;
    ITypedWriter& writeUChar(std::uint8_t value) override;
    ITypedWriter& writeText(const char* text) override;
    ITypedWriter& writeByteArray(const BTI::CByteArray& value) override;
    ITypedWriter& writeUShort(std::uint16_t value) override;
    ITypedWriter& writeULong(std::uint32_t value) override;
    ITypedWriter& writeString(const std::string& value) override;
    ITypedWriter& writeShort(std::int16_t value) override;
    ITypedWriter& writeLong(std::int32_t value) override;
    ITypedWriter& writeFloat(float value) override;
    ITypedWriter& writeDouble(double value) override;
    ITypedWriter& writeChar(char value) override;
    ITypedWriter& writeBool(bool value) override;
    void setPosition(std::uint32_t position) override;
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

private:
    void writeHeader(std::uint32_t hash, std::int32_t type, std::int32_t kind, std::uint32_t threadId);
    BTI::ITypedWriter* sink() const { return mSink.isEmpty() ? nullptr : mSink.get(); }
    bool tag(ETag tag);

    TTraceLine mSink;
};

} // namespace TCSI
