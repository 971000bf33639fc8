#include "machine/testing/mactestsupport.h"

#include "machine/mac/cmodecontroller.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "trace/tcsi/ctracearea.h"

namespace MAC::test {

void CMacFixture::SetUp()
{
    THM::CThmTestEnvironment::SetUp();
    MSGI::IMsgChannel::resetMessaging();
    MSGI::IMsgChannel::startMessaging();
    PARI::resetLatestValues();
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    CModeController::resetStitchRegulatorSubMode();
    if (TCSI::CTraceArea* area = TCSI::findTraceArea("MAC"))
        area->setLevel(TCSI::eTraceInfo);
    THM::CThreadMGR::getInstance()->registerNamedThread(OMThread::defaultThread(), "SYM");
    mThread = std::make_unique<OMThread>("MAC", 0, OXF::defaultStackSize, 100, true);
    mThread->start();
    oxf::test::settle();
    THM::CThreadMGR::getInstance()->registerNamedThread(mThread.get(), "MAC");
    mRunner = std::make_unique<oxf::test::Runner>(mThread.get());
    mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
}

void CMacFixture::TearDown()
{
    oxf::test::settle();
    mRunner.reset();
    mThread.reset();
    MSGI::IMsgChannel::resetMessaging();
    PARI::resetLatestValues();
    MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    for (const auto& a : mTrace->assertions)
        ADD_FAILURE() << "assertion at " << a.file << ":" << a.line;
    THM::CThmTestEnvironment::TearDown();
    // Without the thread manager, which it would ask for its thread.
    mPersistence.reset();
}

void CMacFixture::runOnMac(std::function<void()> work)
{
    mRunner->post(std::move(work));
    oxf::test::settle();
}

void CMacFixture::advance(unsigned ms) { oxf::test::advance(std::chrono::milliseconds(ms)); }

std::vector<std::string> CMacFixture::takeAssertions()
{
    oxf::test::settle();
    std::vector<std::string> out;
    for (const auto& a : mTrace->assertions)
        out.push_back(a.file + ":" + std::to_string(a.line));
    mTrace->assertions.clear();
    return out;
}

} // namespace MAC::test
