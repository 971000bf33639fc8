/*
 * Builds and dismantles the environment of the command tests, and replaces command or message
 * creators for the length of a scope. SetUp resets messaging, starts the "CSI" thread with its
 * runner and then registers the commands and messages. TearDown first checks for leftover
 * assertions and then takes things down, the runner ahead of its thread.
 */
#include "messaging/testing/cmditestsupport.h"

#include "frame/ossi/iosservicemgr.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"

namespace CMDITest {

CScopedCommand::CScopedCommand(const char* name, CMDI::TCmdCreator creator)
    : mName(name)
    , mPrevious(CMDI::ICmdFactory::getInstance().findCreator(name))
{
    // The initialiser list has already saved the earlier creator. Scopes on the same name must end
    // in reverse order: if A is replaced by B and then C, ending the B scope first brings A back,
    // and ending the C scope then leaves B registered.
    CMDI::ICmdFactory::getInstance().registerCreator(mName, creator);
}

CScopedCommand::~CScopedCommand() { CMDI::ICmdFactory::getInstance().registerCreator(mName, mPrevious); }

CScopedMessage::CScopedMessage(const char* name, MSGI::TMsgCreator creator)
    : mName(name)
    , mPrevious(MSGI::IMsgFactory::getInstance().findCreator(name))
{
    MSGI::IMsgFactory::getInstance().registerCreator(mName.c_str(), creator);
}

CScopedMessage::~CScopedMessage() { MSGI::IMsgFactory::getInstance().registerCreator(mName.c_str(), mPrevious); }

void CmdiTest::SetUp()
{
    // Tests of other folders may leave the OS services installed; each test
    // here starts from nothing.
    if (OSSI::hasInstance())
        OSSI::deleteInstance();
    THM::CThmTestEnvironment::SetUp();
    MSGI::IMsgChannel::resetMessaging();
    MSGI::startMessaging();
    mFiles = std::make_unique<SERI::CTestFileAccess>();
    mThread = std::make_unique<OMThread>("CSI", 0, OXF::defaultStackSize, 100, true);
    mThread->start();
    oxf::test::settle();
    THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "CSI");
    mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
    CMDI::registerCommands();
    CMDI::registerMessages();
    // Keeps session ids independent of the tests that ran before.
    CMDI::CCmdSession::resetIdCounter();
}

void CmdiTest::TearDown()
{
    oxf::test::settle();
    // A test that provokes assertions must collect them with takeAssertions() itself, which also
    // clears them; whatever is left fails here.
    EXPECT_EQ(takeAssertions(), (std::vector<std::pair<std::string, int>> {})) << "assertions the test did not expect";
    mRunner.reset();
    mThread.reset();
    mFiles.reset();
    MSGI::IMsgChannel::resetMessaging();
    THM::CThmTestEnvironment::TearDown();
}

void CmdiTest::onThread(std::function<void()> work)
{
    mRunner->post(std::move(work));
    oxf::test::settle();
}

void CmdiTest::setCmdiLevel(std::int32_t level) { CMDI::getTraceArea().setLevel(level); }

std::vector<std::pair<std::string, int>> CmdiTest::takeAssertions()
{
    // Lets pending work finish first, so that its assertions are included.
    oxf::test::settle();
    std::vector<std::pair<std::string, int>> result;
    for (const auto& assertion : mTrace->assertions)
        result.emplace_back(assertion.file, assertion.line);
    mTrace->assertions.clear();
    return result;
}

} // namespace CMDITest
