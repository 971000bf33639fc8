#pragma once

// For tests only: what the devices got from the logical axes, in order, as
// texts their receivers make (any thread).

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SWC::test {

class CDeviceLog {
public:
    void add(std::string entry)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEntries.push_back(std::move(entry));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mEntries, {});
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mEntries;
};

// mm with two decimals.
inline std::string mm(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

// A receiver of M that logs each message as its text.
template <class M> class CLogged : public M::Receiver {
public:
    CLogged(CDeviceLog& log, std::string (*text)(const M&))
        : mLog(log)
        , mText(text)
    {
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    CDeviceLog& mLog;
    std::string (*mText)(const M&);
};

} // namespace SWC::test
