#include "messaging/csi/ccommandscriptinterpreter.h"

#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/csi/ccommandscriptinterpretermgr.h"
#include "messaging/testing/cfakeprotocol.h"
#include "messaging/testing/mgctestsupport.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using MGCTest::strings;
using MGCTest::textString;

std::string element(const std::string& type, const std::string& body)
{
    return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
}
std::string setVariable(const std::string& name, int value)
{
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + std::to_string(value) + "</Value>");
}
std::string wait(int ms) { return element("CCmdWait", "<TimeoutMs>" + std::to_string(ms) + "</TimeoutMs>"); }
std::string script(const std::vector<std::string>& commands)
{
    std::string text
        = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(commands.size()) + "\">";
    for (const std::string& c : commands)
        text += c;
    return text + "</Commands></CCmdComposite></OBJECT>";
}
std::string request(const std::string& body)
{
    char length[16];
    std::snprintf(length, sizeof length, "%10d", static_cast<int>(body.size()));
    return "<CSI_Command>" + std::string(length) + body + "</CSI_Command>";
}

class InterpreterTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        CMDI::registerCommands();
        CMDI::registerVariableCommands();
        protocol = std::make_unique<SPDI::test::CFakeProtocol>();
        THM::registerThreadOwner(protocol.get());
        mgr = std::make_unique<CSI::CCommandScriptInterpreterMGR>();
        THM::registerThreadOwner(mgr.get());
        mgrRunner = std::make_unique<oxf::test::Runner>(mgr->getThread());
        onManager([this] {
            mgr->doCreateSubSystem();
            EXPECT_TRUE(mgr->doResolveRelations());
            mgr->doInitialize(SYMI::CConfirmationTokenPtr());
        });
        port2 = protocol->port(2);
        port22 = protocol->port(22);
        ASSERT_NE(port2, nullptr);
        ASSERT_NE(port22, nullptr);
    }
    void TearDown() override
    {
        oxf::test::settle();
        onManager([this] { mgr->doTerminate(); });
        mgrRunner.reset();
        mgr.reset();
        protocol.reset();
        WorkerFixture::TearDown();
    }
    void onManager(std::function<void()> work)
    {
        mgrRunner->post(std::move(work));
        oxf::test::settle();
    }
    void send(const std::string& datagram)
    {
        port2->deliver(datagram);
        oxf::test::settle();
    }
    void ask(const std::string& text)
    {
        port22->deliver(textString(text));
        oxf::test::settle();
    }
    bool running() const { return mgr->getInterpreter()->getExecuter() != nullptr; }
    // The answers of port 2, each checked for its frame; their bodies.
    std::vector<std::string> answers()
    {
        std::vector<std::string> bodies;
        for (const std::string& d : port2->takeSent()) {
            EXPECT_EQ(d.substr(0, 14), "<Response_CSI>");
            EXPECT_EQ(d.substr(d.size() - 15), "</Response_CSI>");
            const std::string body = d.substr(24, d.size() - 24 - 15);
            char length[16];
            std::snprintf(length, sizeof length, "%10d", static_cast<int>(body.size()));
            EXPECT_EQ(d.substr(14, 10), length);
            bodies.push_back(body);
        }
        return bodies;
    }
    std::vector<std::vector<std::string>> variableAnswers()
    {
        std::vector<std::vector<std::string>> out;
        for (const std::string& d : port22->takeSent())
            out.push_back(strings(d));
        return out;
    }

    std::unique_ptr<SPDI::test::CFakeProtocol> protocol;
    std::unique_ptr<CSI::CCommandScriptInterpreterMGR> mgr;
    std::unique_ptr<oxf::test::Runner> mgrRunner;
    SPDI::test::CFakePort* port2 = nullptr;
    SPDI::test::CFakePort* port22 = nullptr;
};

TEST_F(InterpreterTest, RunsTheScriptAndAnswersWithItsVariables)
{
    const std::string body = script({ setVariable("$abort", 0), setVariable("count", 3) });
    send(request(body));
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0],
        "<Result ID=\"0 \"  VERSION=\"0 \">\r\n"
        "  <Successful>\"onCmdExecuterSuccessful\"</Successful>\r\n"
        "  <Variable SIZE=\"2 \">\r\n"
        "        <Key>\"$abort\"</Key>\r\n"
        "    <Value TYPE=\"CVariable\">\r\n"
        "      <VariableValue>0.000000e+00 </VariableValue>\r\n"
        "    </Value>\r\n"
        "    <Key>\"count\"</Key>\r\n"
        "    <Value TYPE=\"CVariable\">\r\n"
        "      <VariableValue>3.000000e+00 </VariableValue>\r\n"
        "    </Value>\r\n"
        "\r\n"
        "  </Variable>\r\n"
        "</Result>\r\n")
        << bodies[0];
    EXPECT_FALSE(running());
}

