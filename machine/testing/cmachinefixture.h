#pragma once

// For the operator-input tests: the virtual-clock framework with the
// recording trace controller, messaging switched on, one working thread
// known by a name, a fake persistence manager and a log shared by threads.

#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "oxf/TestRunner.h"
#include "persistence/testing/plaitestsupport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace MachineTest {

// What happened, in order.
class CLog {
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

// A receiver that logs a text of each message, on the thread that built it.
template <class Base, class M> class CReceiverLog : public Base {
public:
    CReceiverLog(CLog& log, std::function<std::string(const M&)> text)
        : mLog(log)
        , mText(std::move(text))
    {
    }
    void onMessage(const M& message) override { mLog.add(mText(message)); }

private:
    CLog& mLog;
    std::function<std::string(const M&)> mText;
};

class CMachineFixture : public THM::CThmTestEnvironment {
protected:
    explicit CMachineFixture(const char* threadName = "MCH")
        : mThreadName(threadName)
    {
    }

    void SetUp() override
    {
        THM::CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        mThread = std::make_unique<OMThread>(mThreadName, 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), mThreadName);
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
    }
    void TearDown() override
    {
        oxf::test::settle();
        mRunner.reset();
        mThread.reset();
        MSGI::IMsgChannel::resetMessaging();
        for (const auto& a : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << a.file << ":" << a.line;
        THM::CThmTestEnvironment::TearDown();
        mPersistence.reset();
    }

    // Runs the work on the thread and waits until everything is quiet.
    void onThread(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }
    OMThread* thread() const { return mThread.get(); }
    static void advance(unsigned ms) { oxf::test::advance(std::chrono::milliseconds(ms)); }

    // The assertions so far as "file:line", taken away.
    std::vector<std::string> takeAssertions()
    {
        oxf::test::settle();
        std::vector<std::string> out;
        for (const auto& a : mTrace->assertions)
            out.push_back(a.file + ":" + std::to_string(a.line));
        mTrace->assertions.clear();
        return out;
    }

    const char* mThreadName;
    CLog mLog;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
};

} // namespace MachineTest
