#pragma once

// For the main-shaft tests: the virtual-clock framework with the OS
// services and the thread manager, messaging switched on, the thread "UMS"
// with a runner, the trace lines and assertions kept, a log of what the
// receivers get, and objects to and from XML.

#include "frame/testing/cthmtestenvironment.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "platform/os/Clock.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UMS::test {

// What happened, in order; shared by the threads of a test. (The IO tests
// keep one of their own: their support sits above this package.)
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

// An object as XML, and an object read from XML (the streamer's state).
inline std::string toXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    streamer.streamObject(object);
    return text;
}

inline int fromXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.c_str(), static_cast<std::int32_t>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader);
    streamer.streamObject(object);
    return streamer.getState();
}

// A receiver of one message class that logs a text of each message.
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

class CUmsTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        mThread = std::make_unique<OMThread>("UMS", 0, OXF::defaultStackSize, 100, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "UMS");
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
    }
    void TearDown() override
    {
        oxf::test::settle();
        for (const auto& assertion : mTrace->assertions)
            ADD_FAILURE() << "assertion at " << assertion.file << ":" << assertion.line;
        mRunner.reset();
        mThread.reset();
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }

    // Runs the work on the thread and waits until everything is quiet.
    void onThread(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }
    OMThread* thread() const { return mThread.get(); }

    // Moves the virtual clock on from inside a step.
    static void passUs(std::int64_t us) { platform::os::Clock::advance(us); }

    // The assertions so far, as "file:line", taken away.
    std::vector<std::string> takeAssertions()
    {
        oxf::test::settle();
        std::vector<std::string> out;
        for (const auto& a : mTrace->assertions)
            out.push_back(a.file);
        mTrace->assertions.clear();
        return out;
    }
    // The lines of an area so far, as "<level> <text>", taken away.
    std::vector<std::string> takeLines(const char* area)
    {
        std::vector<std::string> out;
        for (const CLine& line : lines(area))
            out.push_back(std::to_string(line.type) + " " + line.text);
        clearLines();
        return out;
    }

    CLog mLog;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;
};

} // namespace UMS::test
