/*
 * Unpacks a zlib stream held in memory into typed values. The reads go through inflateBytes(), the
 * only place that inflates; readExactly() adds the demand for a whole value, and readFixed()
 * builds the numeric reads on that. They share mStatus: once it is a failure, later reads deliver
 * nothing and trace no second line, so a caller can chain reads and ask isGood() at the end.
 */
#include "persistence/pla/cinflatebufferreader.h"

#include "frame/bti/cbytearray.h"
#include "persistence/pla/platrace.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace PLA {

static_assert(std::endian::native == std::endian::little, "the byte order of the stream is little-endian");

namespace {

    void traceFailure(const char* text, int code) { traceText(TCSI::eTraceError, text + std::to_string(code)); }

} // namespace

CInflateBufferReader::CInflateBufferReader(const void* data, std::int32_t length)
{
    if (data == nullptr || length < 0) {
        TCSI::assertFailed("pla\\defaultconfig\\cinflatebufferreader", 284);
        mStatus = Z_STREAM_ERROR;
        return;
    }
    mStream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    mStream.avail_in = static_cast<uInt>(length);
    // A damaged block shows up at the first read, not here: inflateInit() does not look at the
    // data.
    mStatus = inflateInit(&mStream);
    if (mStatus != Z_OK && mStatus != Z_STREAM_END) {
        traceFailure("PLA::CInflateBufferReader constructor failed - invalid data! z_err: ", mStatus);
        return;
    }
    mInitialised = true;
}

CInflateBufferReader::~CInflateBufferReader()
{
    if (mInitialised)
        inflateEnd(&mStream);
}

// Returns how many bytes arrived, which is less than count when the stream ends or breaks. Asking
// a stream of "abc" for 4 bytes gives 3 and Z_STREAM_END, which is no failure here. Input that is
// cut off ends the loop too, because inflate() answers Z_BUF_ERROR once it can make no progress.
std::uint32_t CInflateBufferReader::inflateBytes(void* buffer, std::uint32_t count)
{
    if (!isGood())
        return 0;
    if (mStatus != Z_OK) {
        // The end was reached before: reading past it is a failure.
        mStatus = Z_STREAM_ERROR;
    }
    mStream.next_out = static_cast<Bytef*>(buffer);
    mStream.avail_out = count;
    while (mStatus == Z_OK && mStream.avail_out > 0)
        mStatus = inflate(&mStream, Z_NO_FLUSH);
    const std::uint32_t produced = count - mStream.avail_out;
    mStream.next_out = nullptr;
    mStream.avail_out = 0;
    if (!isGood())
        traceFailure("PLA::CInflateBufferReader failed - invalid data! z_err: ", mStatus);
    return produced;
}

// Needed because zlib can deliver the last bytes and still say Z_OK; the next read then gets 0
// bytes and Z_STREAM_END, which counts as good. A failure already recorded keeps its own code.
void CInflateBufferReader::failShort()
{
    if (!isGood())
        return;
    mStatus = Z_STREAM_ERROR;
    traceFailure("PLA::CInflateBufferReader failed - invalid data! z_err: ", mStatus);
}

bool CInflateBufferReader::readExactly(void* buffer, std::uint32_t count)
{
    if (!isGood())
        return false;
    if (inflateBytes(buffer, count) == count)
        return true;
    failShort();
    return false;
}

template <class T> BTI::ITypedReader& CInflateBufferReader::readFixed(T& value)
{
    // The local array keeps value untouched when the stream ends partway, since readExactly() may
    // have written some of the bytes by then.
    unsigned char bytes[sizeof(T)];
    if (readExactly(bytes, sizeof(T)))
        std::memcpy(&value, bytes, sizeof(T));
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::readUChar(std::uint8_t& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readChar(char& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readUShort(std::uint16_t& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readShort(std::int16_t& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readULong(std::uint32_t& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readLong(std::int32_t& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readFloat(float& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readDouble(double& value) { return readFixed(value); }

BTI::ITypedReader& CInflateBufferReader::readBool(bool& value)
{
    // A bool takes two bytes and any set bit makes it true: 00 01 reads as 0x0100.
    std::uint16_t raw = 0;
    if (readExactly(&raw, 2))
        value = raw != 0;
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::readString(std::string& value)
{
    std::uint16_t length = 0;
    if (!readExactly(&length, 2))
        return *this;
    value.resize(length);
    // A length of 0 must not reach inflateBytes(), which fails at the end of the stream even when
    // asked for no bytes.
    if (length > 0 && inflateBytes(value.data(), length) < length) {
        value.clear();
        failShort();
    }
    return *this;
}

BTI::ITypedReader& CInflateBufferReader::readByteArray(BTI::CByteArray& value)
{
    std::uint16_t first = 0;
    if (!readExactly(&first, 2) || first == 0)
        return *this;
    std::uint32_t length = first;
    std::vector<std::uint8_t> bytes;
    // FF FF AA AA 00 00 01 00 announces 65536 bytes. After FF FF 01 02 the length stays 65535 and
    // two bytes are already in hand, so the loop below fetches 65533.
    if (first == 0xFFFF) {
        std::uint16_t second = 0;
        if (!readExactly(&second, 2))
            return *this;
        if (second == 0xAAAA) {
            if (!readExactly(&length, 4))
                return *this;
        } else {
            bytes.resize(2);
            std::memcpy(bytes.data(), &second, 2);
        }
    }
    // The length comes from the data: the bytes are taken as they arrive,
    // so a length the stream does not hold allocates no more than it holds.
    constexpr std::uint32_t kChunk = 0x10000;
    while (bytes.size() < length && isGood()) {
        const std::size_t at = bytes.size();
        const auto step = static_cast<std::uint32_t>(std::min<std::size_t>(kChunk, length - at));
        bytes.resize(at + step);
        const std::uint32_t got = inflateBytes(bytes.data() + at, step);
        bytes.resize(at + got);
        if (got < step)
            break;
    }
    if (bytes.size() < length) {
        failShort();
        return *this;
    }
    // Reached only with all bytes present, so a failed read leaves the old array. The long form
    // with length 0 gets here and empties it, unlike the short form's 0.
    value.allocate(length);
    if (length > 0 && value.getData() != nullptr)
        std::memcpy(value.getData(), bytes.data(), length);
    return *this;
}

std::uint32_t CInflateBufferReader::readBlock(void* buffer, std::uint32_t count)
{
    if (buffer == nullptr || count == 0 || count > 0x7FFFFFFFu)
        return 0;
    return inflateBytes(buffer, count);
}

std::uint32_t CInflateBufferReader::readBytes(void* buffer, std::uint32_t count) { return readBlock(buffer, count); }

} // namespace PLA
