#include "links/adx/cadxinputstream.h"

#include "frame/bti/cbytearray.h"
#include "frame/bti/itypedwriter.h"
#include "frame/ossi/ossiassert.h"
#include "links/adx/adxrecord.h"
#include "links/adx/ccmdbase.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMOSFactory.h"
#include "trace/seri/cutilities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace ADX {

namespace {
    bool isNumberChar(std::uint8_t c)
    {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    }
} // namespace

CADXInputStream::CADXInputStream(IDataReceivedCB* callback)
    : mFrameEnded(OMOSFactory::instance()->createEventFlag())
    , mSent(OMOSFactory::instance()->createEventFlag())
    , mDataReceivedCB(callback)
{
    SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance();
    ZEL_ASSERT(protocol != nullptr);
    if (protocol != nullptr)
        mPort = protocol->openPort(kPortId, this);
    ZEL_ASSERT(mPort != nullptr);
}

CADXInputStream::~CADXInputStream()
{
    mCurrentWriter = SPDI::CTypedWriterPtr();
    mCurrentReader = SPDI::CTypedReaderPtr();
    mHeldReader = SPDI::CTypedReaderPtr();
    if (mPort == nullptr)
        return;
    // A protocol already shut down owns no link any more: the port is left
    // to the process's end rather than closed on a gone manager.
    if (SPDI::ISerialProtokollMGR* protocol = SPDI::ISerialProtokollMGR::getInstance()) {
        protocol->closePort(*mPort);
        mPort.reset();
    } else {
        static_cast<void>(mPort.release());
    }
}

bool CADXInputStream::takeByte(std::uint8_t& byte)
{
    if (mBytesRead >= mFrameLength)
        return false;
    if (mReadIndex == mWriteIndex) {
        if (mCurrentReader.isEmpty() || mCurrentReader->readBlock(&byte, 1) != 1)
            return false;
        mRing[mWriteIndex++] = byte;
        ++mReadIndex;
    } else {
        byte = mRing[mReadIndex++];
    }
    ++mBytesRead;
    return true;
}

void CADXInputStream::untakeByte()
{
    --mReadIndex;
    --mBytesRead;
}

bool CADXInputStream::beginFrame()
{
    mFrameLength = 0;
    mBytesRead = 0;
    mReadIndex = mWriteIndex;
    mGood = true;
    if (mPort == nullptr)
        return false;
    mCurrentReader = mHeldReader.isEmpty() ? mPort->getNextReceived() : std::exchange(mHeldReader, {});
    if (mCurrentReader.isEmpty())
        return false;
    // Scans the message itself: the header is not part of any frame yet.
    static constexpr std::uint8_t kMagic[4] = { 0xAA, 0x77, 0x23, 0x55 };
    int matched = 0;
    std::uint8_t byte = 0;
    while (matched < 4) {
        if (mCurrentReader->readBlock(&byte, 1) != 1)
            return false;
        if (byte == kMagic[matched])
            ++matched;
        else
            matched = byte == kMagic[0] ? 1 : 0;
    }
    std::uint8_t length[4];
    if (mCurrentReader->readBlock(length, 4) != 4)
        return false;
    mFrameLength = static_cast<std::uint32_t>(length[0]) | (static_cast<std::uint32_t>(length[1]) << 8)
        | (static_cast<std::uint32_t>(length[2]) << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
    return true;
}

void CADXInputStream::endFrame()
{
    mFrameLength = 0;
    mFrameEnded->signal();
}

std::uint32_t CADXInputStream::readBlock(void* buffer, std::uint32_t count)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    count = std::min(count, mFrameLength - mBytesRead);
    std::uint32_t done = 0;
    while (done < count && mReadIndex != mWriteIndex) {
        out[done++] = mRing[mReadIndex++];
        ++mBytesRead;
    }
    if (done < count && !mCurrentReader.isEmpty()) {
        const std::uint32_t direct = mCurrentReader->readBlock(out + done, count - done);
        // The last 256 of them stay for seeking back.
        const std::uint32_t kept = std::min<std::uint32_t>(direct, 256);
        for (std::uint32_t i = direct - kept; i < direct; ++i)
            mRing[mWriteIndex++] = out[done + i];
        mReadIndex = mWriteIndex;
        done += direct;
        mBytesRead += direct;
    }
    mGood = done == count;
    return done;
}

