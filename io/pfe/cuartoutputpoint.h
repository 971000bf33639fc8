#pragma once

#include "frame/bti/cmutex.h"
#include "io/iopi/iuartdevice.h"
#include "io/pfe/cemulatedpoint.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace PFE {

// The base of every emulated serial device: a UART IO point and an
// expression of the network. The control software writes commands through
// the writer and reads answers through the reader; the device, which is its
// own reader and writer, takes the bytes written in onWritten and answers
// with deliver. Both streams are rings of 4096 bytes: what does not fit is
// traced and dropped. The control software's callbacks run after the
// stream's lock is released, so that they may read or write again.
class CUartOutputPoint : public CEmulatedPoint<IOPI::IUartDevice>, public CExpression {
public:
    static constexpr std::size_t kBufferSize = 4096;

    class CStreamReader : public IOPI::IStreamReader {
    public:
        CStreamReader() = default;
        virtual ~CStreamReader();
        CStreamReader(const CStreamReader&) = delete;
        CStreamReader& operator=(const CStreamReader&) = delete;

        std::int32_t getPosition() override { return 0; }
        bool open() override { return true; }
        // Copies what is buffered, up to length; -1 when fewer bytes are
        // there: the rest completes the read as the device delivers.
        std::int32_t read(std::uint8_t* buffer, std::int32_t length) override;
        std::int32_t write(const std::uint8_t*, std::int32_t) override { return 0; }
        BTI::CMutex& getLock() { return mLock; }
        // Both indexes 0, a pending read dropped.
        virtual void reset();
        virtual void onRead(std::int32_t) {}

        // The device's answer. A pending read of at most these many bytes is
        // completed from the buffer; a shorter answer cancels it and stays
        // buffered.
        std::int32_t deliver(const std::uint8_t* data, std::int32_t length);
        std::size_t getBuffered();
        bool isPending();

    private:
        friend class CUartOutputPoint;
        // Under the lock: takes up to length bytes; the count taken.
        std::size_t take(std::uint8_t* destination, std::size_t length);

        BTI::CMutex mLock;
        std::array<std::uint8_t, kBufferSize> mBuffer {};
        std::size_t mReadIndex = 0;
        std::size_t mFill = 0;
        std::uint8_t* mPendingDestination = nullptr;
        std::size_t mPendingGiven = 0;
        std::size_t mPendingCount = 0;
        bool mPending = false;
        CUartOutputPoint* mPoint = nullptr;
    };

    class CStreamWriter : public IOPI::IStreamWriter {
    public:
        CStreamWriter() = default;
        virtual ~CStreamWriter();
        CStreamWriter(const CStreamWriter&) = delete;
        CStreamWriter& operator=(const CStreamWriter&) = delete;

        std::int32_t getPosition() override { return 0; }
        bool open() override { return true; }
        std::int32_t read(std::uint8_t*, std::int32_t) override { return 0; }
        // Buffers the bytes (what does not fit is dropped), tells the
        // control software, then the device; the count buffered.
        std::int32_t write(const std::uint8_t* data, std::int32_t length) override;
        BTI::CMutex& getLock() { return mLock; }
        // The device takes the bytes written.
        virtual void onWritten(std::int32_t) {}

        // Takes up to length bytes written, in order; the count taken.
        std::int32_t drain(std::uint8_t* destination, std::int32_t length);
        void reset();

    private:
        friend class CUartOutputPoint;

        BTI::CMutex mLock;
        std::array<std::uint8_t, kBufferSize> mBuffer {};
        std::size_t mDrainIndex = 0;
        std::size_t mFill = 0;
        CUartOutputPoint* mPoint = nullptr;
    };

    CUartOutputPoint() = default;
    ~CUartOutputPoint() override;

    const char* getClassName() const override { return "UartOutputPoint"; }
    // PointId, Description and the range; derived devices find their
    // operands after it.
    void resolveOperands() override;
    void registerIOPoints() override;
    double calculate() override { return 0.0; }

    IOPI::IStreamReader* getReader() override { return mReader; }
    IOPI::IStreamWriter* getWriter() override { return mWriter; }
    bool setCallback(IOPI::IUartDeviceCB* callback) override;
    // The line settings are accepted and ignored.
    bool setProperties(const IOPI::SUartSettings&) override { return true; }
    // Empties both streams.
    bool disable() override { return resetBuffers(); }

    void attachReader(CStreamReader* reader);
    void attachWriter(CStreamWriter* writer);
    bool resetBuffers();
    IOPI::IUartDeviceCB* getCallback() const { return mCallback.load(); }

protected:
    // The device reads its byte operand with these: true unless 0.
    static bool isSet(CExpression* operand);
    static std::uint8_t byteOf(double value);

private:
    CStreamReader* mReader = nullptr;
    CStreamWriter* mWriter = nullptr;
    std::atomic<IOPI::IUartDeviceCB*> mCallback { nullptr };
};

// An emulated serial device: its own reader and writer. Every write of the
// control software is one whole command.
class CUartDevicePoint : public CUartOutputPoint::CStreamWriter,
                         public CUartOutputPoint::CStreamReader,
                         public CUartOutputPoint {
public:
    static constexpr std::uint8_t kAck = 0x06;
    static constexpr std::uint8_t kNak = 0x15;

    CUartDevicePoint();

    // Takes the command written and answers it.
    void onWritten(std::int32_t count) override;

protected:
    virtual void onCommand(const std::string& command) = 0;
    void answer(const std::string& bytes);
    void answer(std::uint8_t byte) { answer(std::string(1, static_cast<char>(byte))); }
};

} // namespace PFE
