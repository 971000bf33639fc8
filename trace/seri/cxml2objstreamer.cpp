/*
 * Rebuilds an object from XML text by asking the reader for one expected element after another.
 * The methods for objects, complex attributes and collections open an element, pass the streamer
 * on so that the content can call back into it, and then require the matching end tag. The name
 * for that end tag is kept in the top context of a stack, because nested elements overwrite
 * mCurrentTag. Failures are not returned but put into the streamer's state, which is tested before
 * an end tag is read so that the first error is the one that stays.
 */
#include "trace/seri/cxml2objstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedreader.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/seritrace.h"

#include <climits>
#include <cstdlib>

namespace SERI {

namespace {

    // The context made by the constructor counts too: with 100 nested calls open the stack holds
    // 101, and the next beginAttributes reports the format error.
    constexpr std::size_t MAX_NESTING = 100;

    // Decimal text to integer as the C library converts it: leading blanks and
    // a sign accepted, stops at the first non-digit, 0 without digits; values
    // beyond 32 bits are clamped.
    std::int32_t toInteger(const std::string& text)
    {
        // The wider type holds values such as 4000000000 so that they can be clamped to 2147483647
        // below; strtoll itself stops at its own limits for longer numbers. The text "5 " gives 5.
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        if (value > INT32_MAX)
            return INT32_MAX;
        if (value < INT32_MIN)
            return INT32_MIN;
        return static_cast<std::int32_t>(value);
    }

} // namespace

CXML2ObjStreamer::CXML2ObjStreamer(BTI::ITypedReader* reader, TDeferredList* deferred)
    : CInputStreamerBase(reader, deferred)
{
    ZEL_ASSERT(reader != nullptr);
    // This unnamed context gives the outermost object a place to keep its element name before
    // beginAttributes has been called.
    mContexts.push_back(std::make_unique<CXmlReaderContext>(std::string(), this));
}

CXML2ObjStreamer::~CXML2ObjStreamer() = default;

CXmlReaderContext* CXML2ObjStreamer::current() const { return mContexts.empty() ? nullptr : mContexts.back().get(); }

void CXML2ObjStreamer::endAttributes()
{
    if (!mContexts.empty())
        mContexts.pop_back();
}

ISerContext& CXML2ObjStreamer::beginAttributes()
{
    // Objects nested deeper than any class does come only from bad data.
    if (mContexts.size() > MAX_NESTING && getState() == eGood)
        formatError();
    // The context is pushed even after the format error, so that the matching endAttributes
    // removes this one and not its parent. Being allocated separately, it stays at its address
    // when the vector grows, and the returned reference holds until that endAttributes.
    mContexts.push_back(std::make_unique<CXmlReaderContext>(mCurrentTag, this));
    return *mContexts.back();
}

void CXML2ObjStreamer::transferError() { setState(eIOError); }

// Like the other value readers, this leaves the value as it was when the device is no longer good,
// and sets no error itself. The failure comes to light when the caller looks for the end tag.
void CXML2ObjStreamer::readChar(char* value)
{
    if (deviceGood())
        mDevice->readChar(*value);
}

void CXML2ObjStreamer::readByteArray(BTI::CByteArray* value)
{
    if (deviceGood())
        mDevice->readByteArray(*value);
}

void CXML2ObjStreamer::readFloat(float* value)
{
    if (deviceGood())
        mDevice->readFloat(*value);
}

void CXML2ObjStreamer::readUShort(std::uint16_t* value)
{
    if (deviceGood())
        mDevice->readUShort(*value);
}

void CXML2ObjStreamer::readULong(std::uint32_t* value)
{
    if (deviceGood())
        mDevice->readULong(*value);
}

void CXML2ObjStreamer::readString(std::string* value)
{
    if (deviceGood())
        mDevice->readString(*value);
}

void CXML2ObjStreamer::readShort(std::int16_t* value)
{
    if (deviceGood())
        mDevice->readShort(*value);
}

void CXML2ObjStreamer::readLong(std::int32_t* value)
{
    if (deviceGood())
        mDevice->readLong(*value);
}

void CXML2ObjStreamer::readDouble(double* value)
{
    if (deviceGood())
        mDevice->readDouble(*value);
}

void CXML2ObjStreamer::readUChar(unsigned char* value)
{
    if (deviceGood())
        mDevice->readUChar(*value);
}

void CXML2ObjStreamer::readBool(bool* value)
{
    if (deviceGood())
        mDevice->readBool(*value);
}

bool CXML2ObjStreamer::openTag(CUtilities::TXmlAttributes& attributes, bool& selfClosing)
{
    const std::uint32_t start = mDevice->getPosition();
    bool found = false;
    CUtilities::readOpenTag(*mDevice, mCurrentTag, found, attributes, selfClosing);
    // Two failures are told apart: a reader that is no longer good gives an IO error, while a
    // readable one is put back in front of the unexpected element and gives a format error.
    if (!found) {
        if (!deviceGood()) {
            transferError();
            return false;
        }
        mDevice->setPosition(start);
        traceText(TCSI::eTraceWarning, "CXML2ObjStreamer failed to parse tag: " + mCurrentTag);
        formatError();
        return false;
    }
    // endTag compares with this name. A nested complex attribute or collection sets the name of
    // the top context as well, so content that reads such elements has to do it between
    // beginAttributes and endAttributes, or the outer end tag would be checked against the inner
    // name.
    if (CXmlReaderContext* context = current())
        context->setElementName(mCurrentTag);
    return true;
}

bool CXML2ObjStreamer::endTag()
{
    CXmlReaderContext* context = current();
    return context != nullptr && CUtilities::readEndTag(*mDevice, context->getElementName());
}

void CXML2ObjStreamer::readObject(IComplexType& object)
{
    // The text ended before the object: data that is cut short.
    if (!deviceGood()) {
        formatError();
        return;
    }
    mCurrentTag = object.getClassName();
    bool found = false;
    bool selfClosing = false;
    CUtilities::TXmlAttributes attributes;
    CUtilities::readOpenTag(*mDevice, mCurrentTag, found, attributes, selfClosing);
    if (!found) {
        formatError();
        return;
    }
    if (CXmlReaderContext* context = current())
        context->setElementName(mCurrentTag);
    // ID is required, VERSION is not: without it the object keeps the version it had. Both numbers
    // may carry the writer's trailing blank.
    const CUtilities::CXmlAttribute* id = CUtilities::findXmlAttribute(attributes, "ID");
    if (id == nullptr) {
        formatError();
        return;
    }
    object.setObjectId(static_cast<std::uint16_t>(toInteger(id->value)));
    if (const CUtilities::CXmlAttribute* version = CUtilities::findXmlAttribute(attributes, "VERSION"))
        object.setVersion(toInteger(version->value));
    // A self-closing object has its ID and version set, while its members stay untouched.
    if (selfClosing)
        return;
    object.readFrom(*this);
    if (getState() == eGood && !endTag())
        formatError();
}

void CXML2ObjStreamer::readComplexAttribute(CComplexAttribute& attribute)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    mCurrentTag = attribute.getName();
    bool selfClosing = false;
    CUtilities::TXmlAttributes attributes;
    if (!openTag(attributes, selfClosing))
        return;
    const CUtilities::CXmlAttribute* type = CUtilities::findXmlAttribute(attributes, "TYPE");
    if (type == nullptr) {
        formatError();
        return;
    }
    if (type->value == "NULL") {
        // An object that always exists cannot be emptied by the data.
        if (!attribute.isOwning()) {
            formatError();
            return;
        }
        attribute.setNull();
    } else {
        if (attribute.createObject(type->value.c_str()) == nullptr) {
            formatError();
            return;
        }
        // The object has been created by now, so a self-closing element with a type leaves it as
        // createObject made it.
        if (selfClosing)
            return;
        attribute.readContent(*this);
    }
    // This also covers a NULL attribute written as an open and an end tag; that end tag has to be
    // consumed, or the next member would find it in its place.
    if (!selfClosing && getState() == eGood && !endTag())
        formatError();
}

