#include "trace/seri/cobj2xmlstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/tcsi/tcsiassert.h"

namespace SERI {

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : m_sink(this), m_deferred(deferred), m_writer(writer)
{
}

CObj2XMLStreamer::~CObj2XMLStreamer() = default;

std::int32_t CObj2XMLStreamer::getPosition()
{
    return m_writer != nullptr ? static_cast<std::int32_t>(m_writer->getPosition()) : 0;
}

bool CObj2XMLStreamer::isGood()
{
    return getState() == eGood && m_writer != nullptr && m_writer->isGood();
}

void CObj2XMLStreamer::seek(std::int32_t position)
{
    if (m_writer != nullptr)
        m_writer->setPosition(static_cast<std::uint32_t>(position));
}

void CObj2XMLStreamer::flush()
{
    if (m_writer != nullptr)
        m_writer->flush();
}

bool CObj2XMLStreamer::writerReady()
{
    ZEL_ASSERT(m_writer != nullptr);
    return m_writer != nullptr && m_writer->isGood();
}

void CObj2XMLStreamer::raw(const std::string& text)
{
    if (writerReady())
        m_writer->writeBlock(text.data(), static_cast<std::uint32_t>(text.size()));
}

void CObj2XMLStreamer::indent()
{
    for (std::int32_t i = 0; i < m_depth; ++i)
        raw("  ");
}

void CObj2XMLStreamer::checkWriter()
{
    if (m_writer == nullptr || !m_writer->isGood())
        setState(eIOError);
}

void CObj2XMLStreamer::writeChar(char value)
{
    if (writerReady())
        m_writer->writeChar(value);
}

void CObj2XMLStreamer::writeByteArray(const BTI::CByteArray& value)
{
    if (writerReady())
        m_writer->writeByteArray(value);
}

void CObj2XMLStreamer::writeBool(bool value)
{
    if (writerReady())
        m_writer->writeBool(value);
}

void CObj2XMLStreamer::writeUChar(unsigned char value)
{
    if (writerReady())
        m_writer->writeUChar(value);
}

void CObj2XMLStreamer::writeString(const std::string& value)
{
    if (writerReady())
        m_writer->writeString(value);
}

void CObj2XMLStreamer::writeDouble(double value)
{
    if (writerReady())
        m_writer->writeDouble(value);
}

void CObj2XMLStreamer::writeFloat(float value)
{
    if (writerReady())
        m_writer->writeFloat(value);
}

void CObj2XMLStreamer::writeLong(std::int32_t value)
{
    if (writerReady())
        m_writer->writeLong(value);
}

void CObj2XMLStreamer::writeULong(std::uint32_t value)
{
    if (writerReady())
        m_writer->writeULong(value);
}

void CObj2XMLStreamer::writeShort(std::int16_t value)
{
    if (writerReady())
        m_writer->writeShort(value);
}

void CObj2XMLStreamer::writeUShort(std::uint16_t value)
{
    if (writerReady())
        m_writer->writeUShort(value);
}

void CObj2XMLStreamer::writeRawText(const char* text, std::int32_t length)
{
    if (writerReady() && text != nullptr && length > 0)
        m_writer->writeBytes(text, static_cast<std::uint32_t>(length));
}

void CObj2XMLStreamer::writeObject(IComplexType& object)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = object.getClassName();
    indent();
    raw("<" + name);
    CUtilities::writeXmlNumberAttribute("ID", static_cast<std::int32_t>(object.getObjectId()), *m_writer);
    raw(" ");
    CUtilities::writeXmlNumberAttribute("VERSION", object.getVersion(), *m_writer);
    raw(">\r\n");
    ++m_depth;
    object.writeTo(*this);
    --m_depth;
    indent();
    raw("</" + name + ">\r\n");
    checkWriter();
}

void CObj2XMLStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = attribute.getName();
    indent();
    raw("<" + name);
    if (attribute.isNull()) {
        CUtilities::writeXmlAttribute("TYPE", "NULL", *m_writer);
        raw("/>");
    } else {
        CUtilities::writeXmlAttribute("TYPE", attribute.getObjectClassName(), *m_writer);
        raw(">\r\n");
        ++m_depth;
        attribute.writeContent(*this);
        --m_depth;
        indent();
        raw("</" + name + ">\r\n");
    }
    checkWriter();
}

void CObj2XMLStreamer::writeCollection(ICollectionAttribute& collection)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = collection.getName();
    indent();
    raw("<" + name);
    CUtilities::writeXmlNumberAttribute("SIZE", collection.getSize(), *m_writer);
    raw(">\r\n");
    ++m_depth;
    indent();
    collection.writeItems(*this);
    --m_depth;
    raw("\r\n");
    indent();
    raw("</" + name + ">\r\n");
    checkWriter();
}

void CObj2XMLStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (!attribute.isMandatory() && attribute.hasDefaultValue())
        return;
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = attribute.getName();
    indent();
    raw("<" + name + ">");
    attribute.writeValue(*this);
    raw("</" + name + ">\r\n");
    checkWriter();
}

} // namespace SERI
