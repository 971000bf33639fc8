#pragma once

// For the tests of this folder only: the virtual-clock framework with the OS
// services, the thread manager, a data folder with file access, a running
// framework thread to do work on, and stand-ins for the serial protocol's
// ports.

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/testing/Isolation.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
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

// Runs work on the framework thread it is bound to.
class CRunner : public OMReactive {
public:
    explicit CRunner(OMThread* thread) : OMReactive(thread) {}
    void post(std::function<void()> work) { gen(new evRun(std::move(work))); }
    OMTakeResult consumeEvent(OMEvent& event) override
    {
        if (event.getId() != evRun::kId)
            return OMTakeResult::NotConsumed;
        static_cast<evRun&>(event).work();
        return OMTakeResult::Consumed;
    }

private:
    struct evRun : OMEvent {
        static constexpr OMEventId kId = 19;
        explicit evRun(std::function<void()> w) : OMEvent(kId), work(std::move(w)) {}
        std::function<void()> work;
    };
};

// A datagram reader that owns its bytes.
struct CBytesHolder {
    std::string bytes;
};
class COwnedReader : private CBytesHolder, public SERI::CBinaryBufferReader {
public:
    explicit COwnedReader(std::string data)
        : CBytesHolder{std::move(data)}
        , SERI::CBinaryBufferReader(bytes.data(), static_cast<std::int32_t>(bytes.size()))
    {
    }
};

class CFakePort;

// Collects a datagram; flush or the end sends it to the port's list.
class CFakeWriter : private CBytesHolder, public SERI::CBinaryBufferWriter {
public:
    explicit CFakeWriter(CFakePort& port) : SERI::CBinaryBufferWriter(bytes), mPort(port) {}
    ~CFakeWriter() override { flush(); }
    void flush() override;

private:
    CFakePort& mPort;
};

// A port of the serial protocol: what its user sends is kept, what the
// "PC" sends is queued and announced as the protocol's thread would.
class CFakePort : public SPDI::IProtokollPort {
public:
    CFakePort(std::uint8_t id, SPDI::IProtokollCB* callback) : mId(id), mCallback(callback) {}

    SPDI::CTypedReaderPtr getNextReceived() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mReceived.empty())
            return SPDI::CTypedReaderPtr();
        std::string bytes = std::move(mReceived.front());
        mReceived.pop_front();
        return SPDI::CTypedReaderPtr(new COwnedReader(std::move(bytes)));
    }
    SPDI::CTypedWriterPtr createWriter() override { return SPDI::CTypedWriterPtr(new CFakeWriter(*this)); }
    std::uint8_t getPortId() const override { return mId; }
    SPDI::IProtokollCB* getCallback() const override { return mCallback; }

    // The PC sends a datagram.
    void receive(const std::string& bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReceived.push_back(bytes);
        }
        if (mCallback != nullptr)
            mCallback->onReceived();
    }
    void addSent(std::string bytes)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSent.push_back(std::move(bytes));
    }
    std::vector<std::string> takeSent()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> sent = std::move(mSent);
        mSent.clear();
        return sent;
    }

private:
    std::uint8_t mId;
    SPDI::IProtokollCB* mCallback;
    std::mutex mMutex;
    std::deque<std::string> mReceived;
    std::vector<std::string> mSent;
};

inline void CFakeWriter::flush()
{
    SERI::CBinaryBufferWriter::flush();
    if (!bytes.empty())
        mPort.addSent(std::move(bytes));
    bytes.clear();
}

// The serial protocol manager: hands out fake ports and keeps them visible
// to the test (the user owns them).
class CFakeProtocol : public SPDI::ISerialProtokollMGR {
public:
    CFakeProtocol() { SPDI::ISerialProtokollMGR::setInstance(this); }
    ~CFakeProtocol() override { SPDI::ISerialProtokollMGR::clearInstance(this); }

    std::string getName() const override { return "SPD"; }
    int getDefaultPriority() const override { return 12; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr token) override { token.reset(); }
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    void closePort(SPDI::IProtokollPort&) override {}
    std::unique_ptr<SPDI::IProtokollPort> openPort(std::uint8_t portId, SPDI::IProtokollCB* callback) override
    {
        if (refused)
            return nullptr;
        auto port = std::make_unique<CFakePort>(portId, callback);
        ports[portId] = port.get();
        return port;
    }

    CFakePort& port(std::uint8_t id) { return *ports.at(id); }

    bool refused = false;
    std::map<std::uint8_t, CFakePort*> ports;
};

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
inline std::string text(const std::string& t)
{
    return u16(static_cast<std::uint16_t>(t.size())) + t;
}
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
        mRunner = std::make_unique<CRunner>(mThread.get());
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
    std::unique_ptr<CRunner> mRunner;

private:
    static std::int32_t countAbort(std::uint32_t, const char*)
    {
        sAborts.fetch_add(1);
        // Armed again for the next assertion.
        OSSI::installAbortHook(&countAbort);
        return 0;
    }
    static inline std::atomic<int> sAborts{0};
};

} // namespace TCSTest
