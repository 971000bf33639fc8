#include "persistence/pla/cdeflatebufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "persistence/pla/platrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <bit>
#include <cstring>

namespace PLA {

static_assert(std::endian::native == std::endian::little, "the byte order of the stream is little-endian");

CDeflateBufferWriter::CDeflateBufferWriter(std::string& output, bool compress) : m_output(output)
{
    m_status = deflateInit(&m_stream, compress ? Z_DEFAULT_COMPRESSION : Z_NO_COMPRESSION);
    if (m_status != Z_OK) {
        traceText(TCSI::eTraceError, "PLA::CDeflateBufferWriter failed to init");
        return;
    }
    m_initialised = true;
    m_stream.next_out = m_buffer;
    m_stream.avail_out = kBufferSize;
}

CDeflateBufferWriter::~CDeflateBufferWriter()
{
    if (!m_initialised)
        return;
    if (!m_finished)
        finish();
    deflateEnd(&m_stream);
}

void CDeflateBufferWriter::moveBuffer()
{
    const std::uint32_t used = kBufferSize - m_stream.avail_out;
    if (used > 0) {
        const std::size_t before = m_output.size();
        m_output.append(reinterpret_cast<const char*>(m_buffer), used);
        if (m_output.size() != before + used)
            m_status = -4;
        m_produced += used;
    }
    m_stream.next_out = m_buffer;
    m_stream.avail_out = kBufferSize;
}

void CDeflateBufferWriter::deflateBytes(const void* data, std::uint32_t count)
{
    if (!isGood()) {
        TCSI::assertFailed("cdeflatebufferwriter", 243);
        return;
    }
    m_finished = false;
    m_stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    m_stream.avail_in = count;
    while (m_status == Z_OK && m_stream.avail_in > 0) {
        if (m_stream.avail_out == 0)
            moveBuffer();
        if (m_status != Z_OK)
            break;
        m_status = deflate(&m_stream, Z_NO_FLUSH);
    }
    m_stream.next_in = nullptr;
    m_stream.avail_in = 0;
}

int CDeflateBufferWriter::finish()
{
    if (m_finished || !m_initialised)
        return 0;
    int result = Z_OK;
    do {
        if (m_stream.avail_out == 0)
            moveBuffer();
        result = deflate(&m_stream, Z_FINISH);
    } while (m_stream.avail_out == 0 && (result == Z_OK || result == Z_BUF_ERROR));
    moveBuffer();
    const bool ended = result == Z_STREAM_END;
    const int reset = deflateReset(&m_stream);
    m_finished = true;
    // A stream that did not end is no good, whatever the reset says.
    if (m_status == Z_OK)
        m_status = ended ? reset : result;
    return m_status;
}

std::uint32_t CDeflateBufferWriter::getPosition()
{
    return m_produced + (m_initialised ? kBufferSize - m_stream.avail_out : 0);
}

template <class T>
BTI::ITypedWriter& CDeflateBufferWriter::writeFixed(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    deflateBytes(bytes, sizeof(T));
    return *this;
}

BTI::ITypedWriter& CDeflateBufferWriter::writeUChar(std::uint8_t value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeChar(char value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeUShort(std::uint16_t value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeShort(std::int16_t value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeULong(std::uint32_t value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeLong(std::int32_t value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeFloat(float value)
{
    return writeFixed(value);
}

BTI::ITypedWriter& CDeflateBufferWriter::writeDouble(double value)
{
    return writeFixed(value);
}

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
    writeFixed(std::uint16_t{0xFFFF});
    writeFixed(std::uint16_t{0xAAAA});
    const std::uint32_t length = value.getData() != nullptr ? value.getLength() : 0;
    writeFixed(length);
    if (length > 0)
        deflateBytes(value.getData(), length);
    return *this;
}

void CDeflateBufferWriter::setPosition(std::uint32_t)
{
    m_status = -1;
}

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
