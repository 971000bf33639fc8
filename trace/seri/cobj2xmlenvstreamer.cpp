/*
 * Writes objects as compact XML and acts as its own attribute sink, so a described attribute comes
 * straight back to the matching stream method. Composite methods write tags around content that
 * calls in again. Typed values are framed as "e" elements unless a simple attribute has already
 * opened an element for them; mInValue carries that fact from the attribute to the value. Text is
 * escaped before it reaches the device.
 */
#include "trace/seri/cobj2xmlenvstreamer.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"

#include <cstdio>

namespace SERI {

CObj2XMLENVStreamer::CObj2XMLENVStreamer(BTI::ITypedWriter* writer, TDeferredList* deferred)
    : COutputStreamerBase(ZEL_SOURCE_NAME, writer, deferred)
{
}

CObj2XMLENVStreamer::~CObj2XMLENVStreamer() = default;

// A blank, a quote, the letter a and another quote become &#32;&quot;a" in the result: only the
// quote that opens the text is replaced, later ones stay as they are.
std::string CObj2XMLENVStreamer::escapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool leading = true;
    for (const char c : text) {
        if (leading && CUtilities::isBlank(c)) {
            // The step through unsigned char keeps the number from becoming negative where char is
            // signed.
            out += "&#" + std::to_string(static_cast<int>(static_cast<unsigned char>(c))) + ";";
            // The text still counts as not begun, so each blank of a leading run is escaped, and a
            // text of blanks alone consists entirely of references.
            continue;
        }
        if (leading && c == '"') {
            out += "&quot;";
            leading = false;
            continue;
        }
        leading = false;
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Inside a simple attribute the value stands bare between the attribute's tags; as a collection
// item it gets its own "e" element. The choice is kept in mFramed so that endValue closes exactly
// what was opened here.
void CObj2XMLENVStreamer::beginValue()
{
    mFramed = !mInValue;
    if (mFramed)
        raw("<e>");
}

void CObj2XMLENVStreamer::endValue()
{
    if (mFramed)
        raw("</e>\r\n");
    mFramed = false;
}

void CObj2XMLENVStreamer::writeChar(char value)
{
    if (!writerReady())
        return;
    beginValue();
    // Escaped like a string: a bare '<' or '"' would spoil the whole file.
    raw(escapeText(std::string(1, value)));
    endValue();
}

// Leaves before the device is dereferenced if the writer is not ready. Numbers are written through
// the reference given to the callback; the text methods ignore it and send escaped text with raw.
template <class Write> void CObj2XMLENVStreamer::writeFramed(Write write)
{
    if (!writerReady())
        return;
    beginValue();
    write(*mDevice);
    endValue();
}

void CObj2XMLENVStreamer::writeBool(bool value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeBool(value); });
}

void CObj2XMLENVStreamer::writeUChar(unsigned char value)
{
    // Goes out as a character and not as a number, so it needs the same escaping as a string.
    writeFramed([&](BTI::ITypedWriter&) { raw(escapeText(std::string(1, static_cast<char>(value)))); });
}

void CObj2XMLENVStreamer::writeString(const std::string& value)
{
    writeFramed([&](BTI::ITypedWriter&) { raw(escapeText(value)); });
}

void CObj2XMLENVStreamer::writeDouble(double value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeDouble(value); });
}

void CObj2XMLENVStreamer::writeFloat(float value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeFloat(value); });
}

void CObj2XMLENVStreamer::writeLong(std::int32_t value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeLong(value); });
}

void CObj2XMLENVStreamer::writeULong(std::uint32_t value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeULong(value); });
}

void CObj2XMLENVStreamer::writeShort(std::int16_t value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeShort(value); });
}

void CObj2XMLENVStreamer::writeUShort(std::uint16_t value)
{
    writeFramed([&](BTI::ITypedWriter& w) { w.writeUShort(value); });
}

// Neither escaped nor framed: the caller answers for the text being valid at this place.
void CObj2XMLENVStreamer::writeRawText(const char* text, std::int32_t length)
{
    if (writerReady() && text != nullptr && length > 0)
        mDevice->writeBlock(text, static_cast<std::uint32_t>(length));
}

void CObj2XMLENVStreamer::writeObject(IComplexType& object)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = object.getClassName();
    // The depth rises twice, once for the object's own tag and once for its attributes. From depth
    // 0 the head is indented for 1 and the attributes for 2, and the single subtraction of 2
    // returns to 0.
    ++mDepth;
    indent(mDepth);
    // Holds just the numbers, since a class name has no fixed limit. The fixed text takes 20
    // characters and two int values at most 11 each, which makes 43 with the closing zero.
    char head[64];
    std::snprintf(head, sizeof head, " ID=\"%d\" VERSION=\"%d\">\r\n", static_cast<int>(object.getObjectId()),
        static_cast<int>(object.getVersion()));
    raw("<" + name + head);
    ++mDepth;
    object.writeTo(*this);
    mDepth -= 2;
    raw("</" + name + ">\r\n");
    checkWriter();
}

void CObj2XMLENVStreamer::writeComplexAttribute(CComplexAttribute& attribute)
{
    // A null attribute leaves no trace in the output, so this is tested before the writer.
    if (attribute.isNull())
        return;
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = attribute.getName();
    indent(mDepth);
    raw("<" + name + " v=\"" + attribute.getObjectClassName() + "\">\r\n");
    ++mDepth;
    attribute.writeContent(*this);
    --mDepth;
    indent(mDepth);
    raw("</" + name + ">\r\n");
    checkWriter();
}

void CObj2XMLENVStreamer::writeCollection(ICollectionAttribute& collection)
{
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = collection.getName();
    indent(mDepth);
    raw("<" + name + ">\r\n");
    ++mDepth;
    // mInValue is not set here, which is why simple items get their "e" elements.
    collection.writeItems(*this);
    --mDepth;
    indent(mDepth);
    raw("</" + name + ">\r\n");
    checkWriter();
}

void CObj2XMLENVStreamer::writeSimpleAttribute(ISimpleAttribute& attribute)
{
    // Both conditions are needed: a mandatory attribute is written even when it holds its default.
    if (!attribute.isMandatory() && attribute.hasDefaultValue())
        return;
    if (!writerReady()) {
        checkWriter();
        return;
    }
    const std::string name = attribute.getName();
    indent(mDepth);
    raw("<" + name + ">");
    // The former setting is restored rather than cleared, so that an enclosing value keeps its
    // unframed form.
    const bool outer = mInValue;
    mInValue = true;
    attribute.writeValue(*this);
    mInValue = outer;
    raw("</" + name + ">\r\n");
    checkWriter();
}

} // namespace SERI
