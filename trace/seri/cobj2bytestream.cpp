/*
 * Turns an object into a flat run of typed values on the device writer. Objects, complex
 * attributes and collections first get a short head, then write their content back into this
 * streamer, which calls the typed methods or nests further. No member names go out, so a reader
 * has to follow the same order and types. The typed methods drop their value when there is no
 * device, while the composite ones finish with checkWriter.
 */
#include "trace/seri/cobj2bytestream.h"

#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

// The assertion reports a missing writer at construction; the null tests in the write methods are
// still what keeps a later write from using it.
CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : COutputStreamerBase(ZEL_SOURCE_NAME, writer, deferred)
{
    ZEL_ASSERT(writer != nullptr);
}

CObj2ByteStream::CObj2ByteStream(BTI::ITypedWriter* writer, IStreamer* sinkStreamer, TDeferredList* deferred)
    : COutputStreamerBase(ZEL_SOURCE_NAME, writer, deferred, sinkStreamer)
{
    ZEL_ASSERT(writer != nullptr);
    ZEL_ASSERT(sinkStreamer != nullptr);
}

void CObj2ByteStream::writeChar(char value)
{
    if (mDevice != nullptr)
        mDevice->writeChar(value);
}

void CObj2ByteStream::writeByteArray(const BTI::CByteArray& value)
{
    if (mDevice != nullptr)
        mDevice->writeByteArray(value);
}

void CObj2ByteStream::writeBool(bool value)
{
    if (mDevice != nullptr)
        mDevice->writeBool(value);
}

void CObj2ByteStream::writeUChar(unsigned char value)
{
    if (mDevice != nullptr)
        mDevice->writeUChar(value);
}

void CObj2ByteStream::writeString(const std::string& value)
{
    if (mDevice != nullptr)
        mDevice->writeString(value);
}

void CObj2ByteStream::writeDouble(double value)
{
    if (mDevice != nullptr)
        mDevice->writeDouble(value);
}

void CObj2ByteStream::writeFloat(float value)
{
    if (mDevice != nullptr)
        mDevice->writeFloat(value);
}

void CObj2ByteStream::writeLong(std::int32_t value)
{
    if (mDevice != nullptr)
        mDevice->writeLong(value);
}

void CObj2ByteStream::writeULong(std::uint32_t value)
{
    if (mDevice != nullptr)
        mDevice->writeULong(value);
}

void CObj2ByteStream::writeShort(std::int16_t value)
{
    if (mDevice != nullptr)
        mDevice->writeShort(value);
}

void CObj2ByteStream::writeUShort(std::uint16_t value)
{
    if (mDevice != nullptr)
        mDevice->writeUShort(value);
}

void CObj2ByteStream::writeComplexAttribute(CComplexAttribute& attribute)
{
    // NULL takes the place of the class name and no content follows, so the reader learns from
    // this one string whether to expect any.
    if (attribute.isNull()) {
        writeString("NULL");
    } else {
        writeString(attribute.getObjectClassName());
        attribute.writeContent(*this);
    }
    checkWriter();
}

// Unlike the XML forms, this one also writes an optional attribute that holds its default: without
// names, a reader could not notice the gap.
void CObj2ByteStream::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    attribute.writeValue(*this);
    checkWriter();
}

void CObj2ByteStream::writeCollection(ICollectionAttribute& collection)
{
    // The count has to come first, since no mark ends the items: three items give the long 3 and
    // then the three.
    writeLong(collection.getSize());
    collection.writeItems(*this);
    checkWriter();
}

void CObj2ByteStream::writeObject(IComplexType& object)
{
    writeString(object.getClassName());
    // The widths are part of the format: the id is an unsigned short, the version a long.
    writeUShort(object.getObjectId());
    writeLong(object.getVersion());
    object.writeTo(*this);
    checkWriter();
}

void CObj2ByteStream::writeRawText(const char* text, std::int32_t length)
{
    // The length test comes before the cast, which would turn -1 into 4294967295. No length is
    // added in front of the bytes.
    if (mDevice != nullptr && text != nullptr && length > 0)
        mDevice->writeBytes(text, static_cast<std::uint32_t>(length));
}

} // namespace SERI
