/*
 * Writes objects as indented XML with a type or size in the tags. Each composite method opens its
 * element, raises the depth, lets the content call back into this streamer, and closes the element
 * at the old depth. If the writer is not ready, the method goes through checkWriter and returns
 * before it touches the device.
 */
#include "trace/seri/cobj2xmlstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/cutilities.h"

namespace SERI {

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : COutputStreamerBase(ZEL_SOURCE_NAME, writer, deferred)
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
    // Only a view of the name is kept, and it is used again for the closing tag, so the object's
    // name must stay valid while its content is written.
    const std::string_view name = object.getClassName();
    indent(mDepth);
    openTag(name);
    CUtilities::writeXmlNumberAttribute("ID", static_cast<std::int32_t>(object.getObjectId()), *mDevice);
    // Adds to the blank that the attribute helper puts in front itself, hence the two blanks
    // before VERSION in the result.
    raw(" ");
    CUtilities::writeXmlNumberAttribute("VERSION", object.getVersion(), *mDevice);
    raw(">\r\n");
    ++mDepth;
    object.writeTo(*this);
    --mDepth;
    indent(mDepth);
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
    indent(mDepth);
    openTag(name);
    if (attribute.isNull()) {
        CUtilities::writeXmlAttribute("TYPE", "NULL", *mDevice);
        // No line end follows, so the next element continues on the same line.
        raw("/>");
    } else {
        CUtilities::writeXmlAttribute("TYPE", attribute.getObjectClassName(), *mDevice);
        raw(">\r\n");
        ++mDepth;
        attribute.writeContent(*this);
        --mDepth;
        indent(mDepth);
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
    indent(mDepth);
    openTag(name);
    CUtilities::writeXmlNumberAttribute("SIZE", collection.getSize(), *mDevice);
    raw(">\r\n");
    ++mDepth;
    // Indents once for the whole collection, not per item. Simple items share that line: 1, 2 and
    // 3 at the outer level give four blanks and "1 2 3 ".
    indent(mDepth);
    collection.writeItems(*this);
    --mDepth;
    raw("\r\n");
    indent(mDepth);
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
    indent(mDepth);
    openTag(name);
    raw(">");
    attribute.writeValue(*this);
    // Closed without indentation, so the element stays on one line and no extra blanks get into
    // the value.
    closeTag(name);
    checkWriter();
}

} // namespace SERI
