/*
 * Serialises one trace record into a sink line: an untagged header, then items that each follow a
 * tag, then an end tag from the destructor. Both constructors go through writeHeader, which also
 * adds a time stamp as the first tagged item when a controller is installed. The write methods
 * first call tag(), which reports whether there is a sink, so with an empty sink the values are
 * dropped. The memory of the writers comes from one paged pool that operator new and operator
 * delete share.
 */
#include "trace/tcsi/ctracewriter.h"

#include "frame/mmu/cpagedpool.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "trace/tcsi/itracecontroller.h"

#include <cstdio>

namespace TCSI {

namespace {
    MMU::CPagedPool& pool()
    {
        // Created on first use and not destroyed, so a writer released during static destruction
        // still finds its pool.
        static MMU::CPagedPool* p = new MMU::CPagedPool(sizeof(CTraceWriter));
        return *p;
    }
} // namespace

void* CTraceWriter::operator new(std::size_t size) { return pool().allocate(size); }

MMU::CPagedPool& CTraceWriter::getPagedPool() { return pool(); }

void CTraceWriter::operator delete(void* block) { pool().release(block); }

CTraceWriter::CTraceWriter(std::uint32_t hash, std::int32_t type, std::int32_t kind, const TTraceLine& sink)
    : mSink(sink)
{
    // The id is read here, so the record names the thread that opened the line even if another one
    // writes to it later.
    writeHeader(hash, type, kind, OSSI::getCurrentThreadId());
}

CTraceWriter::CTraceWriter(
    std::uint32_t hash, std::int32_t type, std::int32_t kind, const TTraceLine& sink, std::uint32_t threadId)
    : mSink(sink)
{
    writeHeader(hash, type, kind, threadId);
}

void CTraceWriter::writeHeader(std::uint32_t hash, std::int32_t type, std::int32_t kind, std::uint32_t threadId)
{
    // These fields go straight to the sink without tags, 4 + 1 + 1 + 4 = 10 bytes, so a reader
    // must know their order. The highest kind, 128, still fits its single byte.
    if (BTI::ITypedWriter* s = sink()) {
        s->writeULong(hash);
        s->writeUChar(static_cast<std::uint8_t>(type));
        s->writeUChar(static_cast<std::uint8_t>(kind));
        s->writeULong(threadId);
    }
    // Must follow the header, since writeText puts a tag in front. 12 seconds and 7 milliseconds
    // give "12.007 ", the zeros keeping the fraction three digits wide.
    if (ITraceController* controller = getTraceController()) {
        std::int32_t seconds = 0;
        std::int32_t milliseconds = 0;
        controller->getTime(seconds, milliseconds);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%d.%03d ", static_cast<int>(seconds), static_cast<int>(milliseconds));
        writeText(stamp);
    }
}

CTraceWriter::~CTraceWriter()
{
    // Runs while mSink still holds its reference; the member is destroyed after this body.
    if (BTI::ITypedWriter* s = sink())
        s->writeChar(eTagEnd);
    // The sink's last release completes the record.
}

bool CTraceWriter::tag(ETag t)
{
    BTI::ITypedWriter* s = sink();
    if (s == nullptr)
        return false;
    // Goes to the sink's writeChar: this class's own would call tag() again without end.
    s->writeChar(t);
    return true;
}

void CTraceWriter::flush() { ZEL_ASSERT_AT("ctracewriter", 96, false); }

std::uint32_t CTraceWriter::getPosition()
{
    // Counted by the sink, so the header and the tags are included.
    BTI::ITypedWriter* s = sink();
    return s != nullptr ? s->getPosition() : 0;
}

bool CTraceWriter::isGood()
{
    BTI::ITypedWriter* s = sink();
    return s != nullptr && s->isGood();
}

void CTraceWriter::setPosition(std::uint32_t position)
{
    // A value rewritten through this class brings its tag along, so the position should be that of
    // the old tag, not of the value behind it.
    if (BTI::ITypedWriter* s = sink())
        s->setPosition(position);
}

BTI::ITypedWriter& CTraceWriter::writeBool(bool value)
{
    if (tag(eTagBool))
        sink()->writeBool(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeByteArray(const BTI::CByteArray& value)
{
    if (tag(eTagBytes))
        sink()->writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeChar(char value)
{
    if (tag(eTagChar))
        sink()->writeChar(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeUChar(std::uint8_t value)
{
    if (tag(eTagUChar))
        sink()->writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeText(const char* text)
{
    // Shares its tag with writeString, so the record does not tell which of the two was called.
    if (tag(eTagString))
        sink()->writeText(text);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeString(const std::string& value)
{
    if (tag(eTagString))
        sink()->writeString(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeDouble(double value)
{
    if (tag(eTagDouble))
        sink()->writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeFloat(float value)
{
    if (tag(eTagFloat))
        sink()->writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeLong(std::int32_t value)
{
    if (tag(eTagLong))
        sink()->writeLong(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeShort(std::int16_t value)
{
    if (tag(eTagShort))
        sink()->writeShort(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeULong(std::uint32_t value)
{
    if (tag(eTagULong))
        sink()->writeULong(value);
    return *this;
}

BTI::ITypedWriter& CTraceWriter::writeUShort(std::uint16_t value)
{
    if (tag(eTagUShort))
        sink()->writeUShort(value);
    return *this;
}

std::uint32_t CTraceWriter::writeBlock(const void* data, std::uint32_t count)
{
    if (!tag(eTagBytes))
        return 0;
    // The count goes directly to the sink, as writeLong of this class would insert eTagLong. A
    // block of 5 bytes becomes eTagBytes, the number 5, then the bytes.
    sink()->writeLong(static_cast<std::int32_t>(count));
    return sink()->writeBlock(data, count);
}

std::uint32_t CTraceWriter::writeBytes(const void* data, std::uint32_t count) { return writeBlock(data, count); }

} // namespace TCSI
