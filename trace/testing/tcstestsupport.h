#pragma once

// For the trace control tests: the virtual-clock framework with the OS
// services, the thread manager, a data folder with file access, a running
// framework thread to do work on, and the byte helpers of datagrams and
// records (the protocol's ports come from the messaging test support).

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/testing/cfakeprotocol.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "oxf/TestRunner.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "trace/tcs/tcstrace.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace TCSTest {

// Little-endian building blocks of datagrams and records.
inline std::string u32(std::uint32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}
inline std::string u16(std::uint16_t v)
{
    std::string s(2, '\0');
    std::memcpy(s.data(), &v, 2);
    return s;
}
inline std::string text(const std::string& t) { return u16(static_cast<std::uint16_t>(t.size())) + t; }
inline std::uint32_t readU32(const std::string& s, std::size_t at = 0)
{
    std::uint32_t v = 0;
    if (s.size() >= at + 4)
        std::memcpy(&v, s.data() + at, 4);
    return v;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The common ground: OS services, thread manager, a data folder with file
// access and the framework thread "TCS" with a runner on it. Counts the
// abort-hook runs, so that a test sees any assertion.
class CTcsTest : public oxf::test::Fixture {
protected:
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
        sAborts.store(0);
        OSSI::installAbortHook(&countAbort);
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
        THM::CThreadMGR::createInstance();
        mFiles = std::make_unique<FSAWin32::CFileAccessFactory>(mData.path());
        FSAI::IAbstractFactory::registerInstance(mFiles.get());
        mThread = std::make_unique<OMThread>("TCS", 0, OXF::defaultStackSize, 200, true);
        mThread->start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "TCS");
        mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
    }

    void TearDown() override
    {
        oxf::test::settle();
        mRunner.reset();
        mThread.reset();
        FSAI::IAbstractFactory::unregisterInstance(mFiles.get());
        mFiles.reset();
        MSGI::IMsgChannel::resetMessaging();
        THM::CThreadMGR::destroyInstance();
        TCSI::resetAllTraceLevels();
        OSSI::installAbortHook(nullptr);
        oxf::test::Fixture::TearDown();
    }

    // Runs the work on "TCS" and waits until everything is quiet.
    void onThread(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }

    std::uint32_t tcsThreadId() const { return mThread->getOsThreadId(); }
    int aborts() const { return sAborts.load(); }
    std::filesystem::path dataFile(const char* name) const { return mData / name; }

    platform::testing::TempDataFolder mData;
    std::unique_ptr<FSAWin32::CFileAccessFactory> mFiles;
    std::unique_ptr<OMThread> mThread;
    std::unique_ptr<oxf::test::Runner> mRunner;

private:
    static std::int32_t countAbort(std::uint32_t, const char*)
    {
        sAborts.fetch_add(1);
        // Armed again for the next assertion.
        OSSI::installAbortHook(&countAbort);
        return 0;
    }
    static inline std::atomic<int> sAborts { 0 };
};

} // namespace TCSTest
