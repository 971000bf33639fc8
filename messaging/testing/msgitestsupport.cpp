#include "messaging/testing/msgitestsupport.h"

#include "messaging/msgi/imsgchannel.h"

namespace MSGITest {

namespace {

    bool readTestConfiguration(THM::CConfigurationMap& configurations)
    {
        auto add = [&](const char* name, std::uint32_t priority) {
            configurations[name] = std::make_unique<THM::CConfigurationItem>(priority, false, true, 0, 100);
        };
        add("Lo", 26);
        add("Hi", 10);
        add("Peer", 26);
        add("Small", 26);
        return true;
    }

    void ensureOsServices()
    {
        if (!OSSI::hasInstance())
            OSSI::setInstance(new OSSWin32::COSServiceMGR());
    }

} // namespace

void MsgiTest::SetUp()
{
    oxf::test::Fixture::SetUp();
    ensureOsServices();
    mAssertions = std::make_unique<TCSI::CTestTraceController>();
    MSGI::IMsgChannel::resetMessaging();
    THM::CThreadMGR::setConfigurationReader(&readTestConfiguration);
    THM::CThreadMGR::createInstance();
    makeThread(mLo, "Lo", 100, true);
    makeThread(mHi, "Hi", 100, true);
    makeThread(mPeer, "Peer", 100, true);
    makeThread(mSmall, "Small", 2, false);
    THM::CThreadMGR::getInstance()->registerNamedThread(OMThread::defaultThread(), "SYM");
    mMainRunner = std::make_unique<oxf::test::Runner>(nullptr);
}

void MsgiTest::makeThread(CTestThread& thread, const char* name, std::size_t queueSize, bool grow)
{
    thread.thread = std::make_unique<OMThread>(name, 0, OXF::defaultStackSize, queueSize, grow);
    thread.thread->start();
    oxf::test::settle();
    THM::CThreadMGR::getInstance()->registerNamedThread(thread.thread.get(), name);
    thread.runner = std::make_unique<oxf::test::Runner>(thread.thread.get());
}

void MsgiTest::TearDown()
{
    oxf::test::settle();
    MSGI::IMsgChannel::resetMessaging();
    mMainRunner.reset();
    for (CTestThread* thread : { &mLo, &mHi, &mPeer, &mSmall }) {
        thread->runner.reset();
        thread->thread.reset();
    }
    THM::CThreadMGR::destroyInstance();
    THM::CThreadMGR::setConfigurationReader(nullptr);
    mAssertions.reset();
    oxf::test::Fixture::TearDown();
}

void MsgiTest::runOn(CTestThread& thread, std::function<void()> work)
{
    thread.runner->post(std::move(work));
    oxf::test::settle();
}

void MsgiTest::runOnMain(std::function<void()> work)
{
    mMainRunner->post(std::move(work));
    oxf::test::settle();
}

} // namespace MSGITest