void CXML2ObjStreamer::readCollection(ICollectionAttribute& collection)
{
    if (!deviceGood()) {
        formatError();
        return;
    }
    mCurrentTag = collection.getName();
    bool selfClosing = false;
    CUtilities::TXmlAttributes attributes;
    if (!openTag(attributes, selfClosing))
        return;
    const CUtilities::CXmlAttribute* size = CUtilities::findXmlAttribute(attributes, "SIZE");
    const std::int32_t count = size != nullptr ? toInteger(size->value) : 0;
    // A negative size from the data reads as no items.
    collection.setSize(count > 0 ? count : 0);
    // The missing SIZE is tested before the self-closing form, so an empty element without SIZE is
    // a format error too.
    if (size == nullptr) {
        formatError();
        return;
    }
    if (selfClosing)
        return;
    collection.readItems(*this);
    if (getState() == eGood && !endTag())
        formatError();
}

void CXML2ObjStreamer::readSimpleAttribute(ISimpleAttribute& attribute)
{
    mCurrentTag = attribute.getName();
    if (mDevice == nullptr)
        return;
    const std::uint32_t start = mDevice->getPosition();
    bool found = false;
    bool selfClosing = false;
    CUtilities::TXmlAttributes attributes;
    if (deviceGood())
        CUtilities::readOpenTag(*mDevice, mCurrentTag, found, attributes, selfClosing);
    if (!found) {
        // A missing mandatory attribute is a format error in either case. For an optional one it
        // matters whether the reader still works: if not, the result is an IO error, otherwise the
        // attribute is simply absent.
        if (!deviceGood() || attribute.isMandatory()) {
            traceText(TCSI::eTraceWarning, "CXML2ObjStreamer failed to parse tag: " + mCurrentTag);
            if (attribute.isMandatory())
                formatError();
            else
                transferError();
            return;
        }
        // Going back lets the next attribute find the element that stands here; the absent
        // attribute keeps its value.
        mDevice->setPosition(start);
        return;
    }
    if (!selfClosing) {
        attribute.readValue(*this);
        // A value that did not convert is noticed here. With the letter x where a number belongs,
        // the end tag is not found and the read becomes a format error.
        if (!CUtilities::readEndTag(*mDevice, mCurrentTag)) {
            formatError();
            return;
        }
    }
    if (attributes.empty())
        return;
    if (const CUtilities::CXmlAttribute* alias = CUtilities::findXmlAttribute(attributes, "ALIAS")) {
        // The clone is made after the value has been read. When clone gives null, no alias is
        // recorded and the read goes on.
        if (ISimpleAttribute* clone = attribute.clone()) {
            clone->setAlias(alias->value);
            getAliasList().push_back(MMU::CGenericRCPtr<ISimpleAttribute>(clone));
        }
        return;
    }
    // An unknown XML attribute is traced but does not change the state, and just the first one is
    // named.
    const CUtilities::CXmlAttribute& first = attributes.front();
    traceText(TCSI::eTraceError,
        "Unknown XML-Attribute: " + first.name + "::" + first.value
            + " found for ISimpleAttribute: " + mCurrentTag);
}

} // namespace SERI
