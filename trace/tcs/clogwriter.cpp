#include "trace/tcs/clogwriter.h"

#include "frame/ossi/ossiassert.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/tcs/clogcontroller.h"

namespace TCS {

CLogWriter::CLogWriter(CLogController* controller)
    : m_buffer(new std::string())
    , m_controller(controller)
{
    ZEL_ASSERT(controller != nullptr);
    m_writer = new SERI::CBinaryBufferWriter(*m_buffer);
}

CLogWriter::~CLogWriter()
{
    handOver();
}

void CLogWriter::handOver()
{
    m_writer->flush();
    delete m_writer;
    m_writer = nullptr;
    if (m_controller != nullptr && !m_buffer->empty())
        CLogController::postRecord(m_controller, m_buffer);
    m_buffer = MMU::CGenericRCPtr<std::string>();
}

void CLogWriter::flush()
{
    handOver();
    m_buffer = MMU::CGenericRCPtr<std::string>(new std::string());
    m_writer = new SERI::CBinaryBufferWriter(*m_buffer);
}

std::uint32_t CLogWriter::getPosition()
{
    return m_writer->getPosition();
}

BTI::ITypedWriter& CLogWriter::writeUChar(std::uint8_t value)
{
    m_writer->writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeText(const char* text)
{
    m_writer->writeText(text);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeByteArray(const BTI::CByteArray& value)
{
    m_writer->writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeUShort(std::uint16_t value)
{
    m_writer->writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeULong(std::uint32_t value)
{
    m_writer->writeULong(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeString(const std::string& value)
{
    m_writer->writeString(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeShort(std::int16_t value)
{
    m_writer->writeShort(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeLong(std::int32_t value)
{
    m_writer->writeLong(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeFloat(float value)
{
    m_writer->writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeDouble(double value)
{
    m_writer->writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeChar(char value)
{
    m_writer->writeChar(value);
    return *this;
}

BTI::ITypedWriter& CLogWriter::writeBool(bool value)
{
    m_writer->writeBool(value);
    return *this;
}

void CLogWriter::setPosition(std::uint32_t position)
{
    m_writer->setPosition(position);
}

std::uint32_t CLogWriter::writeBlock(const void* data, std::uint32_t count)
{
    return m_writer->writeBlock(data, count);
}

std::uint32_t CLogWriter::writeBytes(const void* data, std::uint32_t count)
{
    return m_writer->writeBytes(data, count);
}

} // namespace TCS
