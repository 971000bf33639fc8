#include "trace/seri/cobj2xmlstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/cutilities.h"

namespace SERI {

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : COutputStreamerBase(writer, deferred)
{
}

CObj2XMLStreamer::~CObj2XMLStreamer() = default;

void CObj2XMLStreamer::writeChar(char value)
{
    if (writerReady())
        m_device->writeChar(value);
}

void CObj2XMLStreamer::writeByteArray(const BTI::CByteArray& value)
{
    if (writerReady())
        m_device->writeByteArray(value);
}

void CObj2XMLStreamer::writeBool(bool value)
{
    if (writerReady())
        m_device->writeBool(value);
}

void CObj2XMLStreamer::writeUChar(unsigned char value)
{
    if (writerReady())
        m_device->writeUChar(value);
}

void CObj2XMLStreamer::writeString(const std::string& value)
{
    if (writerReady())
        m_device->writeString(value);
}

void CObj2XMLStreamer::writeDouble(double value)
{
    if (writerReady())
        m_device->writeDouble(value);
}

void CObj2XMLStreamer::writeFloat(float value)
{
    if (writerReady())
        m_device->writeFloat(value);
}

void CObj2XMLStreamer::writeLong(std::int32_t value)
{
    if (writerReady())
        m_device->writeLong(value);
}

void CObj2XMLStreamer::writeULong(std::uint32_t value)
{
    if (writerReady())
        m_device->writeULong(value);
}

void CObj2XMLStreamer::writeShort(std::int16_t value)
{
    if (writerReady())
        m_device->writeShort(value);
}

void CObj2XMLStreamer::writeUShort(std::uint16_t value)
{
    if (writerReady())
        m_device->writeUShort(value);
}

void CObj2XMLStreamer::writeRawText(const char* text, std::int32_t length)
{
    if (writerReady() && text != nullptr && length > 0)
        m_device->writeBytes(text, static_cast<std::uint32_t>(length));
}

void CObj2XMLStreamer::writeObject(IComplexType& object)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = object.getClassName();
    indent(m_depth);
    raw("<" + name);
    CUtilities::writeXmlNumberAttribute("ID", static_cast<std::int32_t>(object.getObjectId()), *m_device);
    raw(" ");
    CUtilities::writeXmlNumberAttribute("VERSION", object.getVersion(), *m_device);
    raw(">\r\n");
    ++m_depth;
    object.writeTo(*this);
    --m_depth;
    indent(m_depth);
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
    indent(m_depth);
    raw("<" + name);
    if (attribute.isNull()) {
        CUtilities::writeXmlAttribute("TYPE", "NULL", *m_device);
        raw("/>");
    } else {
        CUtilities::writeXmlAttribute("TYPE", attribute.getObjectClassName(), *m_device);
        raw(">\r\n");
        ++m_depth;
        attribute.writeContent(*this);
        --m_depth;
        indent(m_depth);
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
    indent(m_depth);
    raw("<" + name);
    CUtilities::writeXmlNumberAttribute("SIZE", collection.getSize(), *m_device);
    raw(">\r\n");
    ++m_depth;
    indent(m_depth);
    collection.writeItems(*this);
    --m_depth;
    raw("\r\n");
    indent(m_depth);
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
    indent(m_depth);
    raw("<" + name + ">");
    attribute.writeValue(*this);
    raw("</" + name + ">\r\n");
    checkWriter();
}

} // namespace SERI
