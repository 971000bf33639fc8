#include "trace/seri/cbytestream2obj.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/seritrace.h"

#include <utility>

namespace SERI {

CByteStream2Obj::CByteStream2Obj(BTI::ITypedReader* reader, TDeferredList* deferred)
    : CInputStreamerBase(reader, deferred)
{
    ZEL_ASSERT(reader != nullptr);
}

void CByteStream2Obj::readerError(const char* what, const char* name)
{
    traceText(
        TCSI::eTraceError, std::string("Reader-Error while streaming ") + what + ": " + (name != nullptr ? name : ""));
    setState(eIOError);
}

template <class T, class F> void CByteStream2Obj::typedRead(T* value, F read)
{
    if (value == nullptr)
        return;
    if (deviceGood()) {
        // A value that came up short is not taken, not even in part.
        T got = *value;
        read(*mDevice, got);
        if (deviceGood())
            *value = std::move(got);
    }
    if (!deviceGood())
        readerFailed();
}

void CByteStream2Obj::readerFailed()
{
    if (getState() != eGood)
        return;
    // Items that run out of data make a count the data does not hold.
    if (mCollection != nullptr)
        reportBadFormat(mCollection);
    else
        setState(eIOError);
}

void CByteStream2Obj::seek(std::int32_t position)
{
    // A reader that went bad on its data is not a fault of the program:
    // the seek is refused and the streamer fails.
    if (!deviceGood()) {
        traceText(TCSI::eTraceError, "Reader-Error while seeking");
        setState(eIOError);
        return;
    }
    CInputStreamerBase::seek(position);
}

void CByteStream2Obj::readChar(char* value)
{
    typedRead(value, [](BTI::ITypedReader& r, char& v) { r.readChar(v); });
}

void CByteStream2Obj::readByteArray(BTI::CByteArray* value)
{
    typedRead(value, [](BTI::ITypedReader& r, BTI::CByteArray& v) { r.readByteArray(v); });
}

void CByteStream2Obj::readFloat(float* value)
{
    typedRead(value, [](BTI::ITypedReader& r, float& v) { r.readFloat(v); });
}

void CByteStream2Obj::readUShort(std::uint16_t* value)
{
    typedRead(value, [](BTI::ITypedReader& r, std::uint16_t& v) { r.readUShort(v); });
}

void CByteStream2Obj::readULong(std::uint32_t* value)
{
    typedRead(value, [](BTI::ITypedReader& r, std::uint32_t& v) { r.readULong(v); });
}

void CByteStream2Obj::readString(std::string* value)
{
    typedRead(value, [](BTI::ITypedReader& r, std::string& v) { r.readString(v); });
}

void CByteStream2Obj::readShort(std::int16_t* value)
{
    typedRead(value, [](BTI::ITypedReader& r, std::int16_t& v) { r.readShort(v); });
}

void CByteStream2Obj::readLong(std::int32_t* value)
{
    typedRead(value, [](BTI::ITypedReader& r, std::int32_t& v) { r.readLong(v); });
}

void CByteStream2Obj::readDouble(double* value)
{
    typedRead(value, [](BTI::ITypedReader& r, double& v) { r.readDouble(v); });
}

void CByteStream2Obj::readUChar(unsigned char* value)
{
    typedRead(value, [](BTI::ITypedReader& r, unsigned char& v) { r.readUChar(v); });
}

void CByteStream2Obj::readBool(bool* value)
{
    typedRead(value, [](BTI::ITypedReader& r, bool& v) { r.readBool(v); });
}

void CByteStream2Obj::readObject(IComplexType& object)
{
    // Reached with an empty or exhausted buffer when the data is short:
    // a streaming failure, not an assertion.
    if (!deviceGood()) {
        readerError("IComplexType", object.getClassName());
        return;
    }
    std::string className;
    readString(&className);
    if (getState() != eGood)
        return;
    if (className != object.getClassName())
        reportBadFormat(object.getClassName());
    // Id and version are taken even from an object of another class.
    std::uint16_t id = object.getObjectId();
    readUShort(&id);
    object.setObjectId(id);
    std::int32_t version = object.getVersion();
    readLong(&version);
    object.setVersion(version);
    object.readFrom(*this);
}

void CByteStream2Obj::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!deviceGood()) {
        readerError("ComplexAttribute", attribute.getName());
        return;
    }
    std::string className;
    readString(&className);
    if (getState() != eGood)
        return;
    if (className == "NULL") {
        if (attribute.isOwning())
            attribute.setNull();
        else
            reportBadFormat(attribute.getName()); // an embedded object always exists
        return;
    }
    if (mNesting >= MAX_NESTING) {
        reportBadFormat(attribute.getName());
        return;
    }
    IComplexType* object = attribute.createObject(className.c_str());
    if (object == nullptr) {
        reportBadFormat(attribute.getName());
        return;
    }
    ++mNesting;
    attribute.readContent(*this);
    --mNesting;
}

void CByteStream2Obj::readCollection(ICollectionAttribute& collection)
{
    if (!deviceGood()) {
        readerError("ICollectionAttribute", collection.getName());
        collection.setSize(0);
        return;
    }
    std::int32_t size = 0;
    readLong(&size);
    if (getState() != eGood) {
        collection.setSize(0);
        return;
    }
    // No writer makes a negative count: the items that follow could only be
    // misread.
    if (size < 0) {
        collection.setSize(0);
        reportBadFormat(collection.getName());
        return;
    }
    // Items are read one by one while the data lasts; a size beyond the
    // data allocates nothing ahead and ends at the first item that is not
    // there.
    collection.setSize(size);
    const char* outer = mCollection;
    mCollection = collection.getName();
    collection.readItems(*this);
    mCollection = outer;
}

void CByteStream2Obj::readSimpleAttribute(ISimpleAttribute& attribute)
{
    const bool wasGood = getState() == eGood;
    attribute.readValue(*this);
    if (wasGood && getState() == eIOError)
        traceText(
            TCSI::eTraceError, std::string("Reader-Error while streaming ISimpleAttribute: ") + attribute.getName());
}

std::int32_t CByteStream2Obj::readRaw(char* buffer, std::int32_t length)
{
    if (mDevice == nullptr || buffer == nullptr || length <= 0)
        return 0;
    const std::int32_t got = CInputStreamerBase::readRaw(buffer, length);
    if (!deviceGood())
        readerFailed();
    return got;
}

} // namespace SERI
