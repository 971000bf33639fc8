#include "trace/seri/cstringbufferwriter.h"

#include "frame/bti/cbytearray.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/istringbuffercb.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace SERI {

CStringBufferWriter::CStringBufferWriter(std::string& target, IStringBufferCB* callback, std::uint32_t threshold)
    : mTarget(target)
    , mCallback(callback)
    , mThreshold(threshold)
{
}

CStringBufferWriter::~CStringBufferWriter() { moveStaged(false); }

void CStringBufferWriter::flush() { moveStaged(false); }

std::uint32_t CStringBufferWriter::getPosition() { return static_cast<std::uint32_t>(mTarget.size()) + mStaged; }

void CStringBufferWriter::append(const void* data, std::uint32_t count, bool notify)
{
    if (count > 0)
        mTarget.append(static_cast<const char*>(data), count);
    if (notify && mCallback != nullptr && mTarget.size() >= mThreshold && !mNotifying) {
        mNotifying = true;
        mCallback->onBufferFull();
        mNotifying = false;
    }
}

void CStringBufferWriter::moveStaged(bool notify)
{
    if (mStaged == 0)
        return;
    const std::uint32_t count = mStaged;
    mStaged = 0;
    append(mStaging, count, notify);
}

void CStringBufferWriter::prepareStaging()
{
    if (mStaged >= STAGING_LIMIT)
        moveStaged(true);
}

void CStringBufferWriter::stage(const char* text, std::uint32_t length)
{
    prepareStaging();
    if (mStaged + length > STAGING) {
        moveStaged(true);
        append(text, length, true);
        return;
    }
    for (std::uint32_t i = 0; i < length; ++i)
        mStaging[mStaged++] = text[i];
}

void CStringBufferWriter::format(const char* pattern, ...)
{
    char text[64];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    if (n > 0)
        stage(text, static_cast<std::uint32_t>(n < static_cast<int>(sizeof text) ? n : sizeof text - 1));
}

BTI::ITypedWriter& CStringBufferWriter::writeUChar(std::uint8_t value)
{
    const char c = static_cast<char>(value);
    stage(&c, 1);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeChar(char value)
{
    stage(&value, 1);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeByteArray(const BTI::CByteArray& value)
{
    std::string text;
    CUtilities::encodeBase64(value.getData(), value.getLength(), text);
    return writeString(text);
}

BTI::ITypedWriter& CStringBufferWriter::writeUShort(std::uint16_t value)
{
    format("%hu ", value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeULong(std::uint32_t value)
{
    format("%" PRIu32 " ", value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeString(const std::string& value)
{
    CUtilities::writeQuotedString(value, *this);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeShort(std::int16_t value)
{
    format("%hi ", value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeLong(std::int32_t value)
{
    format("%" PRIi32 " ", value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeFloat(float value)
{
    format("%e ", static_cast<double>(value));
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeDouble(double value)
{
    format("%le ", value);
    return *this;
}

BTI::ITypedWriter& CStringBufferWriter::writeBool(bool value)
{
    format("%hi ", static_cast<short>(value ? 1 : 0));
    return *this;
}

std::uint32_t CStringBufferWriter::writeBlock(const void* data, std::uint32_t count)
{
    moveStaged(false);
    append(data, count, true);
    return count;
}

std::uint32_t CStringBufferWriter::writeBytes(const void* data, std::uint32_t count)
{
    moveStaged(false);
    if (count > 0)
        append(data, count, true);
    return count;
}

} // namespace SERI
