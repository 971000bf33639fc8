/*
 * Runs the check command through real scripts, and tests the trace texts and the creation of the
 * test messages by name. The fixture sends responses from the peer thread and runs the scripts on
 * the worker thread, while a CRun collects the outcome as text. The last response is kept by the
 * message class and not by the fixture, so it is reset before and after a test; otherwise one test
 * would start from the value another left behind.
 */
#include "links/srci/ccmdsrcchecktestresponse.h"

#include "links/srci/cmsgsrcproductionteststatus.h"
#include "links/srci/cmsgsrctestcommand.h"
#include "links/srci/srciregistration.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Appends the outcome to a string: empty means the script has not ended, and a second notification
// would show up as a doubled word.
class CRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    void onCmdExecuterFailed() override { result += "failed"; }
    void onCmdExecuterSuccessful() override { result += "successful"; }
    std::string result;
    // Created in check() and ended through terminateScript() in TearDown; the fixture does not
    // delete it.
    CMDI::CCmdExecuter* executer = nullptr;
};

class SrciTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        CMDI::registerCommands();
        SRCI::registerCommands();
        SRCI::registerMessages();
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        // Made on the peer thread, the same thread respond() later sends from.
        runOn(peer, [this] { sender = std::make_unique<SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender>(); });
    }
    void TearDown() override
    {
        // Scripts may still be waiting here, for example after a failed expectation. They are
        // terminated and settled before the CRun objects go, because the executers hold those
        // objects as their callbacks.
        for (auto& run : runs)
            if (run->executer != nullptr)
                run->executer->terminateScript();
        oxf::test::settle();
        runs.clear();
        sender.reset();
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        WorkerFixture::TearDown();
    }

    // Wraps the command in a composite of size 1, so the script's outcome is that of the command
    // itself.
    CRun& check(std::int32_t timeoutMs, std::int32_t response)
    {
        const std::string text = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                                 "<Element TYPE=\"CCmdSRCCheckTestResponse\"><TimeoutMs>"
            + std::to_string(timeoutMs) + "</TimeoutMs><Response>" + std::to_string(response)
            + "</Response></Element></Commands></CCmdComposite></OBJECT>";
        // Held by pointer, so the returned reference and the callback address given to the
        // executer stay valid when the vector grows.
        runs.push_back(std::make_unique<CRun>());
        CRun& run = *runs.back();
        runOn(worker, [&] {
            run.executer = new CMDI::CCmdExecuter(worker.thread.get());
            EXPECT_TRUE(run.executer->loadScriptString(text));
            run.executer->executeScript(&run, false);
        });
        return run;
    }
    void respond(std::int32_t response)
    {
        runOn(peer, [&] { sender->send(response); });
    }

    std::unique_ptr<SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender> sender;
    std::vector<std::unique_ptr<CRun>> runs;
};

TEST_F(SrciTest, LastResponseDecidesAtOnce)
{
    EXPECT_EQ(SRCI::CMsgSRCTestResponse::getLastResponse(), 0);
    EXPECT_EQ(check(0, 0).result, "successful") << "not yet started right after start-up";
    EXPECT_EQ(check(0, 3).result, "failed") << "no wait with TimeoutMs 0";
    respond(3);
    EXPECT_EQ(SRCI::CMsgSRCTestResponse::getLastResponse(), 3);
    // The stored 3 matches before the timeout is looked at, so the clock need not be advanced.
    EXPECT_EQ(check(1, 3).result, "successful");
}

TEST_F(SrciTest, WaitsForTheResponseOrTheTimeout)
{
    CRun& waiting = check(100, 3);
    CRun& timing = check(50, 4);
    CRun& endless = check(-1, 2);
    EXPECT_EQ(waiting.result, "");
    respond(1);
    // At 40 ms both timed runs are still within their limits of 100 and 50 ms. The 20 ms step
    // further down makes 60 ms, which is past the limit of the second run.
    oxf::test::advance(40ms);
    EXPECT_EQ(waiting.result, "") << "another response is ignored";
    respond(3);
    EXPECT_EQ(waiting.result, "successful");
    oxf::test::advance(20ms);
    EXPECT_EQ(timing.result, "failed");
    oxf::test::advance(5000ms);
    EXPECT_EQ(endless.result, "") << "a negative timeout waits on";
    respond(2);
    EXPECT_EQ(endless.result, "successful");
}

TEST_F(SrciTest, TraceTexts)
{
    SRCI::CMsgSRCProductionTestStatus status;
    status.mTest = 4;
    status.mIsEnabled = true;
    status.mStatus = 1;
    EXPECT_EQ(status.describeStatus(), "Test: IdleProduction  Enabled: True  Status: eStatusPassed");
    status.mIsEnabled = false;
    // 9 lies outside the status table, so the text ends right after the label.
    status.mStatus = 9;
    EXPECT_EQ(status.describeStatus(), "Test: IdleProduction  Enabled: False  Status: ");

    // The send line is written only when info level is enabled, so the level is raised here and
    // reset after the capture.
    SRCI::CMsgSRCTestCommand::channel().getTraceArea().setLevel(TCSI::eTraceInfo);
    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender* commands = nullptr;
    runOn(peer, [&] { commands = new SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender(); });
    testing::internal::CaptureStdout();
    runOn(peer, [&] {
        commands->send(1);
        commands->send(7);
    });
    const std::string out = testing::internal::GetCapturedStdout();
    SRCI::CMsgSRCTestCommand::channel().getTraceArea().resetLevel();
    delete commands;
    EXPECT_NE(out.find(" >>> CMsgSRCTestCommand: Step\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" >>> CMsgSRCTestCommand: \n"), std::string::npos) << "an outside value shows nothing";
}

TEST_F(SrciTest, MessagesAreMadeByName)
{
    for (const char* name :
        { "CMsgSRCTestCommand", "CMsgSRCTestResponse", "CMsgSRCTestUserConfirmed", "CMsgSRCProductionTestStatus" }) {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getClassName(), name);
        // The test disposes of the created message through destroy(), not with delete.
        message->destroy();
    }
}

} // namespace
