/*
 * Carries bytes both ways between the control software and an emulated serial device through two
 * rings, each under its own lock. A write is buffered, reported with onDataSent and then handed to
 * the device by onWritten; the device's answer goes through deliver, which fills the receive ring
 * and can finish a read left pending. A read that returned -1 can keep using the caller's buffer
 * after it has returned. The point and its streams refer to each other by plain pointers, so
 * attaching and destroying have to keep both sides in step.
 */
#include "io/pfe/cuartoutputpoint.h"

#include "frame/bti/cscopedlock.h"
#include "io/pfe/pfetrace.h"

#include <algorithm>
#include <cmath>

namespace PFE {

CUartOutputPoint::CStreamReader::~CStreamReader()
{
    // The point may have been given another reader meanwhile; only a link to this one is cleared.
    if (mPoint != nullptr && mPoint->mReader == this)
        mPoint->mReader = nullptr;
}

std::size_t CUartOutputPoint::CStreamReader::take(std::uint8_t* destination, std::size_t length)
{
    const std::size_t count = std::min(length, mFill);
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = mBuffer[mReadIndex];
        mReadIndex = (mReadIndex + 1) % kBufferSize;
    }
    mFill -= count;
    if (mFill == 0)
        mReadIndex = 0;
    return count;
}

std::int32_t CUartOutputPoint::CStreamReader::read(std::uint8_t* buffer, std::int32_t length)
{
    // A negative length would turn into a huge count in the cast to size_t. As 0 it completes at
    // once, with the result 0 and the callback.
    if (length < 0)
        length = 0;
    std::int32_t result = 0;
    bool complete = false;
    {
        BTI::CScopedLock guard(mLock);
        const auto wanted = static_cast<std::size_t>(length);
        const std::size_t copied = take(buffer, wanted);
        if (copied == wanted) {
            mPending = false;
            complete = true;
            result = static_cast<std::int32_t>(copied);
        } else {
            // The ring is empty here, as take gave all it had. With 2 bytes buffered, a read of 5
            // copies 2, returns -1 and waits for 3 more at buffer + 2, so the buffer must stay
            // valid until then.
            mPending = true;
            mPendingDestination = buffer;
            mPendingGiven = copied;
            mPendingCount = wanted;
            result = -1;
        }
        // Runs with mLock still held, unlike the callback below.
        onRead(result);
    }
    if (complete && mPoint != nullptr)
        if (IOPI::IUartDeviceCB* callback = mPoint->getCallback())
            callback->onDataReceived();
    return result;
}

// Returns the full length even when part of it did not fit.
std::int32_t CUartOutputPoint::CStreamReader::deliver(const std::uint8_t* data, std::int32_t length)
{
    if (length <= 0)
        return 0;
    bool complete = false;
    std::size_t dropped = 0;
    {
        BTI::CScopedLock guard(mLock);
        const auto n = static_cast<std::size_t>(length);
        const std::size_t room = kBufferSize - mFill;
        const std::size_t stored = std::min(n, room);
        dropped = n - stored;
        // New bytes go behind the unread ones: with the read index at 4090 and 10 bytes unread,
        // the first goes to (4090 + 10) % 4096 = 4.
        for (std::size_t i = 0; i < stored; ++i)
            mBuffer[(mReadIndex + mFill + i) % kBufferSize] = data[i];
        mFill += stored;
        // Compares this answer with the whole request, not with what is still missing. For a read
        // of 5 that already got 2, an answer of 6 fills the missing 3 and leaves 3 in the ring,
        // while an answer of 4 ends the waiting.
        if (mPending && n >= mPendingCount) {
            mPendingGiven += take(mPendingDestination + mPendingGiven, mPendingCount - mPendingGiven);
            if (mPendingGiven == mPendingCount) {
                mPending = false;
                mPendingCount = 0;
                complete = true;
            }
        } else {
            // A shorter answer cancels the read; it stays for the next one.
            mPending = false;
        }
    }
    if (dropped != 0)
        traceText(TCSI::eTraceError, "UART receive buffer full: " + std::to_string(dropped) + " bytes dropped");
    if (complete && mPoint != nullptr)
        if (IOPI::IUartDeviceCB* callback = mPoint->getCallback())
            callback->onDataReceived();
    return length;
}

void CUartOutputPoint::CStreamReader::reset()
{
    BTI::CScopedLock guard(mLock);
    mReadIndex = 0;
    mFill = 0;
    // Forgets the caller's buffer as well, so that a later deliver does not write into it.
    mPending = false;
    mPendingDestination = nullptr;
    mPendingGiven = 0;
    mPendingCount = 0;
}

std::size_t CUartOutputPoint::CStreamReader::getBuffered()
{
    BTI::CScopedLock guard(mLock);
    return mFill;
}

bool CUartOutputPoint::CStreamReader::isPending()
{
    BTI::CScopedLock guard(mLock);
    return mPending;
}

CUartOutputPoint::CStreamWriter::~CStreamWriter()
{
    if (mPoint != nullptr && mPoint->mWriter == this)
        mPoint->mWriter = nullptr;
}

