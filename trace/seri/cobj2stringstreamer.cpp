/*
 * Writes an object as indented lines of text meant for reading. Objects and attributes write their
 * names and line ends as raw text, then call back into the typed methods for the values. The depth
 * grows around nested content and is put back afterwards, so that it is balanced when a method
 * returns.
 */
#include "trace/seri/cobj2stringstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

CObj2StringStreamer::CObj2StringStreamer(BTI::ITypedWriter* writer, IStreamer* sinkStreamer, TDeferredList* deferred)
    : COutputStreamerBase(ZEL_SOURCE_NAME, writer, deferred, sinkStreamer)
{
}

CObj2StringStreamer::~CObj2StringStreamer() = default;

// Asserts on each call without a writer, and also returns the result so that callers can leave
// before they use the device.
bool CObj2StringStreamer::hasWriter() const
{
    ZEL_ASSERT(mDevice != nullptr);
    return mDevice != nullptr;
}

bool CObj2StringStreamer::isGood() { return hasWriter() && mDevice->isGood(); }

// The blank behind the value separates it from the next one, as collection items share a line.
void CObj2StringStreamer::writeChar(char value)
{
    if (writerReady())
        mDevice->writeChar(value).writeUChar(' ');
}

void CObj2StringStreamer::writeByteArray(const BTI::CByteArray& value)
{
    if (writerReady())
        mDevice->writeByteArray(value).writeUChar(' ');
}

void CObj2StringStreamer::writeUChar(unsigned char value)
{
    if (writerReady())
        mDevice->writeUChar(value).writeUChar(' ');
}

// Strings get neither quotes nor a trailing blank, so neighbouring strings in a collection run
// together.
void CObj2StringStreamer::writeString(const std::string& value)
{
    if (hasWriter())
        mDevice->writeString(value);
}

void CObj2StringStreamer::writeObject(IComplexType& object)
{
    if (!hasWriter())
        return;
    indent(mDepth);
    raw(std::string(object.getClassName()) + " ");
    writeUShort(object.getObjectId());
    raw("\r\n");
    // Raised only after the head line is out, so the members stand one level deeper than their
    // object.
    ++mDepth;
    object.writeTo(*this);
    --mDepth;
    raw("\r\n");
    checkWriter();
}

void CObj2StringStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    if (!hasWriter())
        return;
    indent(mDepth);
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
    raw(std::string(attribute.getName()) + "=" + (null ? std::string("NULL") : attribute.getObjectClassName())
        + "\r\n");
    // The depth changes only for a real object; a null one is complete with its NULL line.
    if (!null) {
        ++mDepth;
        attribute.writeContent(*this);
        --mDepth;
    }
    checkWriter();
}

void CObj2StringStreamer::writeCollection(ICollectionAttribute& collection)
{
    if (!hasWriter())
        return;
    indent(mDepth);
    raw(std::string(collection.getName()) + " ");
    // The count stands between the name and the equals sign, and the items follow on the same
    // line.
    writeLong(collection.getSize());
    raw("=");
    collection.writeItems(*this);
    raw("\r\n");
    checkWriter();
}

} // namespace SERI
