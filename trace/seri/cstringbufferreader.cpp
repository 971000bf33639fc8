#include "trace/seri/cstringbufferreader.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/seritrace.h"
#include "trace/seri/cutilities.h"
#include "frame/ossi/ossiassert.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace SERI {

namespace {
    // Longest number text scanned; a longer run of digits is cut there.
    constexpr std::int32_t SCAN_WINDOW = 127;
} // namespace

CStringBufferReader::CStringBufferReader(const char* text, std::int32_t size)
    : mText(text)
    , mSize(text != nullptr && size > 0 ? size : 0)
{
}

void CStringBufferReader::fail(const char* what)
{
    if (!mFailed)
        traceText(TCSI::eTraceError,
            std::string("CStringBufferReader: ") + what + " at position " + std::to_string(mPosition));
    mFailed = true;
}

template <class T> bool CStringBufferReader::scan(const char* pattern, T& value)
{
    if (mText == nullptr || mFailed)
        return false;
    // The formatted input skips blanks itself; they are skipped here so
    // that the scan sees a bounded, terminated copy of the text.
    std::int32_t start = mPosition;
    while (start < mSize && std::isspace(static_cast<unsigned char>(mText[start])) != 0)
        ++start;
    char window[SCAN_WINDOW + 1];
    const std::int32_t length = std::min(SCAN_WINDOW, mSize - start);
    if (length > 0)
        std::memcpy(window, mText + start, static_cast<std::size_t>(length));
    window[length > 0 ? length : 0] = '\0';
    T scanned {};
    int consumed = 0;
    if (length <= 0 || std::sscanf(window, pattern, &scanned, &consumed) != 1 || consumed <= 0) {
        fail("no number to convert");
        return false;
    }
    value = scanned;
    mPosition = start + consumed;
    return true;
}

BTI::ITypedReader& CStringBufferReader::readUChar(std::uint8_t& value)
{
    if (mText != nullptr && mPosition < mSize)
        value = static_cast<std::uint8_t>(mText[mPosition++]);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readChar(char& value)
{
    if (mText != nullptr && mPosition < mSize)
        value = mText[mPosition++];
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readByteArray(BTI::CByteArray& value)
{
    std::string text;
    readString(text);
    if (mFailed)
        return *this;
    BTI::CByteArray decoded;
    if (CUtilities::decodeBase64(text, decoded) < 0) {
        fail("invalid Base64 text");
        return *this;
    }
    value = decoded;
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readUShort(std::uint16_t& value)
{
    scan("%hu%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readULong(std::uint32_t& value)
{
    scan("%" SCNu32 "%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readString(std::string& value)
{
    if (!CUtilities::readQuotedString(value, *this))
        fail("a backslash ends the text");
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readShort(std::int16_t& value)
{
    scan("%hi%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readLong(std::int32_t& value)
{
    scan("%" SCNi32 "%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readFloat(float& value)
{
    scan("%e%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readDouble(double& value)
{
    scan("%le%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::readBool(bool& value)
{
    std::int32_t number = 0;
    if (scan("%" SCNi32 "%n", number))
        value = static_cast<std::uint8_t>(number) != 0;
    return *this;
}

std::uint32_t CStringBufferReader::readBlock(void* buffer, std::uint32_t count)
{
    ZEL_ASSERT(buffer != nullptr);
    if (buffer == nullptr || mText == nullptr || mPosition >= mSize)
        return 0;
    const auto left = static_cast<std::uint32_t>(mSize - mPosition);
    const std::uint32_t n = std::min(count, left);
    std::memcpy(buffer, mText + mPosition, n);
    mPosition += static_cast<std::int32_t>(n);
    return n;
}

std::uint32_t CStringBufferReader::readBytes(void* buffer, std::uint32_t count) { return readBlock(buffer, count); }

void CStringBufferReader::setPosition(std::uint32_t position)
{
    if (position < static_cast<std::uint32_t>(mSize))
        mPosition = static_cast<std::int32_t>(position);
}

} // namespace SERI
