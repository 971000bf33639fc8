#pragma once

#include "frame/bti/itypedwriter.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace PLA {

// Deflates every typed value written to it into a zlib stream appended to
// a byte string the caller keeps. Values are encoded little-endian without
// tags; a flag takes two bytes, a text a 16-bit length and its bytes, a byte
// array 0xFFFF, 0xAAAA, a 32-bit length and its bytes. Nothing throws: a
// zlib error stops the writer and isGood turns false.
class CDeflateBufferWriter : public BTI::ITypedWriter {
public:
    // compress false: stored blocks, no compression.
    CDeflateBufferWriter(std::string& output, bool compress = true);
    // Finishes the stream when that was not done.
    ~CDeflateBufferWriter() override;
    CDeflateBufferWriter(const CDeflateBufferWriter&) = delete;
    CDeflateBufferWriter& operator=(const CDeflateBufferWriter&) = delete;

    // Ends the stream and appends what is left; 0 when it was finished
    // already, else the result of making the stream ready for reuse.
    int finish();
    int getStatus() const { return mStatus; }

    void flush() override { finish(); }
    // The compressed bytes produced so far.
    std::uint32_t getPosition() override;
    bool isGood() override { return mStatus == Z_OK; }
    ITypedWriter& writeUChar(std::uint8_t value) override;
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
    // Marks the writer failed: a position cannot be set in a stream.
    void setPosition(std::uint32_t position) override;
    std::uint32_t writeBlock(const void* data, std::uint32_t count) override;
    std::uint32_t writeBytes(const void* data, std::uint32_t count) override;

    static constexpr std::uint32_t kBufferSize = 4096;

private:
    void deflateBytes(const void* data, std::uint32_t count);
    // Appends the used part of the buffer and empties it.
    void moveBuffer();
    template <class T> ITypedWriter& writeFixed(T value);

    std::string& mOutput;
    bool mFinished = false;
    bool mInitialised = false;
    z_stream mStream {};
    unsigned char mBuffer[kBufferSize];
    std::uint32_t mProduced = 0;
    int mStatus = Z_OK;
};

} // namespace PLA
