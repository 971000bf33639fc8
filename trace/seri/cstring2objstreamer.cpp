/*
 * Reads objects from text by checking names against the expected ones and passing the values to
 * the attributes. An object starts with its class name and id, an attribute has its name before an
 * equals sign, and a collection has its name and size before one. Names are read character by
 * character, values through typedRead. Reading recurses through the attributes' own read methods,
 * and errors are kept in the state, which callers test because the text reader also stops being
 * good at a normal end.
 */
#include "trace/seri/cstring2objstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

namespace SERI {

CString2ObjStreamer::CString2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred)
    : CInputStreamerBase(reader, deferred)
{
    ZEL_ASSERT(reader != nullptr);
}

CString2ObjStreamer::~CString2ObjStreamer() = default;

// Runs one typed read. If the reader is already not good, the read is skipped and the caller's
// variable stays untouched.
template <class F> void CString2ObjStreamer::typedRead(F read)
{
    if (!deviceGood())
        return;
    const std::uint32_t before = mDevice->getPosition();
    read(*mDevice);
    // All three conditions are needed. A final "12" can leave the reader not good, but it moved,
    // so the value counts; letters where a number is due leave it in place before the end, which
    // is an error.
    if (!mDevice->isGood() && !mDevice->isAtEnd() && mDevice->getPosition() == before)
        formatError();
}

void CString2ObjStreamer::readChar(char* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readChar(*value); });
}

void CString2ObjStreamer::readByteArray(BTI::CByteArray* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readByteArray(*value); });
}

void CString2ObjStreamer::readFloat(float* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readFloat(*value); });
}

void CString2ObjStreamer::readUShort(std::uint16_t* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readUShort(*value); });
}

void CString2ObjStreamer::readULong(std::uint32_t* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readULong(*value); });
}

void CString2ObjStreamer::readString(std::string* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readString(*value); });
}

void CString2ObjStreamer::readShort(std::int16_t* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readShort(*value); });
}

void CString2ObjStreamer::readLong(std::int32_t* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readLong(*value); });
}

void CString2ObjStreamer::readDouble(double* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readDouble(*value); });
}

void CString2ObjStreamer::readUChar(unsigned char* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readUChar(*value); });
}

void CString2ObjStreamer::readBool(bool* value)
{
    typedRead([value](BTI::ITypedReader& r) { r.readBool(*value); });
}

// On success the first character that is not blank is already consumed and handed back in c, so
// callers must treat it as the start of their token. False means that the reader stopped being
// good first.
bool CString2ObjStreamer::skipBlanks(char& c)
{
    while (deviceGood()) {
        mDevice->readChar(c);
        if (!CUtilities::isBlank(c))
            return true;
    }
    return false;
}

// On success the blank after the name is consumed too, so the next read starts behind it.
bool CString2ObjStreamer::nameTest(const std::string& name)
{
    char c = 0;
    if (!skipBlanks(c))
        return false;
    std::size_t i = 0;
    while (i < name.size() && c == name[i]) {
        ++i;
        if (!deviceGood())
            return false;
        mDevice->readChar(c);
    }
    return CUtilities::isBlank(c);
}

void CString2ObjStreamer::nameUpToEquals(const std::string& name)
{
    char c = 0;
    if (!skipBlanks(c)) {
        formatError();
        return;
    }
    std::size_t i = 0;
    bool wrong = false;
    // Reads on to the equals sign even after a mismatch, so that the reader stands at the value
    // when the error is reported.
    while (c != '=') {
        if (!deviceGood()) {
            formatError();
            return;
        }
        if (i >= name.size() || c != name[i])
            wrong = true;
        ++i;
        mDevice->readChar(c);
    }
    if (wrong)
        formatError();
}

void CString2ObjStreamer::readObject(IComplexType& object)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    if (!nameTest(object.getClassName())) {
        reportBadFormat(object.getClassName());
        return;
    }
    // Starts from the present id, so a read that delivers nothing leaves the object's id as it
    // was.
    std::uint16_t id = object.getObjectId();
    readUShort(&id);
    object.setObjectId(id);
    object.readFrom(*this);
}

void CString2ObjStreamer::readSimpleAttribute(ISimpleAttribute& attribute)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    nameUpToEquals(attribute.getName());
    // The value is read even after a wrong name.
    if (!deviceGood()) {
        formatError();
        return;
    }
    attribute.readValue(*this);
}

void CString2ObjStreamer::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    nameUpToEquals(attribute.getName());
    // The class name runs to the next blank, which is consumed, or to the end of the text.
    std::string className;
    char c = 0;
    if (skipBlanks(c)) {
        className += c;
        while (deviceGood()) {
            mDevice->readChar(c);
            if (CUtilities::isBlank(c))
                break;
            className += c;
        }
    }
    // Unlike a simple attribute, a wrong name ends the read here, before the present object is
    // cleared or replaced.
    if (getState() != eGood)
        return;
    if (className == "NULL") {
        // An object that always exists cannot be emptied by the data.
        if (!attribute.isOwning()) {
            formatError();
            return;
        }
        attribute.setNull();
        return;
    }
    // Objects nested deeper than any class does come only from bad data.
    if (mNesting >= MAX_NESTING || className.empty() || attribute.createObject(className.c_str()) == nullptr) {
        formatError();
        return;
    }
    // Counts the complex attributes now open. With 100 open, the next one is refused before
    // createObject is called. Errors are states, so the decrement is also reached after a failed
    // content read.
    ++mNesting;
    attribute.readContent(*this);
    --mNesting;
}

void CString2ObjStreamer::readCollection(ICollectionAttribute& collection)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    if (!nameTest(collection.getName())) {
        reportBadFormat(collection.getName());
        return;
    }
    // Stays 0 if the number cannot be read.
    std::int32_t size = 0;
    readLong(&size);
    // A negative size such as -4 becomes 0, so no items are expected.
    collection.setSize(size > 0 ? size : 0);
    // Skips whatever stands between the size and the equals sign.
    char c = 0;
    while (deviceGood()) {
        mDevice->readChar(c);
        if (c == '=')
            break;
    }
    // Tests the state and not the reader, so a collection at the very end of the text still
    // reaches readItems.
    if (getState() != eGood)
        return;
    collection.readItems(*this);
}

} // namespace SERI
