#include "messaging/msgi/cmsgtracer.h"

#include "messaging/msgi/imessage.h"
#include "messaging/msgi/imsgreceiver.h"
#include "messaging/msgi/imsgsender.h"
#include "messaging/msgi/msgiassert.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/tcsi/ctracearea.h"

#include <cstring>

namespace MSGI {

using CStreamer = CMsgTracer::CMsg2TraceStreamer;

CStreamer::CMsg2TraceStreamer(BTI::ITypedWriter* writer)
    : mSink(this)
    , mWriter(writer)
{
}

CStreamer::~CMsg2TraceStreamer() = default;

bool CStreamer::canWrite(int line)
{
    if (mWriter == nullptr) {
        reportAssertion("cmsgtracer", line);
        return false;
    }
    return mWriter->isGood();
}

std::int32_t CStreamer::getPosition()
{
    return mWriter != nullptr ? static_cast<std::int32_t>(mWriter->getPosition()) : 0;
}

bool CStreamer::isGood() { return getState() == eGood && mWriter != nullptr && mWriter->isGood(); }

void CStreamer::seek(std::int32_t position)
{
    if (mWriter != nullptr)
        mWriter->setPosition(static_cast<std::uint32_t>(position));
}

void CStreamer::flush()
{
    if (mWriter != nullptr)
        mWriter->flush();
}

void CStreamer::writeChar(char value)
{
    if (canWrite(__LINE__))
        mWriter->writeChar(value);
}

void CStreamer::writeByteArray(const BTI::CByteArray& value)
{
    if (canWrite(__LINE__))
        mWriter->writeByteArray(value);
}

void CStreamer::writeBool(bool value)
{
    if (canWrite(__LINE__))
        mWriter->writeBool(value);
}

void CStreamer::writeUChar(unsigned char value)
{
    if (canWrite(__LINE__))
        mWriter->writeUChar(value);
}

void CStreamer::writeString(const std::string& value)
{
    if (canWrite(__LINE__))
        mWriter->writeString(value);
}

void CStreamer::writeDouble(double value)
{
    if (canWrite(__LINE__))
        mWriter->writeDouble(value);
}

void CStreamer::writeFloat(float value)
{
    if (canWrite(__LINE__))
        mWriter->writeFloat(value);
}

void CStreamer::writeLong(std::int32_t value)
{
    if (canWrite(__LINE__))
        mWriter->writeLong(value);
}

void CStreamer::writeULong(std::uint32_t value)
{
    if (canWrite(__LINE__))
        mWriter->writeULong(value);
}

void CStreamer::writeShort(std::int16_t value)
{
    if (canWrite(__LINE__))
        mWriter->writeShort(value);
}

void CStreamer::writeUShort(std::uint16_t value)
{
    if (canWrite(__LINE__))
        mWriter->writeUShort(value);
}

void CStreamer::writeRawText(const char* text, std::int32_t length)
{
    if (text != nullptr && length > 0 && canWrite(__LINE__))
        mWriter->writeBlock(text, static_cast<std::uint32_t>(length));
}

void CStreamer::writeRaw(const char* text) { writeRawText(text, static_cast<std::int32_t>(std::strlen(text))); }

void CStreamer::writeIndentation()
{
    for (std::int32_t i = 0; i < mDepth; ++i)
        writeRaw("  ");
}

void CStreamer::writeObject(SERI::IComplexType& object)
{
    writeIndentation();
    writeRaw(object.getClassName());
    ++mDepth;
    object.writeTo(*this);
    --mDepth;
    writeIndentation();
}

void CStreamer::writeSimpleAttribute(SERI::ISimpleAttribute& attribute)
{
    if (!attribute.isMandatory() && attribute.hasDefaultValue())
        return;
    writeIndentation();
    writeRaw(attribute.getName());
    writeRaw("=");
    attribute.writeValue(*this);
}

void CStreamer::writeComplexAttribute(SERI::CComplexAttribute& attribute)
{
    writeIndentation();
    if (attribute.isNull())
        return;
    writeRaw(attribute.getName());
    attribute.writeContent(*this);
}

void CStreamer::writeCollection(SERI::ICollectionAttribute&)
{
    // Collections are left out of the line.
}

std::string CMsgTracer::describeMessage(IMessage& message)
{
    std::string text;
    {
        SERI::CStringBufferWriter writer(text);
        CMsg2TraceStreamer streamer(&writer);
        streamer.writeObject(message);
        writer.flush();
    }
    return text;
}

void CMsgTracer::traceSend(IMessage& message)
{
    if (mArea == nullptr || !mArea->isEnabled(TCSI::eTraceInfo))
        return;
    std::string text = describeMessage(message);
    IMsgSender* sender = message.getSender();
    auto line = mArea->openLine(TCSI::eTraceInfo, TCSI::eKindOut);
    line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
        .writeText(" >>> ")
        .writeString(sender != nullptr ? sender->getName() : std::string("???"))
        .writeText(": ")
        .writeString(text);
}

void CMsgTracer::traceReceive(IMessage& message, IMsgReceiver& receiver)
{
    if (mArea == nullptr || !mArea->isEnabled(TCSI::eTraceInfo))
        return;
    std::int32_t elapsedUs = message.getElapsedUs();
    auto line = mArea->openLine(TCSI::eTraceInfo, TCSI::eKindIn);
    line->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
        .writeText("     ")
        .writeString(receiver.getName())
        .writeText(": processed after ")
        .writeLong(elapsedUs)
        .writeText(" microseconds");
}

} // namespace MSGI
