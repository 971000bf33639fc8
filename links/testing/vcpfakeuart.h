#pragma once

// For the accessory-link tests and the fuzz target: a UART point whose far
// side the caller feeds and drains (reads complete from whatever thread
// feeds them, in any split), and the byte helpers.

#include "io/iopi/iuartdevice.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace VCP::test {

inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

inline std::string hex(const std::string& data)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char c : data) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class CFakeUart : public IOPI::IUartDevice {
public:
    class CReader : public IOPI::IStreamReader {
    public:
        explicit CReader(CFakeUart& owner)
            : mOwner(owner)
        {
        }
        std::int32_t getPosition() override { return 0; }
        bool open() override { return true; }
        std::int32_t read(std::uint8_t* buffer, std::int32_t length) override { return mOwner.read(buffer, length); }
        std::int32_t write(const std::uint8_t*, std::int32_t) override { return 0; }

    private:
        CFakeUart& mOwner;
    };
    class CWriter : public IOPI::IStreamWriter {
    public:
        explicit CWriter(CFakeUart& owner)
            : mOwner(owner)
        {
        }
        std::int32_t getPosition() override { return 0; }
        bool open() override { return true; }
        std::int32_t read(std::uint8_t*, std::int32_t) override { return 0; }
        std::int32_t write(const std::uint8_t* data, std::int32_t length) override
        {
            return mOwner.write(data, length);
        }

    private:
        CFakeUart& mOwner;
    };

    // Drops the bytes not read yet and the pending read, as a restart does.
    bool disable() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++disables;
        mInput.clear();
        mPendingBuffer = nullptr;
        return true;
    }
    bool enable() override
    {
        ++enables;
        return true;
    }
    bool startup() override
    {
        ++startups;
        return true;
    }
    std::int32_t getRangeMax() override { return 0; }
    std::int32_t getRangeMin() override { return 0; }
    IOPI::IStreamReader* getReader() override { return &mReader; }
    IOPI::IStreamWriter* getWriter() override { return &mWriter; }
    bool lock() override
    {
        ++locks;
        return lockFree.load();
    }
    bool unlock() override
    {
        ++unlocks;
        return true;
    }
    bool setCallback(IOPI::IUartDeviceCB* callback) override
    {
        mCallback.store(callback);
        return true;
    }
    bool setProperties(const IOPI::SUartSettings& settings) override
    {
        baudRate = settings.baudRate;
        return true;
    }

    // The peer sends.
    void feed(const std::string& data)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mInput.insert(mInput.end(), data.begin(), data.end());
        }
        complete();
    }
    // What the link wrote, taken away.
    std::string takeWritten()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mWritten, {});
    }
    // The writes one by one, taken away.
    std::vector<std::string> takeWrites()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWritten.clear();
        return std::exchange(mWrites, {});
    }
    void error(std::int32_t code)
    {
        if (IOPI::IUartDeviceCB* callback = mCallback.load())
            callback->onError(code);
    }
    IOPI::IUartDeviceCB* getCallback() const { return mCallback.load(); }

    std::atomic<bool> lockFree { true };
    std::atomic<int> disables { 0 };
    std::atomic<int> enables { 0 };
    std::atomic<int> startups { 0 };
    std::atomic<int> locks { 0 };
    std::atomic<int> unlocks { 0 };
    std::atomic<std::int32_t> baudRate { 0 };

private:
    std::int32_t read(std::uint8_t* buffer, std::int32_t length)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mPendingBuffer = buffer;
            mPendingLength = static_cast<std::size_t>(std::max(length, 0));
        }
        return complete() ? length : -1;
    }
    std::int32_t write(const std::uint8_t* data, std::int32_t length)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const std::string chunk(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
            mWritten += chunk;
            mWrites.push_back(chunk);
        }
        if (IOPI::IUartDeviceCB* callback = mCallback.load())
            callback->onDataSent();
        return length;
    }
    // Completes the pending read when its bytes are there.
    bool complete()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mPendingBuffer == nullptr || mInput.size() < mPendingLength)
                return false;
            std::copy_n(mInput.begin(), mPendingLength, mPendingBuffer);
            mInput.erase(mInput.begin(), mInput.begin() + static_cast<std::ptrdiff_t>(mPendingLength));
            mPendingBuffer = nullptr;
        }
        if (IOPI::IUartDeviceCB* callback = mCallback.load())
            callback->onDataReceived();
        return true;
    }

    std::mutex mMutex;
    std::deque<std::uint8_t> mInput;
    std::uint8_t* mPendingBuffer = nullptr;
    std::size_t mPendingLength = 0;
    std::string mWritten;
    std::vector<std::string> mWrites;
    std::atomic<IOPI::IUartDeviceCB*> mCallback { nullptr };
    CReader mReader { *this };
    CWriter mWriter { *this };
};

} // namespace VCP::test
