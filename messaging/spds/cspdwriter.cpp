#include "messaging/spds/cspdwriter.h"

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspdsender.h"

#include <utility>

namespace SPDS {

CSpdWriter::CSpdWriter(std::uint8_t portId, CSpdSender* sender, SPDI::IProtokollCB* callback)
    : portId_(portId)
    , writer_(payload_)
    , sender_(sender)
    , callback_(callback)
{
}

CSpdWriter::~CSpdWriter()
{
    send();
}

void CSpdWriter::send()
{
    writer_.flush();
    if (payload_.empty())
        return;
    std::string datagram;
    datagram.swap(payload_);
    if (sender_ != nullptr) {
        sender_->send(portId_, std::move(datagram), callback_);
    } else if (callback_ != nullptr) {
        // The port's link is gone: the datagram cannot leave.
        callback_->onConnectionFailed();
    }
}

void CSpdWriter::flush()
{
    send();
}

std::uint32_t CSpdWriter::getPosition()
{
    return writer_.getPosition();
}

BTI::ITypedWriter& CSpdWriter::writeUChar(std::uint8_t value)
{
    writer_.writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeText(const char* text)
{
    writer_.writeText(text);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeByteArray(const BTI::CByteArray& value)
{
    writer_.writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeUShort(std::uint16_t value)
{
    writer_.writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeULong(std::uint32_t value)
{
    writer_.writeULong(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeString(const std::string& value)
{
    writer_.writeString(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeShort(std::int16_t value)
{
    writer_.writeShort(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeLong(std::int32_t value)
{
    writer_.writeLong(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeFloat(float value)
{
    writer_.writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeDouble(double value)
{
    writer_.writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeChar(char value)
{
    writer_.writeChar(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeBool(bool value)
{
    writer_.writeBool(value);
    return *this;
}

void CSpdWriter::setPosition(std::uint32_t position)
{
    writer_.setPosition(position);
}

std::uint32_t CSpdWriter::writeBlock(const void* data, std::uint32_t count)
{
    return writer_.writeBlock(data, count);
}

std::uint32_t CSpdWriter::writeBytes(const void* data, std::uint32_t count)
{
    return writer_.writeBytes(data, count);
}

} // namespace SPDS
