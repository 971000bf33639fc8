/*
 * Runs scripts of trace and log commands on a worker thread and examines where their text ends up:
 * in captured standard output, in CMsgCMDOutput messages and in log file records. run() replaces
 * out with each call, and outputs() and logLines() empty what they return, so an expectation
 * covers just what came since the last read.
 */
#include "messaging/cmdi/ccmdtrace.h"

#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/cmditrace.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// Stores each message as session id and text, such as 3:quiet. The lock is needed because the
// listener is made on peer while outputs() reads from the test.
class COutputListener : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver {
public:
    void onMessage(const CMDI::CMsgCMDOutput& m) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(std::to_string(m.getSessionId()) + ":" + m.getText());
    }
    std::mutex mutex;
    std::vector<std::string> seen;
};

// The executer reports back into this object, so it must outlive the executer; result stays empty
// until a callback arrives.
class CRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
public:
    void onCmdExecuterFailed() override { result = "failed"; }
    void onCmdExecuterSuccessful() override { result = "successful"; }
    std::string result;
    std::int32_t session = 0;
    CMDI::CCmdExecuter* executer = nullptr;
};

// The value goes in unescaped between double quotes, so it must not contain one itself; numbers
// are written without quotes, as in setVariable().
std::string text(const std::string& name, const std::string& value)
{
    return "<" + name + ">\"" + value + "\"</" + name + ">";
}
std::string element(const std::string& type, const std::string& body)
{
    return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
}
std::string setVariable(const std::string& name, const char* value)
{
    return element("CCmdSetVariable", text("Name", name) + "<Value>" + value + "</Value>");
}

class TraceCommandsTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // Scripts name their commands by type, so the types are registered before a script is
        // loaded.
        CMDI::registerCommands();
        CMDI::registerVariableCommands();
        CMDI::registerTraceCommands();
        runOn(peer, [this] { listener = std::make_unique<COutputListener>(); });
        CMDI::getTraceArea().setLevel(TCSI::eTraceInfo);
    }
    void TearDown() override
    {
        CMDI::getTraceArea().resetLevel();
        // Scripts are ended and given time to settle before runs is cleared, because each executer
        // was handed a pointer to its CRun.
        for (auto& run : runs)
            if (run->executer != nullptr)
                run->executer->terminateScript();
        oxf::test::settle();
        runs.clear();
        listener.reset();
        WorkerFixture::TearDown();
    }

    // Runs the commands as one script; the trace lines it wrote are kept.
    CRun& run(const std::vector<std::string>& commands)
    {
        std::string script = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\""
            + std::to_string(commands.size()) + "\">";
        for (const std::string& c : commands)
            script += c;
        script += "</Commands></CCmdComposite></OBJECT>";
        // Held by pointer so that the returned reference stays valid when a later run makes the
        // vector grow.
        runs.push_back(std::make_unique<CRun>());
        CRun& r = *runs.back();
        testing::internal::CaptureStdout();
        runOn(worker, [&] {
            r.executer = new CMDI::CCmdExecuter(worker.thread.get());
            EXPECT_TRUE(r.executer->loadScriptString(script)) << script;
            r.session = r.executer->executeScript(&r, false);
        });
        out = testing::internal::GetCapturedStdout();
        return r;
    }
    // The newline pins the end of the line, so a trailing space counts: A=1 followed by a space is
    // not found as A=1.
    bool traced(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
    std::vector<std::string> outputs()
    {
        std::lock_guard<std::mutex> lock(listener->mutex);
        return std::exchange(listener->seen, {});
    }
    // The text lines written to trace log files.
    std::vector<std::string> logLines()
    {
        std::vector<std::string> lines;
        // Drops the two bytes in front of the text; a record shorter than that is kept as it is.
        for (const std::string& record : traces->records)
            lines.push_back(record.size() >= 2 ? record.substr(2) : record);
        traces->records.clear();
        return lines;
    }

    std::unique_ptr<COutputListener> listener;
    std::vector<std::unique_ptr<CRun>> runs;
    std::string out;
};

TEST_F(TraceCommandsTest, TraceWritesAtItsLevelAndSendsTheText)
{
    CRun& warning = run({ element("CCmdTrace", text("Level", "Warning") + text("Text", "needle up")) });
    EXPECT_EQ(warning.result, "successful");
    EXPECT_TRUE(traced("CMDI/Warning/Default> CCmdTrace: needle up")) << out;
    EXPECT_EQ(outputs(), (std::vector<std::string> { std::to_string(warning.session) + ":needle up" }));

    // Level names are compared exactly, so warning in lower case falls back to Info.
    CRun& lower = run({ element("CCmdTrace", text("Level", "warning") + text("Text", "quiet")) });
    EXPECT_TRUE(traced("CMDI/Info/Default> CCmdTrace: quiet")) << out;
    EXPECT_EQ(outputs(), (std::vector<std::string> { std::to_string(lower.session) + ":quiet" }));

    run({ element("CCmdTrace", text("Level", "Error") + text("Text", "bad")) });
    EXPECT_TRUE(traced("CMDI/Error/Default> CCmdTrace: bad")) << out;
}

