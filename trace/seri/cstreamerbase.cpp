/*
 * Implements what the streamers share on top of a typed reader or writer: position, seek, sink and
 * the checks that guard the device. Typed writes first ask writerReady, so with a missing or
 * failed writer they write nothing. Two kinds of health are kept apart: the state of the streamer,
 * and the condition of the device, which isGood combines.
 */
#include "trace/seri/cstreamerbase.h"

#include "frame/bti/itypedreader.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"

namespace SERI {

// The sink always gets a streamer: the wrapper if one is given, otherwise this object, whose
// address is only stored during construction.
template <class TSide, class TDevice>
CStreamerBase<TSide, TDevice>::CStreamerBase(TDevice* device, TDeferredList* deferred, IStreamer* sinkStreamer)
    : mDevice(device)
    , mDeferred(deferred)
    , mSink(sinkStreamer != nullptr ? sinkStreamer : this)
{
}

template <class TSide, class TDevice> std::int32_t CStreamerBase<TSide, TDevice>::getPosition()
{
    return mDevice != nullptr ? static_cast<std::int32_t>(mDevice->getPosition()) : 0;
}

template <class TSide, class TDevice> bool CStreamerBase<TSide, TDevice>::deviceGood() const
{
    return mDevice != nullptr && mDevice->isGood();
}

// The base class depends on a template parameter, so getState is found only through this.
template <class TSide, class TDevice> bool CStreamerBase<TSide, TDevice>::isGood()
{
    return this->getState() == IStreamer::eGood && deviceGood();
}

template <class TSide, class TDevice> void CStreamerBase<TSide, TDevice>::seek(std::int32_t position)
{
    if (mDevice != nullptr)
        mDevice->setPosition(static_cast<std::uint32_t>(position));
}

// The template bodies are visible only here and the header declares these two instances extern, so
// another pairing of side and device needs its own line.
template class CStreamerBase<IInputStreamer, BTI::ITypedReader>;
template class CStreamerBase<IOutputStreamer, BTI::ITypedWriter>;

CInputStreamerBase::CInputStreamerBase(BTI::ITypedReader* reader, TDeferredList* deferred)
    : CStreamerBase(reader, deferred)
{
}

bool CInputStreamerBase::isAtEnd() { return mDevice == nullptr || mDevice->isAtEnd(); }

std::int32_t CInputStreamerBase::readRaw(char* buffer, std::int32_t length)
{
    // The length is checked before the cast to unsigned, where -1 would become 4294967295.
    if (mDevice == nullptr || buffer == nullptr || length <= 0)
        return 0;
    return static_cast<std::int32_t>(mDevice->readBytes(buffer, static_cast<std::uint32_t>(length)));
}

void CInputStreamerBase::formatError() { reportBadFormat(nullptr); }

COutputStreamerBase::COutputStreamerBase(
    const char* source, BTI::ITypedWriter* writer, TDeferredList* deferred, IStreamer* sinkStreamer)
    : CStreamerBase(writer, deferred, sinkStreamer)
    , mSource(source)
{
}

void COutputStreamerBase::flush()
{
    if (mDevice != nullptr)
        mDevice->flush();
}

void COutputStreamerBase::writeChar(char value)
{
    if (writerReady())
        mDevice->writeChar(value);
}

void COutputStreamerBase::writeByteArray(const BTI::CByteArray& value)
{
    if (writerReady())
        mDevice->writeByteArray(value);
}

void COutputStreamerBase::writeBool(bool value)
{
    if (writerReady())
        mDevice->writeBool(value);
}

void COutputStreamerBase::writeUChar(unsigned char value)
{
    if (writerReady())
        mDevice->writeUChar(value);
}

void COutputStreamerBase::writeString(const std::string& value)
{
    if (writerReady())
        mDevice->writeString(value);
}

void COutputStreamerBase::writeDouble(double value)
{
    if (writerReady())
        mDevice->writeDouble(value);
}

void COutputStreamerBase::writeFloat(float value)
{
    if (writerReady())
        mDevice->writeFloat(value);
}

void COutputStreamerBase::writeLong(std::int32_t value)
{
    if (writerReady())
        mDevice->writeLong(value);
}

void COutputStreamerBase::writeULong(std::uint32_t value)
{
    if (writerReady())
        mDevice->writeULong(value);
}

void COutputStreamerBase::writeShort(std::int16_t value)
{
    if (writerReady())
        mDevice->writeShort(value);
}

void COutputStreamerBase::writeUShort(std::uint16_t value)
{
    if (writerReady())
        mDevice->writeUShort(value);
}

// Null text and lengths of zero or less are ignored once the writer has been checked.
void COutputStreamerBase::writeRawText(const char* text, std::int32_t length)
{
    if (writerReady() && text != nullptr && length > 0)
        mDevice->writeBytes(text, static_cast<std::uint32_t>(length));
}

// A null writer raises an assertion on each call, under the source name given at construction. A
// writer that exists but has failed only yields false.
bool COutputStreamerBase::writerReady()
{
    if (mDevice == nullptr)
        OSSI::assertFailed(mSource, __LINE__);
    return deviceGood();
}

// Turns the device's condition into the streamer's state without asserting, so a failure becomes
// visible through getState.
void COutputStreamerBase::checkWriter()
{
    if (!deviceGood())
        setState(eIOError);
}

// The length comes from the view, so the text needs no terminating zero.
void COutputStreamerBase::raw(std::string_view text)
{
    if (writerReady())
        mDevice->writeBlock(text.data(), static_cast<std::uint32_t>(text.size()));
}

// A depth of 3 writes six blanks; zero or a negative depth writes nothing.
void COutputStreamerBase::indent(std::int32_t depth)
{
    for (std::int32_t i = 0; i < depth; ++i)
        raw("  ");
}

} // namespace SERI
