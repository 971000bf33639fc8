#pragma once

#include "frame/bti/itypedreader.h"
#include "frame/mmu/cgenericrcptr.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class OMOSEventFlag;

namespace ADX {

class CCmdBase;

// Told once per armed notice that a message arrived on port 4.
class IDataReceivedCB {
public:
    virtual ~IDataReceivedCB() = default;
    virtual void onDataReceived() = 0;
};

// Port 4 of the serial protocol: reads the PC's frames from the received
// messages and sends the machine's frames. Values are streamed from the
// message; the last 256 bytes stay in a ring so that a reader can seek back.
// Everything but the protocol callbacks runs on the service's thread.
class CADXInputStream : public BTI::ITypedReader, public SPDI::IProtokollCB {
public:
    static constexpr std::uint8_t kPortId = 4;
    static constexpr int kSendWaitMs = 2000;
    static constexpr std::size_t kNumberTokenSize = 256;

    // Opens port 4; without the protocol or with the port refused it is a
    // program error and the stream reads and sends nothing.
    explicit CADXInputStream(IDataReceivedCB* callback);
    ~CADXInputStream() override;
    CADXInputStream(const CADXInputStream&) = delete;
    CADXInputStream& operator=(const CADXInputStream&) = delete;

    std::uint32_t getPosition() override { return mBytesRead; }
    bool isAtEnd() override { return mBytesRead == mFrameLength; }
    bool isGood() override { return mGood; }
    bool hasMore() const { return mBytesRead < mFrameLength; }
    std::uint32_t getFrameLength() const { return mFrameLength; }

    ITypedReader& readUChar(std::uint8_t& value) override;
    ITypedReader& readByteArray(BTI::CByteArray& value) override;
    ITypedReader& readUShort(std::uint16_t& value) override;
    ITypedReader& readULong(std::uint32_t& value) override;
    ITypedReader& readString(std::string& value) override;
    ITypedReader& readShort(std::int16_t& value) override;
    ITypedReader& readLong(std::int32_t& value) override;
    ITypedReader& readFloat(float& value) override;
    ITypedReader& readDouble(double& value) override;
    ITypedReader& readChar(char& value) override;
    // The low byte of a "%li" token.
    ITypedReader& readSmall(std::int8_t& value);
    // Up to count bytes of the frame, unconverted; the count read.
    std::uint32_t readBlock(void* buffer, std::uint32_t count) override;
    std::uint32_t readBytes(void* buffer, std::uint32_t count) override { return readBlock(buffer, count); }
    void setPosition(std::uint32_t position) override { seek(position); }
    // Back by at most 255 bytes; forward by reading as far as the frame goes.
    void seek(std::uint32_t position);
    // A u32 little-endian of four raw bytes; false when the frame ends first.
    bool readRawU32(std::uint32_t& value);

    // The next received message as the current frame: skips to the magic
    // and reads the body length. False without a message or a header.
    bool beginFrame();
    void endFrame();
    // Arms the one-shot received notice; with catch-up a message queued
    // already is announced at once.
    void armDataNotice(bool catchUp = true);
    // Appends to the message being written; with last the message is sent
    // and the call waits at most 2000 ms for the protocol to report it.
    void sendText(const std::string& bytes, bool last);
    void sendCommandData(CCmdBase& command, bool last);

    void onConnectionFailed() override;
    void onReceived() override;
    void onSent() override;

private:
    // One byte of the frame; false at its end or the message's.
    bool takeByte(std::uint8_t& byte);
    void untakeByte();
    // A number token, terminated inside the frame; false otherwise.
    bool readNumberToken();
    // The token converted with the format; none leaves mGood false.
    template <class T> std::optional<T> parseNumber(const char* format);
    void startMessage();
    void finishMessage(bool last);

    std::uint8_t mRing[256] = {};
    std::uint8_t mWriteIndex = 0;
    std::uint8_t mReadIndex = 0;
    std::unique_ptr<OMOSEventFlag> mFrameEnded;
    std::unique_ptr<OMOSEventFlag> mSent;
    std::uint32_t mBytesRead = 0;
    char mNumberToken[kNumberTokenSize + 1] = {};
    std::uint32_t mFrameLength = 0;
    SPDI::CTypedReaderPtr mCurrentReader;
    SPDI::CTypedWriterPtr mCurrentWriter;
    std::atomic<bool> mDataNoticeArmed { true };
    // A message taken from the port by a catch-up, for the next frame.
    SPDI::CTypedReaderPtr mHeldReader;
    IDataReceivedCB* mDataReceivedCB;
    std::unique_ptr<SPDI::IProtokollPort> mPort;
    bool mGood = true;
};

using CADXInputStreamPtr = MMU::CGenericRCPtr<CADXInputStream>;

} // namespace ADX
