#pragma once

// For the message layer tests: a framework with three registered
// working threads, the recording trace controller, and small message classes.

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/ctypedmessage.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "oxf/TestRunner.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/testing/ctesttracecontroller.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace MSGITest {

// A framework thread registered with the thread manager under a name whose
// configuration gives it its OS priority.
struct CTestThread {
    std::unique_ptr<OMThread> thread;
    std::unique_ptr<oxf::test::Runner> runner;
};

// Configured priorities: "Lo" 26 (OS 0), "Hi" 10 (OS 2), "Peer" 26 (OS 0),
// "Small" 26 with a fixed queue of 2 events.
class MsgiTest : public oxf::test::Fixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the work on the thread and waits until everything is quiet.
    void runOn(CTestThread& thread, std::function<void()> work);
    // Same on the framework's main thread.
    void runOnMain(std::function<void()> work);

    CTestThread mLo;
    CTestThread mHi;
    CTestThread mPeer;
    CTestThread mSmall;
    std::unique_ptr<oxf::test::Runner> mMainRunner;
    std::unique_ptr<TCSI::CTestTraceController> mAssertions;

private:
    void makeThread(CTestThread& thread, const char* name, std::size_t queueSize, bool grow);
};

// Like the LED message of the key panel: a long and a bool.
class CMsgKICActivateLED : public MSGI::CTypedMessage<CMsgKICActivateLED> {
public:
    ZEL_MESSAGE(CMsgKICActivateLED)
    static constexpr std::uint16_t kPoolSize = 0;
    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("LEDID", &CMsgKICActivateLED::mLEDID),
            MSGI::attribute("Activate", &CMsgKICActivateLED::mActivate));
    }
    std::int32_t mLEDID = 0;
    bool mActivate = false;
};

// An ordinary message with a number, built by a constructor of its own.
class CMsgTestNumber : public MSGI::CTypedMessage<CMsgTestNumber> {
public:
    ZEL_MESSAGE(CMsgTestNumber)
    CMsgTestNumber() = default;
    explicit CMsgTestNumber(std::int32_t n)
        : mNumber(n)
    {
    }
    void describe(SERI::ISerContext& sink) override
    {
        SERI::CSimpleAttribute<std::int32_t> n("Number", &mNumber);
        sink.addSimpleAttribute(n);
    }
    std::int32_t mNumber = 0;
};

// A second class, for objects that receive two.
class CMsgTestOther : public MSGI::CTypedMessage<CMsgTestOther> {
public:
    ZEL_MESSAGE(CMsgTestOther)
    CMsgTestOther() = default;
    explicit CMsgTestOther(std::int32_t n)
        : mNumber(n)
    {
    }
    std::int32_t mNumber = 0;
};

// Dropped while its pool of 8 has no free block.
class CMsgTestDroppable : public MSGI::CTypedMessage<CMsgTestDroppable> {
public:
    ZEL_MESSAGE(CMsgTestDroppable)
    static constexpr bool kMayDrop = true;
};

// Its channel keeps the latest instance.
class CMsgTestKept : public MSGI::CTypedMessage<CMsgTestKept> {
public:
    ZEL_MESSAGE(CMsgTestKept)
    static constexpr bool kKeptByChannel = true;
};

// Records what it got, on which thread.
template <class M> class CRecordingReceiver : public M::Receiver {
public:
    void onMessage(const M& message) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mNumbers.push_back(numberOf(message));
        mThreads.push_back(OMThread::current());
        if (mOnMessage)
            mOnMessage(message);
    }
    std::vector<std::int32_t> numbers()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mNumbers;
    }
    std::vector<OMThread*> threads()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThreads;
    }
    std::function<void(const M&)> mOnMessage;

private:
    static std::int32_t numberOf(const M& message)
    {
        if constexpr (requires { message.mNumber; })
            return message.mNumber;
        else
            return static_cast<std::int32_t>(message.getSequenceNumber());
    }
    std::mutex mMutex;
    std::vector<std::int32_t> mNumbers;
    std::vector<OMThread*> mThreads;
};

} // namespace MSGITest
