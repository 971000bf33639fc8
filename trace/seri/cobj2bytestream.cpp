#include "trace/seri/cobj2bytestream.h"

#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : COutputStreamerBase(writer, deferred)
{
    ZEL_ASSERT(writer != nullptr);
}

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* sinkStreamer, TDeferredList* deferred)
    : COutputStreamerBase(writer, deferred, sinkStreamer)
{
    ZEL_ASSERT(writer != nullptr);
    ZEL_ASSERT(sinkStreamer != nullptr);
}

void CObj2ByteStream::writeChar(char value)
{
    if (m_device != nullptr)
        m_device->writeChar(value);
}

void CObj2ByteStream::writeByteArray(const BTI::CByteArray& value)
{
    if (m_device != nullptr)
        m_device->writeByteArray(value);
}

void CObj2ByteStream::writeBool(bool value)
{
    if (m_device != nullptr)
        m_device->writeBool(value);
}

void CObj2ByteStream::writeUChar(unsigned char value)
{
    if (m_device != nullptr)
        m_device->writeUChar(value);
}

void CObj2ByteStream::writeString(const std::string& value)
{
    if (m_device != nullptr)
        m_device->writeString(value);
}

void CObj2ByteStream::writeDouble(double value)
{
    if (m_device != nullptr)
        m_device->writeDouble(value);
}

void CObj2ByteStream::writeFloat(float value)
{
    if (m_device != nullptr)
        m_device->writeFloat(value);
}

void CObj2ByteStream::writeLong(std::int32_t value)
{
    if (m_device != nullptr)
        m_device->writeLong(value);
}

void CObj2ByteStream::writeULong(std::uint32_t value)
{
    if (m_device != nullptr)
        m_device->writeULong(value);
}

void CObj2ByteStream::writeShort(std::int16_t value)
{
    if (m_device != nullptr)
        m_device->writeShort(value);
}

void CObj2ByteStream::writeUShort(std::uint16_t value)
{
    if (m_device != nullptr)
        m_device->writeUShort(value);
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
    if (m_device != nullptr && text != nullptr && length > 0)
        m_device->writeBytes(text, static_cast<std::uint32_t>(length));
}

} // namespace SERI
