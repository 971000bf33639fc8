#include "trace/seri/cobj2stringstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/tcsi/tcsiassert.h"

namespace SERI {

CObj2StringStreamer::CObj2StringStreamer(BTI::ITypedWriter* writer, IStreamer* sinkStreamer,
                                         TDeferredList* deferred)
    : m_sink(sinkStreamer != nullptr ? sinkStreamer : this), m_deferred(deferred), m_writer(writer)
{
}

CObj2StringStreamer::~CObj2StringStreamer() = default;

bool CObj2StringStreamer::hasWriter() const
{
    ZEL_ASSERT(m_writer != nullptr);
    return m_writer != nullptr;
}

bool CObj2StringStreamer::writerReady()
{
    return hasWriter() && m_writer->isGood();
}

std::int32_t CObj2StringStreamer::getPosition()
{
    return hasWriter() ? static_cast<std::int32_t>(m_writer->getPosition()) : 0;
}

bool CObj2StringStreamer::isGood()
{
    return hasWriter() && m_writer->isGood();
}

void CObj2StringStreamer::seek(std::int32_t position)
{
    if (hasWriter())
        m_writer->setPosition(static_cast<std::uint32_t>(position));
}

void CObj2StringStreamer::flush()
{
    if (hasWriter())
        m_writer->flush();
}

void CObj2StringStreamer::raw(const std::string& text)
{
    if (writerReady())
        m_writer->writeBlock(text.data(), static_cast<std::uint32_t>(text.size()));
}

void CObj2StringStreamer::indent()
{
    for (std::int32_t i = 0; i < m_depth; ++i)
        raw("  ");
}

void CObj2StringStreamer::checkWriter()
{
    if (m_writer == nullptr || !m_writer->isGood())
        setState(eIOError);
}

void CObj2StringStreamer::writeChar(char value)
{
    if (writerReady())
        m_writer->writeChar(value).writeUChar(' ');
}

void CObj2StringStreamer::writeByteArray(const BTI::CByteArray& value)
{
    if (writerReady())
        m_writer->writeByteArray(value).writeUChar(' ');
}

void CObj2StringStreamer::writeBool(bool value)
{
    if (writerReady())
        m_writer->writeBool(value);
}

void CObj2StringStreamer::writeUChar(unsigned char value)
{
    if (writerReady())
        m_writer->writeUChar(value).writeUChar(' ');
}

void CObj2StringStreamer::writeString(const std::string& value)
{
    if (hasWriter())
        m_writer->writeString(value);
}

void CObj2StringStreamer::writeDouble(double value)
{
    if (writerReady())
        m_writer->writeDouble(value);
}

void CObj2StringStreamer::writeFloat(float value)
{
    if (writerReady())
        m_writer->writeFloat(value);
}

void CObj2StringStreamer::writeLong(std::int32_t value)
{
    if (writerReady())
        m_writer->writeLong(value);
}

void CObj2StringStreamer::writeULong(std::uint32_t value)
{
    if (writerReady())
        m_writer->writeULong(value);
}

void CObj2StringStreamer::writeShort(std::int16_t value)
{
    if (writerReady())
        m_writer->writeShort(value);
}

void CObj2StringStreamer::writeUShort(std::uint16_t value)
{
    if (writerReady())
        m_writer->writeUShort(value);
}

void CObj2StringStreamer::writeRawText(const char* text, std::int32_t length)
{
    if (writerReady() && text != nullptr && length > 0)
        m_writer->writeBytes(text, static_cast<std::uint32_t>(length));
}

void CObj2StringStreamer::writeObject(IComplexType& object)
{
    if (!hasWriter())
        return;
    indent();
    raw(std::string(object.getClassName()) + " ");
    writeUShort(object.getObjectId());
    raw("\r\n");
    ++m_depth;
    object.writeTo(*this);
    --m_depth;
    raw("\r\n");
    checkWriter();
}

void CObj2StringStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (!hasWriter())
        return;
    indent();
    raw(std::string(attribute.getName()) + "=");
    attribute.writeValue(*this);
    raw("\r\n");
    checkWriter();
}

void CObj2StringStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (!hasWriter())
        return;
    const bool null = attribute.isNull();
    raw(std::string(attribute.getName()) + "=" + (null ? std::string("NULL") : attribute.getObjectClassName()) +
        "\r\n");
    if (!null) {
        ++m_depth;
        attribute.writeContent(*this);
        --m_depth;
    }
    checkWriter();
}

void CObj2StringStreamer::writeCollection(ICollectionAttribute& collection)
{
    if (!hasWriter())
        return;
    indent();
    raw(std::string(collection.getName()) + " ");
    writeLong(collection.getSize());
    raw("=");
    collection.writeItems(*this);
    raw("\r\n");
    checkWriter();
}

} // namespace SERI
