#pragma once

#include "frame/bti/itypedreader.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace PLA {

// Inflates a zlib stream held in a block the caller keeps alive and hands
// out the typed values CDeflateBufferWriter wrote. The status is the last
// zlib code: 0 good, 1 end of the stream reached, anything else failed.
// Once it failed, typed reads leave their targets untouched.
class CInflateBufferReader : public BTI::ITypedReader {
public:
    CInflateBufferReader(const void* data, std::int32_t length);
    ~CInflateBufferReader() override;
    CInflateBufferReader(const CInflateBufferReader&) = delete;
    CInflateBufferReader& operator=(const CInflateBufferReader&) = delete;

    int getStatus() const { return mStatus; }

    // Not tracked.
    std::uint32_t getPosition() override { return 0; }
    bool isAtEnd() override { return mStatus == Z_STREAM_END; }
    bool isGood() override { return mStatus == Z_OK || mStatus == Z_STREAM_END; }
    ITypedReader& readUChar(std::uint8_t& value) override;
    // Also the short form: a 16-bit length 1 to 0xFFFE and the bytes, or
    // 0xFFFF followed by anything but 0xAAAA (the length is 0xFFFF and the
    // two bytes are the array's first); a length of 0 leaves the array.
    ITypedReader& readByteArray(BTI::CByteArray& value) override;
    ITypedReader& readUShort(std::uint16_t& value) override;
    ITypedReader& readULong(std::uint32_t& value) override;
    // A text cut short by the end of the stream reads as empty and fails
    // the reader.
    ITypedReader& readString(std::string& value) override;
    ITypedReader& readShort(std::int16_t& value) override;
    ITypedReader& readLong(std::int32_t& value) override;
    ITypedReader& readFloat(float& value) override;
    ITypedReader& readDouble(double& value) override;
    ITypedReader& readChar(char& value) override;
    ITypedReader& readBool(bool& value) override;
    // The bytes delivered; 0 when not good. Reaching the end of the stream
    // in this read is no failure, reading on after it is.
    std::uint32_t readBlock(void* buffer, std::uint32_t count) override;
    std::uint32_t readBytes(void* buffer, std::uint32_t count) override;
    void setPosition(std::uint32_t) override {}

private:
    std::uint32_t inflateBytes(void* buffer, std::uint32_t count);
    // Whole values only: a value the stream ends inside fails the reader.
    bool readExactly(void* buffer, std::uint32_t count);
    void failShort();
    template <class T> ITypedReader& readFixed(T& value);

    z_stream mStream {};
    bool mInitialised = false;
    int mStatus = Z_OK;
};

} // namespace PLA
