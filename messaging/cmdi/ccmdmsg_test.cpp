#include "messaging/cmdi/ccmdcopyfile.h"
#include "messaging/cmdi/ccmdmsg.h"
#include "messaging/cmdi/cmsgcmdoutput.h"
#include "messaging/msgi/ctypedmessage.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {

// A message of a component, as a script names it.
class CMsgCmdTestValue : public MSGI::CTypedMessage<CMsgCmdTestValue> {
public:
    ZEL_MESSAGE(CMsgCmdTestValue)
    static constexpr std::uint16_t kPoolSize = 0;
    static auto attributes()
    {
        return std::make_tuple(
            MSGI::attribute("Number", &CMsgCmdTestValue::mNumber), MSGI::attribute("Level", &CMsgCmdTestValue::mLevel));
    }
    std::int32_t mNumber = 0;
    double mLevel = 0.0;
};

namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // Keeps every message it gets, with a reference of its own.
    class CKeepingReceiver : public CMsgCmdTestValue::CMsgCmdTestValueReceiver {
    public:
        ~CKeepingReceiver() override
        {
            for (const CMsgCmdTestValue* message : mKept)
                message->release();
        }
        void onMessage(const CMsgCmdTestValue& message) override
        {
            message.addRef();
            mKept.push_back(&message);
        }
        std::vector<std::int32_t> numbers() const
        {
            std::vector<std::int32_t> result;
            for (const CMsgCmdTestValue* message : mKept)
                result.push_back(message->mNumber);
            return result;
        }
        std::vector<const CMsgCmdTestValue*> mKept;
    };

    class CMessageCommandsTest : public CCmdScriptTest {
    protected:
        void SetUp() override
        {
            CCmdScriptTest::SetUp();
            mMessageClass = std::make_unique<CScopedMessage>(CMsgCmdTestValue::kClassName, &CMsgCmdTestValue::creator);
        }
        void TearDown() override
        {
            onThread([this] { mReceiver.reset(); });
            CCmdScriptTest::TearDown();
            mMessageClass.reset();
        }

        void listen()
        {
            onThread([this] { mReceiver = std::make_unique<CKeepingReceiver>(); });
        }
        static std::string message(const std::string& number, const std::string& level = "<Level>0</Level>")
        {
            return "<Message TYPE=\"CMsgCmdTestValue\">" + number + level + "</Message>";
        }
        static std::string number(std::int32_t n, const char* alias = nullptr)
        {
            return alias != nullptr ? "<Number ALIAS=\"" + std::string(alias) + "\">" + std::to_string(n) + "</Number>"
                                    : value("Number", std::to_string(n));
        }
        static std::string level(double l, const char* alias = nullptr)
        {
            return alias != nullptr
                ? "<Level ALIAS=\"" + std::string(alias) + "\">" + CCmdScriptTest::number(l) + "</Level>"
                : value("Level", CCmdScriptTest::number(l));
        }
        void send(std::int32_t n, double l = 0.0)
        {
            mSender.send(n, l);
            oxf::test::settle();
        }

        std::unique_ptr<CScopedMessage> mMessageClass;
        std::unique_ptr<CKeepingReceiver> mReceiver;
        CMsgCmdTestValue::CMsgCmdTestValueSender mSender;
    };

    TEST_F(CMessageCommandsTest, MsgWithoutReceiverFailsWithAWarning)
    {
        setCmdiLevel(TCSI::eTraceWarning);
        CScriptRun& run = start(script({ element("CCmdMsg", message(number(5))) }));
        EXPECT_TRUE(run.mLoaded);
        EXPECT_EQ(run.result(), "failed");
        EXPECT_THAT(linesWith("CMDI", "Receiver"), ElementsAre("CCmdMsg: No Receiver for: CMsgCmdTestValue"));
    }

    TEST_F(CMessageCommandsTest, MsgSendsACopyFilledFromTheVariablesAtItsStart)
    {
        listen();
        const std::string repeat = element("CCmdRepeat",
            value("RepeatCount", "2") + value("AbortOnFailure", "1")
                + held("CommandRepeat", "CCmdComposite",
                    "<Commands SIZE=\"2\">" + element("CCmdIncrementVariable", text("Name", "v") + value("Value", "1"))
                        + element("CCmdMsg", message(number(0, "v"))) + "</Commands>"));
        CScriptRun& run = start(script({ setVariable("v", 3), repeat }));
        EXPECT_EQ(run.result(), "successful");
        // Each send was a message of its own: the first still holds its value.
        EXPECT_THAT(mReceiver->numbers(), ElementsAre(4, 5));
        EXPECT_NE(mReceiver->mKept[0], mReceiver->mKept[1]);
    }

    TEST_F(CMessageCommandsTest, MsgWithAMissingVariableFailsBeforeSending)
    {
        listen();
        EXPECT_EQ(start(script({ element("CCmdMsg", message(number(0, "nothing"))) })).result(), "failed");
        EXPECT_THAT(mReceiver->numbers(), IsEmpty());
    }

    TEST_F(CMessageCommandsTest, ReceiveMsgWaitsForTheExpectedContents)
    {
        CScriptRun& run
            = start(script({ element("CCmdReceiveMsg", value("TimeoutMs", "1000") + message(number(7), level(1.5))) }));
        advance(100);
        send(3, 1.5);
        send(7, 2.0);
        EXPECT_EQ(run.result(), "");
        advance(200);
        send(7, 1.5);
        EXPECT_EQ(run.result(), "successful");

        CScriptRun& never
            = start(script({ element("CCmdReceiveMsg", value("TimeoutMs", "1000") + message(number(7))) }));
        advance(999);
        EXPECT_EQ(never.result(), "");
        advance(1);
        EXPECT_EQ(never.result(), "failed");
    }

    TEST_F(CMessageCommandsTest, ReceiveMsgExpectsTheValueOfAVariable)
    {
        CScriptRun& run = start(script({ setVariable("want", 9),
            element("CCmdReceiveMsg", value("TimeoutMs", "0") + message(number(0, "want"))) }));
        send(0);
        advance(5000);
        EXPECT_EQ(run.result(), "");
        send(9);
        EXPECT_EQ(run.result(), "successful");
    }

    TEST_F(CMessageCommandsTest, ReceiveMsgToVariableNeedsAliases)
    {
        CScriptRun& run = start(script({ element("CCmdReceiveMsgToVariable", message(number(1))) }));
        EXPECT_EQ(run.result(), "failed");
        EXPECT_THAT(linesWith("CMDI", "ALIAS"),
            ElementsAre("CCmdReceiveMsgToVariable: No ALIAS-Attributes defined for "
                        "Message!"));
    }

    TEST_F(CMessageCommandsTest, ReceiveMsgToVariableFollowsEveryLaterMessage)
    {
        CScriptRun& run = start(
            script({ element("CCmdReceiveMsgToVariable", message(number(0, "n"), level(0, "l"))), wait(1000) }));
        EXPECT_FALSE(run.hasVariable("n"));
        send(4, 2.5);
        EXPECT_EQ(run.variable("n"), 4.0);
        EXPECT_EQ(run.variable("l"), 2.5);
        advance(1000);
        EXPECT_EQ(run.result(), "successful");
        send(-2, 0.25);
        EXPECT_EQ(run.variable("n"), -2.0);
        EXPECT_EQ(run.variable("l"), 0.25);
    }

    // The script output message ends with its text: copying it and reading a
    // received one into the command's message must take the whole text.
    TEST_F(CMessageCommandsTest, MessagesWhoseLastAttributeIsAStringAreSentAndReceived)
    {
        struct COutputs : CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
            void onMessage(const CMDI::CMsgCMDOutput& m) override
            {
                got.push_back(std::to_string(m.getSessionId()) + m.getText());
            }
            std::vector<std::string> got;
        };
        std::unique_ptr<COutputs> outputs;
        onThread([&] { outputs = std::make_unique<COutputs>(); });
        const auto output = [](const std::string& session, const std::string& text) {
            return "<Message TYPE=\"CMsgCMDOutput\">" + session + value("Text", "\"" + text + "\"") + "</Message>";
        };

        CScriptRun& sent = start(script({ element("CCmdMsg", output(value("SessionId", "3"), "x")) }));
        EXPECT_EQ(sent.result(), "successful");
        EXPECT_THAT(outputs->got, ElementsAre("3x"));

        CScriptRun& received = start(script(
            { element("CCmdReceiveMsgToVariable", output("<SessionId ALIAS=\"s\">0</SessionId>", "x")), wait(1000) }));
        std::unique_ptr<CMDI::CMsgCMDOutput::CMsgCMDOutputSender> sender;
        onThread([&] {
            sender = std::make_unique<CMDI::CMsgCMDOutput::CMsgCMDOutputSender>();
            sender->send(4, std::string("hello"));
        });
        oxf::test::settle();
        EXPECT_EQ(received.variable("s"), 4.0);
        advance(1000);
        EXPECT_EQ(received.result(), "successful");
        onThread([&] {
            sender.reset();
            outputs.reset();
        });
    }

    TEST_F(CMessageCommandsTest, CopyFileWithBackupNumber)
    {
        mFiles->files["src.txt"] = "contents";
        const auto copy = [](const std::string& destination, const char* backupNr) {
            return element("CCmdCopyFile",
                text("SourcePath", "src.txt") + text("DestinationPath", destination)
                    + (backupNr != nullptr ? value("BackupNr", backupNr) : ""));
        };
        EXPECT_EQ(start(script({ copy("a.txt", "3") })).result(), "successful");
        EXPECT_EQ(mFiles->files["a3.txt"], "contents");
        EXPECT_EQ(start(script({ copy("b.txt", nullptr) })).result(), "successful");
        EXPECT_EQ(mFiles->files["b.txt"], "contents");

        mFiles->refuseWriters = true;
        EXPECT_EQ(start(script({ copy("a.txt", "0") })).result(), "failed");
        EXPECT_THAT(linesWith("CMDI", "Failed"), ElementsAre("CCmdCopyFile: Failed to copy from src.txt to a.txt"));
    }

    TEST_F(CMessageCommandsTest, BackupNumberGoesInFrontOfTheNamesLastDot)
    {
        using CMDI::CCmdCopyFile;
        EXPECT_EQ(CCmdCopyFile::targetPath("PC_CARD\\log.old.txt", 12), "PC_CARD\\log.old12.txt");
        EXPECT_EQ(CCmdCopyFile::targetPath("PC_CARD\\log", 2), "PC_CARD\\log2");
        EXPECT_EQ(CCmdCopyFile::targetPath("v2.0\\log", 2), "v2.0\\log2");
        EXPECT_EQ(CCmdCopyFile::targetPath("a.txt", 0), "a.txt");
    }

    TEST_F(CMessageCommandsTest, WaitAndFreeMemory)
    {
        EXPECT_EQ(start(script({ wait(-5) })).result(), "failed");
        EXPECT_EQ(start(script({ wait(0) })).result(), "successful");

        CScriptRun& run
            = start(script({ element("CCmdGetFreeMemSize", value("BlockSize", "0") + text("Result", "bytes")),
                element("CCmdGetFreeMemSize", value("BlockSize", "1024") + text("Result", "kb")) }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_GE(run.variable("bytes"), 0.0);
        EXPECT_LE(run.variable("kb"), run.variable("bytes") / 1024.0);
    }

} // namespace
} // namespace CMDITest