TEST_F(InterpreterTest, AScriptSentBeforeTheInitialiseStepRunsOnceItRuns)
{
    // The port opens a step before the interpreter starts.
    onManager([this] { mgr->doTerminate(); });
    mgrRunner.reset();
    mgr = std::make_unique<CSI::CCommandScriptInterpreterMGR>();
    THM::registerThreadOwner(mgr.get());
    mgrRunner = std::make_unique<oxf::test::Runner>(mgr->getThread());
    onManager([this] {
        mgr->doCreateSubSystem();
        EXPECT_TRUE(mgr->doResolveRelations());
    });
    port2 = protocol->port(2);
    send(request(script({ setVariable("count", 3) })));
    EXPECT_TRUE(answers().empty());
    onManager([this] { mgr->doInitialize(SYMI::CConfirmationTokenPtr()); });
    EXPECT_EQ(answers().size(), 1u);
    send(request(script({ setVariable("count", 4) })));
    EXPECT_EQ(answers().size(), 1u);
}

// The interpreter keeps the entries of one answer for the next: each
// answer holds its own script's variables and values, and nothing else.
TEST_F(InterpreterTest, EachAnswerHoldsOnlyItsOwnScriptsVariables)
{
    const std::string longName = "a_rather_long_variable_name";
    send(request(script({ setVariable("b", 2), setVariable(longName, 5), setVariable("a", 1) })));
    send(request(script({ setVariable("b", 7) })));
    send(request(script({ setVariable("z", 3), setVariable("c", 4), setVariable("y", 6) })));
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 3u);
    const auto entry = [](const std::string& name, const char* value) {
        return "<Key>\"" + name + "\"</Key>\r\n    <Value TYPE=\"CVariable\">\r\n      <VariableValue>" + value
            + " </VariableValue>";
    };
    const auto inOrder = [&](const std::string& body, const std::vector<std::string>& entries) {
        std::size_t at = 0;
        for (const std::string& e : entries) {
            at = body.find(e, at);
            if (at == std::string::npos)
                return false;
        }
        return true;
    };
    EXPECT_NE(bodies[0].find("SIZE=\"3 \""), std::string::npos) << bodies[0];
    EXPECT_TRUE(
        inOrder(bodies[0], { entry("a", "1.000000e+00"), entry(longName, "5.000000e+00"), entry("b", "2.000000e+00") }))
        << bodies[0];
    EXPECT_NE(bodies[1].find("SIZE=\"1 \""), std::string::npos) << bodies[1];
    EXPECT_NE(bodies[1].find(entry("b", "7.000000e+00")), std::string::npos) << bodies[1];
    EXPECT_EQ(bodies[1].find(longName), std::string::npos) << bodies[1];
    EXPECT_EQ(bodies[1].find("\"a\""), std::string::npos) << bodies[1];
    EXPECT_NE(bodies[2].find("SIZE=\"3 \""), std::string::npos) << bodies[2];
    EXPECT_TRUE(
        inOrder(bodies[2], { entry("c", "4.000000e+00"), entry("y", "6.000000e+00"), entry("z", "3.000000e+00") }))
        << bodies[2];
}

TEST_F(InterpreterTest, JunkBeforeAndAfterTheScriptIsSkipped)
{
    // An empty script, its id written with leading zeros to make it 123 bytes.
    const std::string body = "<OBJECT><CCmdComposite ID=\"" + std::string(27, '0')
        + "\" VERSION=\"0\"><Commands SIZE=\"0\"></Commands></CCmdComposite></OBJECT>";
    ASSERT_EQ(body.size(), 123u);
    ASSERT_EQ(request(body).substr(13, 10), "       123");
    send("x<" + request(body) + "trailing");
    EXPECT_EQ(answers().size(), 1u);
    // The loader refuses the trailing bytes; the interpreter cuts them off.
    bool loaded = true;
    runOn(worker, [&] {
        auto* executer = new CMDI::CCmdExecuter(worker.thread.get());
        testing::internal::CaptureStdout();
        loaded = executer->loadScriptString(body + "\r\n<junk");
        testing::internal::GetCapturedStdout();
        executer->terminateScript();
    });
    EXPECT_FALSE(loaded);
    send(request(body + "\r\n<junk"));
    std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("onCmdExecuterSuccessful"), std::string::npos) << bodies[0];
}

