#pragma once

// A UART device for the foot's tests: every write is one request, answered
// from the test's script (the answers queued for that request, or a
// default); a read completes only once all its bytes have arrived. Resets
// and restarts are counted; a reset drops what was buffered.

#include "io/iopi/iuartdevice.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ASL::test {

class CFakeFoot : public IOPI::IUartDevice, public IOPI::IStreamReader, public IOPI::IStreamWriter {
public:
    bool disable() override
    {
        std::lock_guard lock(mMutex);
        ++resets;
        mBuffer.clear();
        mTarget = nullptr;
        return true;
    }
    bool enable() override
    {
        std::lock_guard lock(mMutex);
        ++restarts;
        return true;
    }
    bool startup() override
    {
        std::lock_guard lock(mMutex);
        ++startups;
        return true;
    }
    std::int32_t getRangeMax() override { return 0; }
    std::int32_t getRangeMin() override { return 0; }
    IOPI::IStreamReader* getReader() override { return this; }
    IOPI::IStreamWriter* getWriter() override { return this; }
    bool setCallback(IOPI::IUartDeviceCB* cb) override
    {
        callback = cb;
        return true;
    }
    bool setProperties(const IOPI::SUartSettings& s) override
    {
        std::lock_guard lock(mMutex);
        mSettings.push_back(s);
        return true;
    }
    IOPI::SUartSettings lastSettings()
    {
        std::lock_guard lock(mMutex);
        return mSettings.empty() ? IOPI::SUartSettings {} : mSettings.back();
    }
    std::int32_t getPosition() override { return 0; }
    bool open() override
    {
        ++opens;
        return true;
    }

    std::int32_t read(std::uint8_t* buffer, std::int32_t length) override
    {
        {
            std::lock_guard lock(mMutex);
            mTarget = buffer;
            mWanted = static_cast<std::size_t>(length);
        }
        deliver();
        return -1;
    }

    std::int32_t write(const std::uint8_t* data, std::int32_t length) override
    {
        const std::string request(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
        {
            std::lock_guard lock(mMutex);
            requests.push_back(request);
            if (connected) {
                auto queued = mAnswers.find(request);
                if (queued != mAnswers.end() && !queued->second.empty()) {
                    mBuffer += queued->second.front();
                    queued->second.pop_front();
                } else if (auto standing = mDefaults.find(request); standing != mDefaults.end()) {
                    mBuffer += standing->second;
                }
            }
        }
        if (IOPI::IUartDeviceCB* cb = callback.load(); cb != nullptr && reportsSent)
            cb->onDataSent();
        return length;
    }

    // The next answer to this request (in order), before the standing one.
    void answerOnce(const std::string& request, const std::string& answer)
    {
        std::lock_guard lock(mMutex);
        mAnswers[request].push_back(answer);
    }
    // The answer to every request of this kind once the queued are used.
    void answerAlways(const std::string& request, const std::string& answer)
    {
        std::lock_guard lock(mMutex);
        mDefaults[request] = answer;
    }
    // Bytes that arrive without a request.
    void arrive(const std::string& bytes)
    {
        {
            std::lock_guard lock(mMutex);
            mBuffer += bytes;
        }
        deliver();
    }
    // A foot in its application that answers every query of the start.
    void answerAsApplication(const std::string& resolution = std::string("\x3f\x66\x66\x66", 4))
    {
        answerAlways("J", "a");
        answerAlways("E", "E0033");
        answerAlways("B", "B0027");
        answerAlways("H", "H0030");
        answerAlways("K", "K" + resolution);
        answerAlways("Y", "Y" + resolution);
        answerAlways("N", "N0716000042");
        answerAlways("C", "C06333355");
        answerAlways("D", "D06122006");
    }
    std::vector<std::string> takeRequests()
    {
        std::lock_guard lock(mMutex);
        auto out = std::move(requests);
        requests.clear();
        return out;
    }

    std::atomic<IOPI::IUartDeviceCB*> callback { nullptr };
    std::vector<std::string> requests;
    std::atomic<bool> connected { true };
    // Off: a write never completes by itself.
    std::atomic<bool> reportsSent { true };
    std::atomic<int> resets { 0 };
    std::atomic<int> restarts { 0 };
    std::atomic<int> startups { 0 };
    std::atomic<int> opens { 0 };

private:
    void deliver()
    {
        bool complete = false;
        {
            std::lock_guard lock(mMutex);
            if (mTarget != nullptr && mBuffer.size() >= mWanted) {
                for (std::size_t i = 0; i < mWanted; ++i)
                    mTarget[i] = static_cast<std::uint8_t>(mBuffer[i]);
                mBuffer.erase(0, mWanted);
                mTarget = nullptr;
                complete = true;
            }
        }
        if (IOPI::IUartDeviceCB* cb = callback.load(); complete && cb != nullptr)
            cb->onDataReceived();
    }

    std::mutex mMutex;
    std::vector<IOPI::SUartSettings> mSettings;
    std::map<std::string, std::deque<std::string>> mAnswers;
    std::map<std::string, std::string> mDefaults;
    std::string mBuffer;
    std::uint8_t* mTarget = nullptr;
    std::size_t mWanted = 0;
};

} // namespace ASL::test
