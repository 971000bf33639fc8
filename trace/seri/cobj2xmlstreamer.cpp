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

void CObj2XMLStreamer::openTag(std::string_view name)
{
    raw("<");
    raw(name);
}

void CObj2XMLStreamer::closeTag(std::string_view name)
{
    raw("</");
    raw(name);
    raw(">\r\n");
}

void CObj2XMLStreamer::writeObject(IComplexType& object)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string_view name = object.getClassName();
    indent(m_depth);
    openTag(name);
    CUtilities::writeXmlNumberAttribute("ID", static_cast<std::int32_t>(object.getObjectId()), *m_device);
    raw(" ");
    CUtilities::writeXmlNumberAttribute("VERSION", object.getVersion(), *m_device);
    raw(">\r\n");
    ++m_depth;
    object.writeTo(*this);
    --m_depth;
    indent(m_depth);
    closeTag(name);
    checkWriter();
}

void CObj2XMLStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string_view name = attribute.getName();
    indent(m_depth);
    openTag(name);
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
        closeTag(name);
    }
    checkWriter();
}

void CObj2XMLStreamer::writeCollection(ICollectionAttribute& collection)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string_view name = collection.getName();
    indent(m_depth);
    openTag(name);
    CUtilities::writeXmlNumberAttribute("SIZE", collection.getSize(), *m_device);
    raw(">\r\n");
    ++m_depth;
    indent(m_depth);
    collection.writeItems(*this);
    --m_depth;
    raw("\r\n");
    indent(m_depth);
    closeTag(name);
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
    const std::string_view name = attribute.getName();
    indent(m_depth);
    openTag(name);
    raw(">");
    attribute.writeValue(*this);
    closeTag(name);
    checkWriter();
}

} // namespace SERI