TEST_F(InterpreterTest, DatagramWithoutStartMarkerIsDropped)
{
    send("no request here at all");
    send("<CSI_Comman");
    EXPECT_TRUE(answers().empty());
    EXPECT_FALSE(running());
}

// A request whose length field, body or end marker does not hold is
// answered as failed and nothing of it runs, also while a script runs.
TEST_F(InterpreterTest, BrokenEnvelopesAreRefusedWithAFailure)
{
    const std::string body = script({ setVariable("a", 1) });
    const std::string good = request(body);
    const auto field = [](std::size_t length) {
        char text[16];
        std::snprintf(text, sizeof text, "%10d", static_cast<int>(length));
        return std::string(text);
    };
    const struct {
        const char* what;
        std::string datagram;
    } cases[] = {
        { "no number in the length", "<CSI_Command>   abc    " + body + "</CSI_Command>" },
        { "a length beyond the largest script", "<CSI_Command>" + std::string("  99999999") + body + "</CSI_Command>" },
        { "a length beyond 32 bits and no end", "<CSI_Command>4000000000" + body },
        { "a wrong end marker", good.substr(0, good.size() - 14) + "</CSI_Commanx>" },
        { "no end marker", good.substr(0, good.size() - 14) },
        { "a length beyond the body", "<CSI_Command>" + field(body.size() + 30) + body + "</CSI_Command>" },
        { "a length beyond the datagram", "<CSI_Command>" + field(body.size() + 100) + body + "</CSI_Command>" },
        { "a length short of the body", "<CSI_Command>" + field(body.size() - 9) + body + "</CSI_Command>" },
    };
    for (bool busy : { false, true }) {
        if (busy) {
            send(request(script({ setVariable("count", 3), wait(100000) })));
            ASSERT_TRUE(running());
        }
        for (const auto& c : cases) {
            testing::internal::CaptureStdout();
            send(c.datagram);
            const std::string log = testing::internal::GetCapturedStdout();
            EXPECT_NE(log.find("CSI: request refused"), std::string::npos) << c.what << ": " << log;
            const std::vector<std::string> bodies = answers();
            ASSERT_EQ(bodies.size(), 1u) << c.what;
            EXPECT_NE(bodies[0].find("onCmdExecuterFailed"), std::string::npos) << c.what;
            EXPECT_NE(bodies[0].find("<Variable SIZE=\"0 \">"), std::string::npos) << bodies[0];
            EXPECT_EQ(running(), busy) << c.what << ": a running script goes on";
        }
    }
}

// The length field is read as a C number reader reads it (blanks, a sign,
// the digits, nothing after them counts).
TEST_F(InterpreterTest, TheLengthIsReadLikeANumber)
{
    const std::string body = script({ setVariable("a", 1) });
    const auto field = [&](const char* format, std::size_t length) {
        char text[32];
        std::snprintf(text, sizeof text, format, static_cast<int>(length));
        return std::string(text);
    };
    const std::string junkAfter = std::to_string(body.size()) + std::string(10 - std::to_string(body.size()).size(), 'x');
    const struct {
        const char* what;
        std::string field;
    } cases[] = {
        { "a sign", field("%+10d", body.size()) },
        { "a tab before the digits", "\t" + field("%9d", body.size()) },
        { "letters after the digits", junkAfter },
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.field.size(), 10u) << c.what;
        send("<CSI_Command>" + c.field + body + "</CSI_Command>");
        const std::vector<std::string> bodies = answers();
        ASSERT_EQ(bodies.size(), 1u) << c.what;
        EXPECT_NE(bodies[0].find("onCmdExecuterSuccessful"), std::string::npos) << c.what << ": " << bodies[0];
        EXPECT_NE(bodies[0].find("<Key>\"a\"</Key>"), std::string::npos) << c.what << ": " << bodies[0];
    }
}

TEST_F(InterpreterTest, SecondRequestAbortsTheRunningScript)
{
    send(request(script({ setVariable("count", 3), wait(100000) })));
    ASSERT_TRUE(running());
    send(request(script({ setVariable("other", 1) })));
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 2u) << "the second is refused, the first answers as it ends";
    EXPECT_NE(bodies[0].find("onCmdExecuterFailed"), std::string::npos);
    EXPECT_NE(bodies[0].find("<Variable SIZE=\"0 \">"), std::string::npos) << bodies[0];
    EXPECT_NE(bodies[1].find("onCmdExecuterFailed"), std::string::npos);
    EXPECT_NE(bodies[1].find("\"count\""), std::string::npos);
    EXPECT_EQ(bodies[1].find("\"other\""), std::string::npos);
    EXPECT_FALSE(running());
}

