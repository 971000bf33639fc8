/*
 * Decodes typed values from a caller's memory block by copying bytes at a cursor. Fixed-size reads
 * go through readFixed, which has checkForRead test the bounds first; strings and byte arrays read
 * a length that way and fetch the body through readBlock or readBytes. All share mPosition and
 * mGood: once a bounds check fails, fixed-size reads do nothing until setBuffer or setPosition
 * makes the reader good again.
 */
#include "trace/seri/cbinarybufferreader.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/seritrace.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace SERI {

// readFixed copies stream bytes straight into the value, so the host must share the stream's byte
// order: 34 12 has to read as 0x1234.
static_assert(std::endian::native == std::endian::little, "the byte order of the stream is little-endian");

CBinaryBufferReader::CBinaryBufferReader(const void* buffer, std::int32_t size) { setBuffer(buffer, size); }

void CBinaryBufferReader::setBuffer(const void* buffer, std::int32_t size)
{
    ZEL_ASSERT(buffer != nullptr);
    ZEL_ASSERT(size >= 0);
    mBuffer = static_cast<const unsigned char*>(buffer);
    mSize = std::max<std::int32_t>(size, 0);
    mPosition = 0;
    mGood = mSize > 0;
}

std::uint32_t CBinaryBufferReader::getPosition()
{
    ZEL_ASSERT(mPosition >= 0);
    return static_cast<std::uint32_t>(mPosition);
}

bool CBinaryBufferReader::checkForRead(std::int32_t count)
{
    if (!isGood())
        return false;
    // Comparing with the bytes left avoids the sum mPosition + count, which could overflow. With
    // size 10 and position 8, a count of 4 exceeds the 2 left; the position stays at 8, and the
    // next call returns above without a second trace.
    if (count > mSize - mPosition) {
        mGood = false;
        traceText(TCSI::eTraceError, "CBinaryBufferReader::checkForRead tried to read behind end!");
        return false;
    }
    return true;
}

template <class T> void CBinaryBufferReader::readFixed(T& value)
{
    if (!checkForRead(static_cast<std::int32_t>(sizeof(T))))
        return;
    std::memcpy(&value, mBuffer + mPosition, sizeof(T));
    mPosition += static_cast<std::int32_t>(sizeof(T));
}

BTI::ITypedReader& CBinaryBufferReader::readUChar(std::uint8_t& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readChar(char& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readUShort(std::uint16_t& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readShort(std::int16_t& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readULong(std::uint32_t& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readLong(std::int32_t& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readFloat(float& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readDouble(double& value)
{
    readFixed(value);
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readBool(bool& value)
{
    std::uint16_t raw = 0;
    // A bool takes two bytes, and a nonzero pair counts as true: 00 01 gives 256. Without this
    // check, a failed read would set value to false from the untouched raw.
    if (checkForRead(2)) {
        readFixed(raw);
        value = raw != 0;
    }
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readString(std::string& value)
{
    std::uint16_t length = 0;
    readFixed(length);
    if (!isGood() || length == 0) {
        if (isGood())
            value.clear();
        return *this;
    }
    // Never more than the buffer holds.
    value.resize(std::min<std::int32_t>(length, getRemaining()));
    // The request is already trimmed, so readBlock cannot notice a short body; the comparison with
    // length below does. Length 10 with 4 bytes left gives 4 characters and a reader that is not
    // good.
    const std::uint32_t got = readBlock(value.data(), static_cast<std::uint32_t>(value.size()));
    value.resize(got);
    // A short body is cut to what is there, like a block read: no trace.
    if (got < length)
        mGood = false;
    return *this;
}

BTI::ITypedReader& CBinaryBufferReader::readByteArray(BTI::CByteArray& value)
{
    std::uint16_t n = 0;
    readFixed(n);
    if (!isGood() || n == 0)
        return *this;
    std::uint32_t length = n;
    unsigned char lead[2];
    std::uint32_t leadCount = 0;
    // 0xFFFF is either the mark of the long form or a real length of 65535. If 0xAAAA follows, a
    // 32-bit length comes next; otherwise those two bytes already belong to the data and are put
    // back through lead, leaving 65533 to read.
    if (n == 0xFFFF) {
        std::uint16_t m = 0;
        readFixed(m);
        if (!isGood())
            return *this;
        if (m == 0xAAAA) {
            readFixed(length);
            if (!isGood())
                return *this;
        } else {
            std::memcpy(lead, &m, 2);
            leadCount = 2;
        }
    }
    // The length comes from the data: checked against what is left before
    // anything is allocated.
    const std::uint32_t rest = length - leadCount;
    if (rest > static_cast<std::uint32_t>(getRemaining())) {
        mGood = false;
        traceText(TCSI::eTraceError, "CBinaryBufferReader::checkForRead tried to read behind end!");
        return *this;
    }
    value.allocate(length);
    if (length == 0)
        return *this;
    std::memcpy(value.getData(), lead, leadCount);
    if (rest > 0)
        readBytes(value.getData() + leadCount, rest);
    return *this;
}

std::uint32_t CBinaryBufferReader::readBlock(void* buffer, std::uint32_t count)
{
    // A count above the int32 range would turn negative in the cast below; it is refused with
    // mGood unchanged.
    if (count == 0 || count > 0x7FFFFFFFu)
        return 0;
    ZEL_ASSERT(buffer != nullptr);
    if (buffer == nullptr || mBuffer == nullptr)
        return 0;
    // Reaching the end is no failure; a read that gets fewer bytes than it
    // asked for is.
    const std::int32_t n = std::min<std::int32_t>(static_cast<std::int32_t>(count), mSize - mPosition);
    if (n < static_cast<std::int32_t>(count))
        mGood = false;
    if (n <= 0)
        return 0;
    std::memcpy(buffer, mBuffer + mPosition, static_cast<std::size_t>(n));
    mPosition += n;
    return static_cast<std::uint32_t>(n);
}

std::uint32_t CBinaryBufferReader::readBytes(void* buffer, std::uint32_t count) { return readBlock(buffer, count); }

void CBinaryBufferReader::setPosition(std::uint32_t position)
{
    // The end itself is refused: position 10 of a 10-byte buffer makes the reader not good, and
    // mPosition keeps its old value.
    if (mBuffer != nullptr && position < static_cast<std::uint32_t>(mSize)) {
        mPosition = static_cast<std::int32_t>(position);
        mGood = true;
    } else {
        mGood = false;
    }
}

} // namespace SERI