std::int32_t CUartOutputPoint::CStreamWriter::write(const std::uint8_t* data, std::int32_t length)
{
    if (length < 0)
        length = 0;
    std::size_t stored = 0;
    {
        BTI::CScopedLock guard(mLock);
        const std::size_t room = kBufferSize - mFill;
        stored = std::min(static_cast<std::size_t>(length), room);
        for (std::size_t i = 0; i < stored; ++i)
            mBuffer[(mDrainIndex + mFill + i) % kBufferSize] = data[i];
        mFill += stored;
    }
    if (stored < static_cast<std::size_t>(length))
        traceText(TCSI::eTraceError,
            "UART transmit buffer full: " + std::to_string(static_cast<std::size_t>(length) - stored)
                + " bytes dropped");
    // The order matters: the device may answer from within onWritten, so the control software
    // hears of the sent bytes before the answer arrives. The lock is free by now, since onWritten
    // takes the bytes out with drain, which locks again.
    if (mPoint != nullptr)
        if (IOPI::IUartDeviceCB* callback = mPoint->getCallback())
            callback->onDataSent();
    onWritten(static_cast<std::int32_t>(stored));
    return static_cast<std::int32_t>(stored);
}

std::int32_t CUartOutputPoint::CStreamWriter::drain(std::uint8_t* destination, std::int32_t length)
{
    BTI::CScopedLock guard(mLock);
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), mFill);
    for (std::size_t i = 0; i < count; ++i) {
        destination[i] = mBuffer[mDrainIndex];
        mDrainIndex = (mDrainIndex + 1) % kBufferSize;
    }
    mFill -= count;
    return static_cast<std::int32_t>(count);
}

void CUartOutputPoint::CStreamWriter::reset()
{
    BTI::CScopedLock guard(mLock);
    mDrainIndex = 0;
    mFill = 0;
}

// In CUartDevicePoint this base is destroyed before the two stream bases. Clearing their mPoint
// here keeps the stream destructors from reaching into a point that is gone.
CUartOutputPoint::~CUartOutputPoint()
{
    if (mReader != nullptr)
        mReader->mPoint = nullptr;
    if (mWriter != nullptr)
        mWriter->mPoint = nullptr;
}

void CUartOutputPoint::resolveOperands() { mPart.configure(*this); }

void CUartOutputPoint::registerIOPoints()
{
    mPart.registerAtIOPointMGR(ioPoint());
    CExpression::registerIOPoints();
}

bool CUartOutputPoint::setCallback(IOPI::IUartDeviceCB* callback)
{
    mCallback.store(callback);
    return true;
}

void CUartOutputPoint::attachReader(CStreamReader* reader)
{
    if (mReader != nullptr)
        mReader->mPoint = nullptr;
    // A reader belongs to one point at a time, so one that comes from another point is taken out
    // of it first. Attaching the same reader again works too, as its mPoint is set anew at the
    // end.
    if (reader != nullptr && reader->mPoint != nullptr && reader->mPoint != this)
        reader->mPoint->mReader = nullptr;
    mReader = reader;
    if (reader != nullptr)
        reader->mPoint = this;
}

void CUartOutputPoint::attachWriter(CStreamWriter* writer)
{
    if (mWriter != nullptr)
        mWriter->mPoint = nullptr;
    if (writer != nullptr && writer->mPoint != nullptr && writer->mPoint != this)
        writer->mPoint->mWriter = nullptr;
    mWriter = writer;
    if (writer != nullptr)
        writer->mPoint = this;
}

bool CUartOutputPoint::resetBuffers()
{
    // The reader's reset is virtual, so a device's override runs here: the foot stops its stream
    // this way.
    if (mReader != nullptr)
        mReader->reset();
    if (mWriter != nullptr)
        mWriter->reset();
    return mPart.disable();
}

bool CUartOutputPoint::isSet(CExpression* operand) { return operand != nullptr && operand->getValue() != 0.0; }

std::uint8_t CUartOutputPoint::byteOf(double value)
{
    // Keeps the low eight bits: 257 gives 1 and -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncateToLong(value)) & 0xFFu);
}

CUartDevicePoint::CUartDevicePoint()
{
    // The stream bases come before CUartOutputPoint in the class's base list, so both are
    // constructed when they are attached.
    attachReader(this);
    attachWriter(this);
}

void CUartDevicePoint::onWritten(std::int32_t count)
{
    // Takes out as many bytes as the write stored and passes them on as one command. A write that
    // stored nothing causes no onCommand, so a command has at least one byte.
    std::string command(static_cast<std::size_t>(std::max(count, 0)), '\0');
    const std::int32_t taken = drain(reinterpret_cast<std::uint8_t*>(command.data()), count);
    command.resize(static_cast<std::size_t>(std::max(taken, 0)));
    if (!command.empty())
        onCommand(command);
}

void CUartDevicePoint::answer(const std::string& bytes)
{
    deliver(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int32_t>(bytes.size()));
}

} // namespace PFE
