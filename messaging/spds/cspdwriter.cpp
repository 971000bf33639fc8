/*
 * Collects typed values in a string through a binary buffer writer and hands the string to the
 * sender as one datagram. Both flush and the destructor go through send, which leaves the string
 * empty, so a writer can be used again after a flush. Sender and callback are plain pointers that
 * must stay valid until the writer has ended.
 */
#include "messaging/spds/cspdwriter.h"

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spds/cspdsender.h"

#include <utility>

namespace SPDS {

// mWriter works on mPayload, so mPayload has to stay declared before it in the class: members are
// built in that order.
CSpdWriter::CSpdWriter(std::uint8_t portId, CSpdSender* sender, SPDI::IProtokollCB* callback)
    : mPortId(portId)
    , mWriter(mPayload)
    , mSender(sender)
    , mCallback(callback)
{
}

// Values not flushed yet leave here, so the sender or the failure callback may run inside the
// destructor, on the thread that ends the writer.
CSpdWriter::~CSpdWriter() { send(); }

void CSpdWriter::send()
{
    // Bytes the encoder may still hold back have to be in mPayload before it is tested and handed
    // over.
    mWriter.flush();
    if (mPayload.empty())
        return;
    std::string datagram;
    // swap leaves mPayload empty for certain, which moving from a string does not promise. A
    // second flush therefore finds nothing to send.
    datagram.swap(mPayload);
    if (mSender != nullptr) {
        // The result is not needed: a sender that returns false has already told the callback, and
        // a call here would report the same drop twice.
        mSender->send(mPortId, std::move(datagram), mCallback);
    } else if (mCallback != nullptr) {
        // The port's link is gone: the datagram cannot leave.
        mCallback->onConnectionFailed();
    }
}

void CSpdWriter::flush() { send(); }

std::uint32_t CSpdWriter::getPosition() { return mWriter.getPosition(); }

BTI::ITypedWriter& CSpdWriter::writeUChar(std::uint8_t value)
{
    mWriter.writeUChar(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeText(const char* text)
{
    mWriter.writeText(text);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeByteArray(const BTI::CByteArray& value)
{
    mWriter.writeByteArray(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeUShort(std::uint16_t value)
{
    mWriter.writeUShort(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeULong(std::uint32_t value)
{
    mWriter.writeULong(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeString(const std::string& value)
{
    mWriter.writeString(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeShort(std::int16_t value)
{
    mWriter.writeShort(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeLong(std::int32_t value)
{
    mWriter.writeLong(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeFloat(float value)
{
    mWriter.writeFloat(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeDouble(double value)
{
    mWriter.writeDouble(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeChar(char value)
{
    mWriter.writeChar(value);
    return *this;
}

BTI::ITypedWriter& CSpdWriter::writeBool(bool value)
{
    mWriter.writeBool(value);
    return *this;
}

void CSpdWriter::setPosition(std::uint32_t position) { mWriter.setPosition(position); }

std::uint32_t CSpdWriter::writeBlock(const void* data, std::uint32_t count) { return mWriter.writeBlock(data, count); }

std::uint32_t CSpdWriter::writeBytes(const void* data, std::uint32_t count) { return mWriter.writeBytes(data, count); }

} // namespace SPDS
