/*
 * Tests the message-box and input script commands from script text to outcome. A CCmdExecuter
 * loads and runs each script on the worker thread, while the peer thread plays the other side:
 * CBoxes records the boxes asked for, and answer and type send results and inputs back. The
 * executer reports to the CRun of its script, whose text the tests compare. Commands and messages
 * are made by name, so SetUp registers them before any script is loaded.
 */
#include "ui/uici/ccmduicinput.h"
#include "ui/uici/ccmduicmessagebox.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uici/cmsguicmessageboxclose.h"
#include "ui/uici/cmsguicmessageboxresult.h"
#include "ui/uici/cmsguicmessageboxshow.h"
#include "ui/uici/uiciregistration.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/testing/msbitestsupport.h"
#include "messaging/msgi/imsgfactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    // Outcomes are appended, not assigned, so a command that reported twice would leave
    // "successfulsuccessful" and fail the comparison.
    void onCmdExecuterFailed() override { result += "failed"; }
    void onCmdExecuterSuccessful() override { result += "successful"; }
    std::string result;
    CMDI::CCmdExecuter* executer = nullptr;
};

// Stands for the message-box window: records the boxes asked for.
class CBoxes : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver {
public:
    void onMessage(const UICI::CMsgUICMessageBoxShow& message) override
    {
        // Copies the fields out, so the record does not depend on the message after this call.
        shown.push_back({ message.getSequenceNumber(), message.mBoxType, message.mText });
    }
    struct CShown {
        std::uint32_t id;
        std::int32_t type;
        std::string text;
    };
    std::vector<CShown> shown;
};

class UiciMessagesTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        CMDI::registerCommands();
        UICI::registerCommands();
        UICI::registerMessages();
        // The receiver and the senders are made on the peer thread, and TearDown destroys them
        // there too.
        runOn(peer, [this] {
            boxes = std::make_unique<CBoxes>();
            results = std::make_unique<UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender>();
            inputs = std::make_unique<MSGI::IMsgSender>(&UICI::CMsgUICInput::channel());
        });
    }
    void TearDown() override
    {
        // The executers hold their CRun as callback. They are ended and the queues settled while
        // the runs still exist, so that a late report does not reach a destroyed object.
        for (auto& run : runs)
            if (run->executer != nullptr)
                run->executer->terminateScript();
        oxf::test::settle();
        runs.clear();
        runOn(peer, [this] {
            boxes.reset();
            results.reset();
            inputs.reset();
        });
        WorkerFixture::TearDown();
    }

    // Reads the script (which makes its command) and, when asked, runs it.
    CRun& runScript(const std::string& element, bool execute = true)
    {
        // The composite holds exactly one command, so the outcome of the script is that of the
        // command under test.
        const std::string text = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">" + element
            + "</Commands></CCmdComposite></OBJECT>";
        // Held by pointer, so the address given to the executer and the reference returned here
        // stay valid when the vector grows with later runs.
        runs.push_back(std::make_unique<CRun>());
        CRun& run = *runs.back();
        runOn(worker, [&] {
            run.executer = new CMDI::CCmdExecuter(worker.thread.get());
            EXPECT_TRUE(run.executer->loadScriptString(text));
            // Without this step the command exists but has not started, which lets a test send an
            // input between loading and running.
            if (execute)
                run.executer->executeScript(&run, false);
        });
        return run;
    }
    void execute(CRun& run)
    {
        runOn(worker, [&] { run.executer->executeScript(&run, false); });
    }
    CRun& box(std::int32_t requested)
    {
        return runScript("<Element TYPE=\"CCmdUICMessageBox\"><BoxType>3</BoxType><Text>Go on?</Text>"
                         "<RequestedResult>"
            + std::to_string(requested) + "</RequestedResult></Element>");
    }
    CRun& input(const std::string& text, bool wait, bool execute = true)
    {
        return runScript("<Element TYPE=\"CCmdUICInput\"><Text>" + text + "</Text><WaitForInput>" + (wait ? "1" : "0")
                + "</WaitForInput></Element>",
            execute);
    }
    void answer(std::uint32_t id, std::int32_t result)
    {
        runOn(peer, [&] { results->send(static_cast<std::int32_t>(id), result); });
    }
    // As a PC would: made by class name.
    void type(const std::string& text)
    {
        runOn(peer, [&] {
            auto* message
                = static_cast<UICI::CMsgUICInput*>(MSGI::IMsgFactory::getInstance().createMessage("CMsgUICInput"));
            // A failed ASSERT leaves only this lambda: nothing is sent, but the calling test goes
            // on.
            ASSERT_NE(message, nullptr);
            message->mText = text;
            inputs->send(message);
        });
    }

    std::unique_ptr<CBoxes> boxes;
    std::unique_ptr<UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender> results;
    std::unique_ptr<MSGI::IMsgSender> inputs;
    std::vector<std::unique_ptr<CRun>> runs;
};