bool CADXInputStream::readRawU32(std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (readBlock(bytes, 4) != 4)
        return false;
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

void CADXInputStream::seek(std::uint32_t position)
{
    if (position < mBytesRead) {
        const std::uint32_t back = std::min<std::uint32_t>(mBytesRead - position, 255);
        mReadIndex = static_cast<std::uint8_t>(mReadIndex - back);
        mBytesRead -= back;
        return;
    }
    std::uint32_t delta = position - mBytesRead;
    std::uint8_t byte = 0;
    while (delta > 0 && takeByte(byte))
        --delta;
}

bool CADXInputStream::readNumberToken()
{
    std::uint8_t byte = 0;
    do {
        if (!takeByte(byte))
            return false;
    } while (!isNumberChar(byte));
    std::size_t length = 0;
    mNumberToken[length++] = static_cast<char>(byte);
    for (;;) {
        if (!takeByte(byte))
            return false;
        if (!isNumberChar(byte) || length == kNumberTokenSize) {
            untakeByte();
            break;
        }
        mNumberToken[length++] = static_cast<char>(byte);
    }
    mNumberToken[length] = '\0';
    return true;
}

template <class T> std::optional<T> CADXInputStream::parseNumber(const char* format)
{
    T parsed {};
    mGood = readNumberToken() && std::sscanf(mNumberToken, format, &parsed) == 1;
    return mGood ? std::optional<T>(parsed) : std::nullopt;
}

BTI::ITypedReader& CADXInputStream::readUChar(std::uint8_t& value)
{
    mGood = takeByte(value);
    return *this;
}

BTI::ITypedReader& CADXInputStream::readChar(char& value)
{
    std::uint8_t byte = 0;
    mGood = takeByte(byte);
    if (mGood)
        value = static_cast<char>(byte);
    return *this;
}

// A value the token does not give stays as it was.
BTI::ITypedReader& CADXInputStream::readUShort(std::uint16_t& value)
{
    if (auto parsed = parseNumber<unsigned short>("%hu"))
        value = *parsed;
    return *this;
}

BTI::ITypedReader& CADXInputStream::readULong(std::uint32_t& value)
{
    if (auto parsed = parseNumber<unsigned long>("%lu"))
        value = static_cast<std::uint32_t>(*parsed);
    return *this;
}

BTI::ITypedReader& CADXInputStream::readShort(std::int16_t& value)
{
    if (auto parsed = parseNumber<short>("%hi"))
        value = *parsed;
    return *this;
}

BTI::ITypedReader& CADXInputStream::readLong(std::int32_t& value)
{
    if (auto parsed = parseNumber<long>("%li"))
        value = static_cast<std::int32_t>(*parsed);
    return *this;
}

BTI::ITypedReader& CADXInputStream::readSmall(std::int8_t& value)
{
    if (auto parsed = parseNumber<long>("%li"))
        value = static_cast<std::int8_t>(*parsed & 0xFF);
    return *this;
}

BTI::ITypedReader& CADXInputStream::readFloat(float& value)
{
    if (auto parsed = parseNumber<float>("%e"))
        value = *parsed;
    return *this;
}

BTI::ITypedReader& CADXInputStream::readDouble(double& value)
{
    if (auto parsed = parseNumber<double>("%le"))
        value = *parsed;
    return *this;
}

BTI::ITypedReader& CADXInputStream::readString(std::string& value)
{
    value.clear();
    std::uint8_t byte = 0;
    do {
        if (!takeByte(byte)) {
            mGood = false;
            return *this;
        }
    } while (byte != '"');
    for (;;) {
        if (!takeByte(byte)) {
            mGood = false;
            return *this;
        }
        if (byte == '"')
            break;
        if (byte == '\\' && !takeByte(byte)) {
            mGood = false;
            return *this;
        }
        value.push_back(static_cast<char>(byte));
    }
    mGood = true;
    return *this;
}

BTI::ITypedReader& CADXInputStream::readByteArray(BTI::CByteArray& value)
{
    std::uint8_t byte = 0;
    do {
        if (!takeByte(byte)) {
            mGood = false;
            return *this;
        }
    } while (byte != '"');
    std::vector<std::uint8_t> decoded;
    std::uint32_t group = 0;
    int positions = 0;
    std::uint32_t fill = 0;
    for (;;) {
        if (!takeByte(byte)) {
            mGood = false;
            return *this;
        }
        if (byte == '"')
            break;
        int bits = -1;
        if (byte == '=') {
            bits = 0;
            ++fill;
        } else {
            bits = SERI::CUtilities::decodeBase64Char(static_cast<char>(byte));
        }
        if (bits < 0)
            continue;
        group = (group << 6) | static_cast<std::uint32_t>(bits);
        if (++positions == 4) {
            decoded.push_back(static_cast<std::uint8_t>(group >> 16));
            decoded.push_back(static_cast<std::uint8_t>(group >> 8));
            decoded.push_back(static_cast<std::uint8_t>(group));
            positions = 0;
            group = 0;
        }
    }
    const std::uint32_t length = static_cast<std::uint32_t>(decoded.size())
        - std::min<std::uint32_t>(fill, static_cast<std::uint32_t>(decoded.size()));
    auto* data = length != 0 ? static_cast<std::uint8_t*>(::operator new(length)) : nullptr;
    if (length != 0)
        std::memcpy(data, decoded.data(), length);
    value.assign(data, length);
    mGood = true;
    return *this;
}

void CADXInputStream::startMessage()
{
    // Reset before anything is written: a writer that flushes on the way
    // may report the message sent before it is finished.
    mSent->reset();
    mCurrentWriter = mPort->createWriter();
}

void CADXInputStream::finishMessage(bool last)
{
    if (!last)
        return;
    // The protocol sends the message once the writer's last reference goes.
    mCurrentWriter = SPDI::CTypedWriterPtr();
    // After the wait the message counts as sent, reported or not.
    static_cast<void>(mSent->wait(kSendWaitMs));
}

void CADXInputStream::sendText(const std::string& bytes, bool last)
{
    if (mPort == nullptr)
        return;
    if (mCurrentWriter.isEmpty())
        startMessage();
    if (!bytes.empty())
        mCurrentWriter->writeBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    finishMessage(last);
}

void CADXInputStream::sendCommandData(CCmdBase& command, bool last)
{
    if (mPort == nullptr)
        return;
    ZEL_ASSERT(command.hasReplyData());
    if (mCurrentWriter.isEmpty())
        startMessage();
    command.writeReplyData(mCurrentWriter);
    finishMessage(last);
}

void CADXInputStream::onConnectionFailed() { mSent->signal(); }

void CADXInputStream::armDataNotice(bool catchUp)
{
    mDataNoticeArmed.store(true);
    if (!catchUp || mPort == nullptr)
        return;
    // The port cannot be asked whether it holds a message: one is taken
    // and kept for the next frame.
    if (mHeldReader.isEmpty())
        mHeldReader = mPort->getNextReceived();
    if (!mHeldReader.isEmpty() && mDataNoticeArmed.exchange(false) && mDataReceivedCB != nullptr)
        mDataReceivedCB->onDataReceived();
}

void CADXInputStream::onReceived()
{
    if (mDataNoticeArmed.exchange(false) && mDataReceivedCB != nullptr)
        mDataReceivedCB->onDataReceived();
}

void CADXInputStream::onSent() { mSent->signal(); }

} // namespace ADX
