#pragma once

// For the axes tests: receivers that log a text of each message.

#include "messaging/msgi/ctypedmessage.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace AXES::test {

// Texts in order; shared by the threads of a test.
class CTextLog {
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

// Logs a text of each message: on the thread that built it, or at once on
// the sender's thread (direct).
template <class M, class Log = CTextLog> class CLoggedReceiver : public MSGI::CTypedMsgReceiver<M> {
public:
    CLoggedReceiver(Log& log, std::string (*text)(const M&), bool direct = false)
        : mLog(log)
        , mText(text)
    {
        this->setDirectCall(direct);
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    Log& mLog;
    std::string (*mText)(const M&);
};

} // namespace AXES::test
