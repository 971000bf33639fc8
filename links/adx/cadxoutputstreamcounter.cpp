#include "links/adx/cadxoutputstreamcounter.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/cutilities.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace ADX {

template <class T> BTI::ITypedWriter& CADXOutputStreamCounter::addFormatted(const char* format, T value)
{
    const int length = std::snprintf(mScratch, sizeof(mScratch), format, value);
    if (length > 0)
        mCount += static_cast<std::uint32_t>(length);
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeUChar(std::uint8_t)
{
    ++mCount;
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeChar(char)
{
    ++mCount;
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeText(const char* text)
{
    if (text != nullptr)
        mCount += static_cast<std::uint32_t>(std::strlen(text));
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeByteArray(const BTI::CByteArray& value)
{
    std::string text;
    SERI::CUtilities::encodeBase64(value.getData(), value.getLength(), text);
    mCount += static_cast<std::uint32_t>(text.size());
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeUShort(std::uint16_t value)
{
    return addFormatted("%hu ", static_cast<unsigned short>(value));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeULong(std::uint32_t value)
{
    return addFormatted("%lu ", static_cast<unsigned long>(value));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeString(const std::string& value)
{
    mCount += static_cast<std::uint32_t>(value.size()) + 2;
    return *this;
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeShort(std::int16_t value)
{
    return addFormatted("%hi ", static_cast<short>(value));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeLong(std::int32_t value)
{
    return addFormatted("%li ", static_cast<long>(value));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeFloat(float value)
{
    return addFormatted("%e ", static_cast<double>(value));
}

BTI::ITypedWriter& CADXOutputStreamCounter::writeDouble(double value) { return addFormatted("%le ", value); }

BTI::ITypedWriter& CADXOutputStreamCounter::writeSmall(std::int8_t value)
{
    return addFormatted("%hi ", static_cast<short>(value));
}

std::uint32_t CADXOutputStreamCounter::writeBlock(const void*, std::uint32_t count)
{
    mCount += count;
    return count;
}

std::uint32_t CADXOutputStreamCounter::writeBytes(const void*, std::uint32_t count)
{
    mCount += count;
    return count;
}

} // namespace ADX
