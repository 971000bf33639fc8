#include "trace/seri/cobj2bytestream.h"

#include "frame/bti/itypedwriter.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/tcsi/tcsiassert.h"

namespace SERI {

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : m_sink(this), m_deferred(deferred), m_writer(writer)
{
    ZEL_ASSERT(writer != nullptr);
}

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* sinkStreamer, TDeferredList* deferred)
    : m_sink(sinkStreamer), m_deferred(deferred), m_writer(writer)
{
    ZEL_ASSERT(writer != nullptr);
}

std::int32_t CObj2ByteStream::getPosition()
{
    return m_writer != nullptr ? static_cast<std::int32_t>(m_writer->getPosition()) : 0;
}

bool CObj2ByteStream::isGood()
{
    return getState() == eGood && m_writer != nullptr && m_writer->isGood();
}

void CObj2ByteStream::seek(std::int32_t position)
{
    if (m_writer != nullptr)
        m_writer->setPosition(static_cast<std::uint32_t>(position));
}

void CObj2ByteStream::flush()
{
    if (m_writer != nullptr)
        m_writer->flush();
}

void CObj2ByteStream::checkWriter()
{
    if (m_writer == nullptr || !m_writer->isGood())
        setState(eIOError);
}

void CObj2ByteStream::writeChar(char value)
{
    if (m_writer != nullptr)
        m_writer->writeChar(value);
}

void CObj2ByteStream::writeByteArray(const BTI::CByteArray& value)
{
    if (m_writer != nullptr)
        m_writer->writeByteArray(value);
}

void CObj2ByteStream::writeBool(bool value)
{
    if (m_writer != nullptr)
        m_writer->writeBool(value);
}

void CObj2ByteStream::writeUChar(unsigned char value)
{
    if (m_writer != nullptr)
        m_writer->writeUChar(value);
}

void CObj2ByteStream::writeString(const std::string& value)
{
    if (m_writer != nullptr)
        m_writer->writeString(value);
}

void CObj2ByteStream::writeDouble(double value)
{
    if (m_writer != nullptr)
        m_writer->writeDouble(value);
}

void CObj2ByteStream::writeFloat(float value)
{
    if (m_writer != nullptr)
        m_writer->writeFloat(value);
}

void CObj2ByteStream::writeLong(std::int32_t value)
{
    if (m_writer != nullptr)
        m_writer->writeLong(value);
}

void CObj2ByteStream::writeULong(std::uint32_t value)
{
    if (m_writer != nullptr)
        m_writer->writeULong(value);
}

void CObj2ByteStream::writeShort(std::int16_t value)
{
    if (m_writer != nullptr)
        m_writer->writeShort(value);
}

void CObj2ByteStream::writeUShort(std::uint16_t value)
{
    if (m_writer != nullptr)
        m_writer->writeUShort(value);
}

void CObj2ByteStream::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (attribute.isNull()) {
        writeString("NULL");
    } else {
        writeString(attribute.getObjectClassName());
        attribute.writeContent(*this);
    }
    checkWriter();
}

void CObj2ByteStream::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    attribute.writeValue(*this);
    checkWriter();
}

void CObj2ByteStream::writeCollection(ICollectionAttribute& collection)
{
    writeLong(collection.getSize());
    collection.writeItems(*this);
    checkWriter();
}

void CObj2ByteStream::writeObject(IComplexType& object)
{
    writeString(object.getClassName());
    writeUShort(object.getObjectId());
    writeLong(object.getVersion());
    object.writeTo(*this);
    checkWriter();
}

void CObj2ByteStream::writeRawText(const char* text, std::int32_t length)
{
    if (m_writer != nullptr && text != nullptr && length > 0)
        m_writer->writeBytes(text, static_cast<std::uint32_t>(length));
}

} // namespace SERI
