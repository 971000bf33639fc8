#include "messaging/cmdi/ctracer.h"

#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/isimpleattribute.h"

namespace CMDI {

using Streamer = ICmd::CTracer::CMsg2TraceStreamer;

Streamer::CMsg2TraceStreamer(std::string& text, bool showNested)
    : mShowNested(showNested)
    , mWriter(text)
    , mSink(this)
{
}

void Streamer::raw(const std::string& text)
{
    mWriter.writeBytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

void Streamer::indent() { raw(std::string(static_cast<std::size_t>(2 * mLevel), ' ')); }

void Streamer::writeRawText(const char* text, std::int32_t length)
{
    if (text != nullptr && length > 0)
        mWriter.writeBytes(text, static_cast<std::uint32_t>(length));
}

void Streamer::writeSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    indent();
    raw(attribute.getName());
    raw("=");
    attribute.writeValue(*this);
}

void Streamer::writeComplexAttribute(SERI::CComplexAttribute& attribute)
{
    SERI::IComplexType* object = attribute.getObject();
    if (!mShowNested || object == nullptr)
        return;
    indent();
    raw(attribute.getName());
    raw(": ");
    raw(object->getClassName());
    // Whether held commands show is the traced command's choice alone, for
    // everything nested in it.
    object->streamAttributes(*this);
}

void Streamer::writeObject(SERI::IComplexType& object)
{
    raw(object.getClassName());
    ++mLevel;
    object.streamAttributes(*this);
    --mLevel;
}

std::string ICmd::CTracer::render(ICmd& command, bool showNested)
{
    std::string text;
    {
        CMsg2TraceStreamer streamer(text, showNested);
        streamer.writeObject(command);
        streamer.flush();
    }
    return text;
}

} // namespace CMDI