TEST_F(UiciMessagesTest, MessagesAreMadeByName)
{
    for (const char* name :
        { "CMsgUICMessageBoxShow", "CMsgUICMessageBoxResult", "CMsgUICMessageBoxClose", "CMsgUICInput" }) {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getClassName(), name);
        message->destroy();
    }
}

TEST_F(UiciMessagesTest, MessageBoxWaitsForTheResultOfItsOwnBox)
{
    CRun& yes = box(0);
    CRun& no = box(0);
    ASSERT_EQ(boxes->shown.size(), 2U);
    EXPECT_EQ(boxes->shown[0].type, 3);
    EXPECT_EQ(boxes->shown[0].text, "Go on?");
    EXPECT_NE(boxes->shown[0].id, boxes->shown[1].id) << "each box has its own id";

    // Carries the requested result 0 but an id 100 above the second box's, so only the comparison
    // of ids can keep both commands waiting.
    answer(boxes->shown[1].id + 100, 0);
    EXPECT_EQ(yes.result, "") << "a result of another box is ignored";
    EXPECT_EQ(no.result, "");
    answer(boxes->shown[0].id, 0);
    EXPECT_EQ(yes.result, "successful");
    EXPECT_EQ(no.result, "");
    // The id matches but 1 is not the requested 0, so the command ends as failed rather than
    // waiting on.
    answer(boxes->shown[1].id, 1);
    EXPECT_EQ(no.result, "failed");
    answer(boxes->shown[0].id, 0);
    EXPECT_EQ(yes.result, "successful") << "a finished command ignores further results";
}

TEST_F(UiciMessagesTest, InputWithoutWaitingComparesTheLastInputExactly)
{
    EXPECT_EQ(input("", false).result, "successful") << "no input yet: the empty text";
    // The command hears inputs once its script is read.
    struct CCase {
        const char* typed;
        const char* expected;
        const char* result;
    };
    for (const CCase& c : { CCase { "Exit", "Exit", "successful" }, CCase { "Exit", "exit", "failed" } }) {
        // The order matters: load so that the command listens, type, then execute so that it
        // compares what it heard.
        CRun& run = input(c.expected, false, false);
        type(c.typed);
        execute(run);
        EXPECT_EQ(run.result, c.result) << c.typed << " against " << c.expected;
    }
}

TEST_F(UiciMessagesTest, InputWaitingDecidesOnTheFirstInputWhileRunning)
{
    CRun& run = input("Exit", true, false);
    type("Exit");
    execute(run);
    EXPECT_EQ(run.result, "") << "an earlier input is only remembered";
    type("exit");
    EXPECT_EQ(run.result, "failed") << "the first input while it runs decides";

    // Runs at once, so the "Exit" typed next arrives while it waits and decides it.
    CRun& second = input("Exit", true);
    type("Exit");
    EXPECT_EQ(second.result, "successful");
}

} // namespace
