#include "trace/seri/cbufferedfilewriter.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cstringbufferwriter.h"

#include <cstdio>

namespace SERI {

CBufferedFileWriter::CBufferedFileWriter(int /*drive*/, const std::string& fileName, bool binary) : m_binary(binary)
{
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT(factory != nullptr);
    if (factory == nullptr)
        return;
    m_file = factory->createWriter(nullptr, fileName, true);
    ZEL_ASSERT(m_file != nullptr);
    if (!m_file || !m_file->isGood())
        return;
    m_file->seek(0, SEEK_END);
    if (m_binary)
        m_inner = std::make_unique<CBinaryBufferWriter>(m_target, this, THRESHOLD);
    else
        m_inner = std::make_unique<CStringBufferWriter>(m_target, this, THRESHOLD);
}

CBufferedFileWriter::~CBufferedFileWriter()
{
    if (m_inner && m_file && m_file->isGood())
        flush();
    m_inner.reset();
    m_file.reset();
}

bool CBufferedFileWriter::innerReady()
{
    ZEL_ASSERT(m_inner != nullptr);
    return m_inner && m_inner->isGood();
}

void CBufferedFileWriter::flush()
{
    ZEL_ASSERT(m_inner != nullptr && m_file != nullptr);
    if (!m_inner || !m_file || !m_file->isGood())
        return;
    m_inner->flush();
    if (!m_target.empty())
        m_file->write(m_target.data(), static_cast<std::int32_t>(m_target.size()));
    m_target.clear();
}

std::uint32_t CBufferedFileWriter::getPosition()
{
    ZEL_ASSERT(m_file != nullptr);
    if (!m_file)
        return 0;
    const std::int32_t position = m_file->tell();
    return static_cast<std::uint32_t>(position > 0 ? position : 0) + static_cast<std::uint32_t>(m_target.size());
}

bool CBufferedFileWriter::isGood()
{
    return m_file && m_file->isGood();
}

BTI::ITypedWriter& CBufferedFileWriter::writeUChar(std::uint8_t value)
{
    if (innerReady())
        m_inner->writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeByteArray(const BTI::CByteArray& value)
{
    if (innerReady())
        m_inner->writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeUShort(std::uint16_t value)
{
    if (innerReady())
        m_inner->writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeULong(std::uint32_t value)
{
    if (innerReady())
        m_inner->writeULong(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeString(const std::string& value)
{
    if (innerReady())
        m_inner->writeString(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeShort(std::int16_t value)
{
    if (innerReady())
        m_inner->writeShort(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeLong(std::int32_t value)
{
    if (innerReady())
        m_inner->writeLong(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeFloat(float value)
{
    if (innerReady())
        m_inner->writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeDouble(double value)
{
    if (innerReady())
        m_inner->writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeChar(char value)
{
    if (innerReady())
        m_inner->writeChar(value);
    return *this;
}

BTI::ITypedWriter& CBufferedFileWriter::writeBool(bool value)
{
    if (innerReady())
        m_inner->writeBool(value);
    return *this;
}

void CBufferedFileWriter::setPosition(std::uint32_t position)
{
    flush();
    if (m_file)
        m_file->seek(static_cast<std::int32_t>(position), SEEK_SET);
}

std::uint32_t CBufferedFileWriter::writeBlock(const void* data, std::uint32_t count)
{
    return innerReady() ? m_inner->writeBlock(data, count) : 0;
}

std::uint32_t CBufferedFileWriter::writeBytes(const void* data, std::uint32_t count)
{
    return innerReady() ? m_inner->writeBytes(data, count) : 0;
}

} // namespace SERI
