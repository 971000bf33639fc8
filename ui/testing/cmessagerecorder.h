#pragma once

// For tests only: a receiver that keeps a text of each message of one class
// that reaches it. Build it on the thread that is to run its handler.

#include "messaging/msgi/ctypedmessage.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UICI::test {

template <class M> class CMessageRecorder : public MSGI::CTypedMsgReceiver<M> {
public:
    explicit CMessageRecorder(std::function<std::string(const M&)> describe)
        : mDescribe(std::move(describe))
    {
    }

    void onMessage(const M& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSeen.push_back(mDescribe(message));
    }

    // What came since the last take, in order.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mSeen, {});
    }

private:
    std::function<std::string(const M&)> mDescribe;
    std::mutex mMutex;
    std::vector<std::string> mSeen;
};

} // namespace UICI::test
