#pragma once

// For tests only: a direct receiver of one message class that keeps a text
// of each message it gets, safe to read from the test's thread.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace EmbroideryTest {

template <class M> class CMessageLog : public M::Receiver {
public:
    explicit CMessageLog(std::function<std::string(const M&)> text)
        : mText(std::move(text))
    {
        this->setDirectCall(true);
    }
    void onMessage(const M& message) override
    {
        std::string line = mText(message);
        std::lock_guard<std::mutex> lock(mMutex);
        mLog.push_back(std::move(line));
    }
    // The texts so far, taken away.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mLog, {});
    }

private:
    std::function<std::string(const M&)> mText;
    std::mutex mMutex;
    std::vector<std::string> mLog;
};

} // namespace EmbroideryTest
