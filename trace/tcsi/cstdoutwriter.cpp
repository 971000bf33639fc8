/*
 * Prints a trace line piece by piece on standard output. The constructor takes a process-wide lock
 * and the destructor ends the line and releases it, so one object stands for one line. Numbers are
 * turned into text by putf(), and all characters leave through put().
 */
#include "trace/tcsi/cstdoutwriter.h"

#include "frame/bti/cbytearray.h"
#include "oxf/OMProtected.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace TCSI {

namespace {
    // Never destroyed: lines may still be written during static destruction.
    OMProtected& stdOutLock()
    {
        static OMProtected* lock = new OMProtected();
        return *lock;
    }
} // namespace

CStdOutWriter::CStdOutWriter() { stdOutLock().lock(); }

CStdOutWriter::~CStdOutWriter()
{
    // Newline and flush come before the unlock; otherwise another writer could start its text on
    // this line.
    put("\n", 1);
    std::fflush(stdout);
    stdOutLock().unlock();
}

void CStdOutWriter::put(const char* text, std::size_t length)
{
    if (text != nullptr && length > 0)
        std::fwrite(text, 1, length, stdout);
}

void CStdOutWriter::putf(const char* format, ...)
{
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf answers the length the full text would have had, not what fitted. With 70
    // characters the buffer holds 63 and the closing zero, so 63 are written. A negative result,
    // an error, writes nothing.
    if (n > 0)
        put(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

void CStdOutWriter::flush()
{
    put("\n", 1);
    std::fflush(stdout);
}

BTI::ITypedWriter& CStdOutWriter::writeUChar(std::uint8_t value)
{
    // The byte goes out as a character, not as a number: 65 prints "A".
    const char c = static_cast<char>(value);
    put(&c, 1);
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeChar(char value)
{
    put(&value, 1);
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeText(const char* text)
{
    if (text != nullptr)
        put(text, std::strlen(text));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeString(const std::string& value)
{
    // The length comes from the string, so embedded zero bytes are written too, whereas
    // writeText() stops at the first one.
    put(value.data(), value.size());
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeByteArray(const BTI::CByteArray& value)
{
    // Without data the length is taken as 0, and put() then writes nothing.
    put(reinterpret_cast<const char*>(value.getData()), value.getData() != nullptr ? value.getLength() : 0);
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeUShort(std::uint16_t value)
{
    putf("%u", static_cast<unsigned>(value));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeULong(std::uint32_t value)
{
    putf("%u", static_cast<unsigned>(value));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeShort(std::int16_t value)
{
    putf("%d", static_cast<int>(value));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeLong(std::int32_t value)
{
    putf("%d", static_cast<int>(value));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeFloat(float value)
{
    // %g keeps six significant digits: 1234567 prints as 1.23457e+06.
    putf("%g", static_cast<double>(value));
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeDouble(double value)
{
    putf("%g", value);
    return *this;
}

BTI::ITypedWriter& CStdOutWriter::writeBool(bool value)
{
    put(value ? "1" : "0", 1);
    return *this;
}

std::uint32_t CStdOutWriter::writeBlock(const void* data, std::uint32_t count)
{
    // Null data answers 0, whatever the count.
    if (data == nullptr)
        return 0;
    put(static_cast<const char*>(data), count);
    return count;
}

std::uint32_t CStdOutWriter::writeBytes(const void* data, std::uint32_t count) { return writeBlock(data, count); }

} // namespace TCSI