// The machine gives no answer for a script it cannot load; the next
// script is served as usual.
TEST_F(InterpreterTest, ScriptThatDoesNotLoadIsDroppedWithoutAnswer)
{
    const std::string good = script({ setVariable("a", 1) });
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        { "an unknown script class", "<OBJECT><CCmdNoSuchCommand ID=\"0\" VERSION=\"0\"></CCmdNoSuchCommand></OBJECT>" },
        { "an unknown command in the script", script({ element("CCmdNoSuchCommand", ""), setVariable("a", 1) }) },
        { "a script whose XML is cut", good.substr(0, good.size() / 2) + "</OBJECT>" },
        { "a text that is no XML", "no script at all</OBJECT>" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        send(request(c.body));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(answers().empty()) << c.what;
        EXPECT_FALSE(running()) << c.what;
    }
    send(request(good));
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("onCmdExecuterSuccessful"), std::string::npos) << bodies[0];
}

TEST_F(InterpreterTest, PortTwentyTwoReadsAndSetsTheVariables)
{
    send(request(script({ setVariable("$abort", 0), setVariable("count", 3), wait(100000) })));
    ASSERT_TRUE(running());
    ask("?");
    EXPECT_EQ(
        variableAnswers(), (std::vector<std::vector<std::string>> { { "$abort 0.000000" }, { "count 3.000000" } }));
    ask("nosuch ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "nosuch", " ---" } }));
    ask("count");
    ask("count ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "count 0.000000" } }));
    ask("count 2.5");
    ask("count ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "count 2.500000" } }));
    // The script holds "$abort" itself: it only sees the variable change.
    ask("$abort 1");
    EXPECT_TRUE(running());
    ask("$abort ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "$abort 1.000000" } }));
    EXPECT_TRUE(answers().empty());
}

TEST_F(InterpreterTest, LongBurstsDoNotEmptyTheEventPools)
{
    // Far more datagrams and answers than the event pools hold, each
    // reported on its own, before the interpreter runs.
    std::vector<std::string> commands;
    for (int i = 0; i < 12; ++i)
        commands.push_back(setVariable("v" + std::to_string(i), i));
    commands.push_back(wait(100000));
    send(request(script(commands)));
    ASSERT_TRUE(running());
    for (int i = 0; i < 20; ++i)
        port22->deliver(textString("?"));
    oxf::test::settle();
    EXPECT_EQ(variableAnswers().size(), 20u * 12u);
    // Each setting is an event to the executer.
    for (int i = 0; i < 40; ++i)
        port22->deliver(textString("v0 " + std::to_string(i)));
    oxf::test::settle();
    ask("v0 ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "v0 39.000000" } }));
    for (int i = 0; i < 20; ++i)
        port2->deliver("no request");
    port2->deliver(request(script({})));
    oxf::test::settle();
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 2u) << "the last request is refused and aborts the running script";
    EXPECT_NE(bodies[0].find("onCmdExecuterFailed"), std::string::npos);
    EXPECT_NE(bodies[1].find("onCmdExecuterFailed"), std::string::npos);
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(InterpreterTest, AbortThroughPortTwentyTwo)
{
    send(request(script({ setVariable("count", 3), wait(100000) })));
    ASSERT_TRUE(running());
    ask("$abort 1");
    const std::vector<std::string> bodies = answers();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("onCmdExecuterFailed"), std::string::npos);
    EXPECT_FALSE(running());
    // No script: nothing to show, every name unknown.
    ask("?");
    ask("count ?");
    EXPECT_EQ(variableAnswers(), (std::vector<std::vector<std::string>> { { "count", " ---" } }));
}

TEST_F(InterpreterTest, LostLinkAbortsTheScript)
{
    send(request(script({ wait(100000) })));
    ASSERT_TRUE(running());
    mgr->getInterpreter()->onLinkDown();
    oxf::test::settle();
    EXPECT_FALSE(running());
    EXPECT_EQ(answers().size(), 1u);
}

TEST_F(InterpreterTest, AfterPrepareTerminateRequestsAreIgnored)
{
    onManager([this] { mgr->doPrepareTerminate(SYMI::CConfirmationTokenPtr()); });
    EXPECT_TRUE(mgr->getInterpreter()->isDeinitialized());
    send(request(script({ setVariable("a", 1) })));
    EXPECT_TRUE(answers().empty());
    EXPECT_FALSE(running());
}

} // namespace
