/*
 * Forwards each typed write to a binary buffer writer that fills a reference-counted string, and
 * returns this object, so that chained calls stay on the record. Ending a record flushes and
 * deletes the inner writer, then posts the string to the log controller. flush() goes on with a
 * new string and a new inner writer, while destruction ends without them. The two are replaced
 * together, because the inner writer works on the string it was built with.
 */
#include "trace/tcs/clogwriter.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcs/clogcontroller.h"

namespace TCS {

CLogWriter::CLogWriter(CLogController* controller)
    : mBuffer(new std::string())
    , mController(controller)
{
    ZEL_ASSERT_AT("clogwriter", 51, controller != nullptr);
    mWriter = new SERI::CBinaryBufferWriter(*mBuffer);
}

CLogWriter::~CLogWriter() { handOver(); }

void CLogWriter::handOver()
{
    // Comes before the empty test below, so that whatever the inner writer still holds counts as
    // content.
    mWriter->flush();
    delete mWriter;
    mWriter = nullptr;
    // A record that left no bytes is dropped here, as is one without a controller.
    if (mController != nullptr && !mBuffer->empty())
        CLogController::postRecord(mController, mBuffer);
    // Lets go of this writer's reference, so that nothing written later reaches a string already
    // posted.
    mBuffer = MMU::CGenericRCPtr<std::string>();
}

void CLogWriter::flush()
{
    handOver();
    mBuffer = MMU::CGenericRCPtr<std::string>(new std::string());
    mWriter = new SERI::CBinaryBufferWriter(*mBuffer);
}

std::uint32_t CLogWriter::getPosition() { return mWriter->getPosition(); }

BTI::ITypedWriter& CLogWriter::writeUChar(std::uint8_t value)
{
    mWriter->writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeText(const char* text)
{
    mWriter->writeText(text);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeByteArray(const BTI::CByteArray& value)
{
    mWriter->writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeUShort(std::uint16_t value)
{
    mWriter->writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeULong(std::uint32_t value)
{
    mWriter->writeULong(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeString(const std::string& value)
{
    mWriter->writeString(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeShort(std::int16_t value)
{
    mWriter->writeShort(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeLong(std::int32_t value)
{
    mWriter->writeLong(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeFloat(float value)
{
    mWriter->writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeDouble(double value)
{
    mWriter->writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeChar(char value)
{
    mWriter->writeChar(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeBool(bool value)
{
    mWriter->writeBool(value);
    return *this;
}

void CLogWriter::setPosition(std::uint32_t position) { mWriter->setPosition(position); }

std::uint32_t CLogWriter::writeBlock(const void* data, std::uint32_t count) { return mWriter->writeBlock(data, count); }

std::uint32_t CLogWriter::writeBytes(const void* data, std::uint32_t count) { return mWriter->writeBytes(data, count); }

} // namespace TCS
