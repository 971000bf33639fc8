#include "trace/tcs/clogtofilewriter.h"

#include "frame/ossi/ossiassert.h"
#include "trace/tcs/clogtofilecontroller.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace TCS {

namespace {
    constexpr const char* kSource = "clogtofilewriter";
    // Room for text: one byte of the line stays for the terminator.
    constexpr std::size_t kTextRoom = CLogToFileWriter::kLineSize - 1;
    // Numbers are written only while this much is left.
    constexpr std::size_t kNumberMark = 502;
    // "Buffer full!" is written only while it fits whole.
    constexpr std::size_t kBufferFullMark = 499;
} // namespace

// The file name is kept whole: cut to a fixed length, the lines of two long
// names would share one file, and a request by the full name would miss them.
CLogToFileWriter::CLogToFileWriter(const char* fileName, CLogToFileController* controller)
    : mFileName(fileName != nullptr ? fileName : "")
    , mController(controller)
{
    mLine.reserve(kLineSize);
}

CLogToFileWriter::~CLogToFileWriter()
{
    if (mController != nullptr)
        CLogToFileController::postLine(mController, std::move(mFileName), std::move(mLine));
}

BTI::ITypedWriter& CLogToFileWriter::writeText(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (mLine.size() + length < kTextRoom)
        mLine.append(text != nullptr ? text : "", length);
    else if (mLine.size() < kBufferFullMark)
        mLine += kBufferFull;
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeString(const std::string& value)
{
    if (mLine.size() + value.size() < kTextRoom)
        mLine += value;
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeChar(char value)
{
    if (mLine.size() < kTextRoom)
        mLine += value;
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeUChar(std::uint8_t value) { return writeChar(static_cast<char>(value)); }

void CLogToFileWriter::appendNumber(const char* text)
{
    if (mLine.size() >= kNumberMark)
        return;
    // A long number near the end is cut at the end of the line.
    mLine.append(text, std::min(std::strlen(text), kTextRoom - mLine.size()));
}

BTI::ITypedWriter& CLogToFileWriter::writeShort(std::int16_t value) { return writeLong(value); }

BTI::ITypedWriter& CLogToFileWriter::writeUShort(std::uint16_t value) { return writeLong(value); }

BTI::ITypedWriter& CLogToFileWriter::writeLong(std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    appendNumber(text);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeULong(std::uint32_t value)
{
    // As the system's "%d": the 32-bit pattern read as signed.
    return writeLong(static_cast<std::int32_t>(value));
}

BTI::ITypedWriter& CLogToFileWriter::writeBool(bool value) { return writeLong(value ? 1 : 0); }

BTI::ITypedWriter& CLogToFileWriter::writeFloat(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    appendNumber(text);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeDouble(double value)
{
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    appendNumber(text);
    return *this;
}

BTI::ITypedWriter& CLogToFileWriter::writeByteArray(const BTI::CByteArray& /*value*/)
{
    ZEL_ASSERT_AT(kSource, 192, false);
    return *this;
}

void CLogToFileWriter::setPosition(std::uint32_t /*position*/) { ZEL_ASSERT_AT(kSource, 221, false); }

std::uint32_t CLogToFileWriter::writeBlock(const void* /*data*/, std::uint32_t /*count*/)
{
    ZEL_ASSERT_AT(kSource, 227, false);
    return 0;
}

std::uint32_t CLogToFileWriter::writeBytes(const void* /*data*/, std::uint32_t /*count*/)
{
    ZEL_ASSERT_AT(kSource, 234, false);
    return 0;
}

} // namespace TCS