TEST_F(TraceCommandsTest, TraceVariableComposesTextValueAndTextAfter)
{
    const auto traceSpeed = element("CCmdTraceVariable",
        text("Level", "Info") + text("Text", "Speed") + text("Variable", "speed") + text("TextAfter", "rpm"));
    run({ setVariable("speed", "12"), traceSpeed });
    EXPECT_TRUE(traced("CMDI/Info/Default> CCmdTraceVariable: Speed 12 rpm")) << out;
    // A whole number prints without decimals, another one rounded to two: 12.345 becomes 12.35.
    run({ setVariable("speed", "12.345"), traceSpeed });
    EXPECT_TRUE(traced("CMDI/Info/Default> CCmdTraceVariable: Speed 12.35 rpm")) << out;
    EXPECT_EQ(outputs().size(), 2u);

    CRun& missing = run({ setVariable("other", "1"), traceSpeed });
    EXPECT_EQ(missing.result, "failed");
    EXPECT_TRUE(traced("CMDI/Error/Default> CCmdTraceVariable: Context contains no variable: speed")) << out;

    // A text longer than the field is cut, not overrun.
    run({ setVariable("speed", "1"),
        element("CCmdTraceVariable",
            text("Level", "Info") + text("Text", std::string(150, 'x')) + text("Variable", "speed")
                + text("TextAfter", "rpm")) });
    const std::vector<std::string> mLong = outputs();
    // The failed run before sent nothing, so the one message is the long one: 99 of the 150
    // characters remain, and value and TextAfter no longer fit.
    ASSERT_EQ(mLong.size(), 1u);
    EXPECT_EQ(mLong[0].substr(mLong[0].find(':') + 1), std::string(99, 'x'));
}

TEST_F(TraceCommandsTest, TraceVariablesWordsAndQuotedTexts)
{
    // A whole number right after a quoted text prints bare, as in A=1; otherwise numbers get four
    // decimals and a space. A word that is no variable is copied, a quote left open is dropped and
    // repeated spaces are skipped.
    struct {
        const char* variables;
        const char* line;
    } cases[] = {
        { "a b", "1.0000 b " },
        { "'A=' a", "A=1" },
        { "'half=' h", "half=0.5000 " },
        { "'T=' a 'dropped", "T=1" },
        { "  a   h  ", "1.0000 0.5000 " },
    };
    for (const auto& c : cases) {
        CRun& r = run({ setVariable("a", "1"), setVariable("h", "0.5"),
            element("CCmdTraceVariables",
                text("Level", "Info") + text("FileName", "x.txt") + text("Variables", c.variables)) });
        EXPECT_EQ(r.result, "successful");
        EXPECT_TRUE(traced(std::string("CMDI/Info/Default> CCmdTraceVariables: ") + c.line)) << c.variables << out;
        EXPECT_EQ(outputs(), (std::vector<std::string> { std::to_string(r.session) + ":" + c.line }));
    }
    CRun& none = run(
        { element("CCmdTraceVariables", text("Level", "Info") + text("FileName", "x") + text("Variables", "a")) });
    EXPECT_EQ(none.result, "failed");
    EXPECT_TRUE(traced("CMDI/Error/Default> CCmdTraceVariables: error context")) << out;
}

TEST_F(TraceCommandsTest, LogVariablesCollectsALineAndWritesIt)
{
    traces->logToFile = true;
    // With NewLine 0 the line stays open for the next command, with 1 it is written: the first two
    // commands together give one line of two values.
    const auto log = [](const char* variables, bool newLine) {
        return element("CCmdLogVariables",
            text("FileName", "measure.txt") + text("Variables", variables) + "<NewLine>" + (newLine ? "1" : "0")
                + "</NewLine>");
    };
    CRun& both = run({ setVariable("x", "2.5"), setVariable("n", "3"), log("x", false), log("x", true),
        log("'n=' n ' x=' x", true), log("x words", true), log("'y=' y", true) });
    EXPECT_EQ(both.result, "successful");
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(lines, (std::vector<std::string> { "2.50, 2.50, ", "n=3 x=2.50", "2.50, words ", "y= y" }))
        << "a piece that is no variable is text";

    // Without file logging the command fails and writes no record; the earlier records are already
    // gone, as logLines() emptied them.
    traces->logToFile = false;
    CRun& off = run({ setVariable("x", "2.5"), log("x", true) });
    EXPECT_EQ(off.result, "failed");
    EXPECT_TRUE(traced("CMDI/Error/Default> CCmdLogVariables: error context")) << out;
    EXPECT_TRUE(logLines().empty());
}

} // namespace
