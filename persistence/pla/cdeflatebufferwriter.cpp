#include "persistence/pla/cdeflatebufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "persistence/pla/platrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <bit>
#include <cstring>

namespace PLA {

static_assert(std::endian::native == std::endian::little, "the byte order of the stream is little-endian");

CDeflateBufferWriter::CDeflateBufferWriter(std::string& output, bool compress)
    : mOutput(output)
{
    mStatus = deflateInit(&mStream, compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION);
    if (mStatus != Z_OK) {
        traceText(TCSI::eTraceError, "PLA::CDeflateBufferWriter failed to init");
        return;
    }
    mInitialised = true;
    mStream.next_out = mBuffer;
    mStream.avail_out = kBufferSize;
}

CDeflateBufferWriter::~CDeflateBufferWriter()
{
    if (!mInitialised)
        return;
    if (!mFinished)
        finish();
    deflateEnd(&mStream);
}

void CDeflateBufferWriter::moveBuffer()
{
    const std::uint32_t used = kBufferSize - mStream.avail_out;
    if (used > 0) {
        const std::size_t before = mOutput.size();
        mOutput.append(reinterpret_cast<const char*>(mBuffer), used);
        if (mOutput.size() != before + used)
            mStatus = -4;
        mProduced += used;
    }
    mStream.next_out = mBuffer;
    mStream.avail_out = kBufferSize;
}

void CDeflateBufferWriter::deflateBytes(const void* data, std::uint32_t count)
{
    if (!isGood()) {
        TCSI::assertFailed("pla\\defaultconfig\\cdeflatebufferwriter", 243);
        return;
    }
    mFinished = false;
    mStream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    mStream.avail_in = count;
    while (mStatus == Z_OK && mStream.avail_in > 0) {
        if (mStream.avail_out == 0)
            moveBuffer();
        if (mStatus != Z_OK)
            break;
        mStatus = deflate(&mStream, Z_NO_FLUSH);
    }
    mStream.next_in = nullptr;
    mStream.avail_in = 0;
}

int CDeflateBufferWriter::finish()
{
    if (mFinished || !mInitialised)
        return 0;
    int result = Z_OK;
    do {
        if (mStream.avail_out == 0)
            moveBuffer();
        result = deflate(&mStream, Z_FINISH);
    } while (mStream.avail_out == 0 && (result == Z_OK || result == Z_BUF_ERROR));
    moveBuffer();
    const bool ended = result == Z_STREAM_END;
    const int reset = deflateReset(&mStream);
    mFinished = true;
    // A stream that did not end is no good, whatever the reset says.
    if (mStatus == Z_OK)
        mStatus = ended ? reset : result;
    return mStatus;
}

std::uint32_t CDeflateBufferWriter::getPosition()
{
    return mProduced + (mInitialised ? kBufferSize - mStream.avail_out : 0);
}

template <class T> BTI::ITypedWriter& CDeflateBufferWriter::writeFixed(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    deflateBytes(bytes, sizeof(T));
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::writeUChar(std::uint8_t value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeChar(char value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeUShort(std::uint16_t value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeShort(std::int16_t value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeULong(std::uint32_t value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeLong(std::int32_t value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeFloat(float value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeDouble(double value) { return writeFixed(value); }

BTI::ITypedWriter& CDeflateBufferWriter::writeBool(bool value)
{
    return writeFixed(static_cast<std::uint16_t>(value ? 1 : 0));
}

BTI::ITypedWriter& CDeflateBufferWriter::writeString(const std::string& value)
{
    // The length field has 16 bits: only as many bytes follow as it says.
    const auto length = static_cast<std::uint16_t>(value.size() & 0xFFFF);
    writeFixed(length);
    if (length > 0)
        deflateBytes(value.data(), length);
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::writeByteArray(const BTI::CByteArray& value)
{
    writeFixed(std::uint16_t { 0xFFFF });
    writeFixed(std::uint16_t { 0xAAAA });
    const std::uint32_t length = value.getData() != nullptr ? value.getLength() : 0;
    writeFixed(length);
    if (length > 0)
        deflateBytes(value.getData(), length);
    return *this;
}

void CDeflateBufferWriter::setPosition(std::uint32_t) { mStatus = -1; }

std::uint32_t CDeflateBufferWriter::writeBlock(const void* data, std::uint32_t count)
{
    if (data == nullptr || count == 0 || count > 0x7FFFFFFFu)
        return 0;
    deflateBytes(data, count);
    return count;
}

std::uint32_t CDeflateBufferWriter::writeBytes(const void* data, std::uint32_t count)
{
    return writeBlock(data, count);
}

} // namespace PLA
