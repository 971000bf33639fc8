/*
 * Runs scripts through the commands that steer other commands: composites, parallel, repeat, try
 * and catch, conditional, functions, file includes, echo and session abort. Apart from the check
 * of canonical file names, the tests build script text with the fixture's helpers, start it, move
 * time on with advance where the script waits, and then read the result and the variables left
 * behind. An empty result means that the script has not ended yet. A counter variable such as n
 * shows how often a body ran.
 */
#include "messaging/cmdi/ccmdfromfile.h"
#include "messaging/cmdi/ccmdfunctiondefine.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    // The helpers return element text and nest, the result of one being the body of another. A
    // command in a list is an "Element"; one held by an attribute carries the attribute's name as
    // its tag, which as, held and sequence produce.
    class CControlFlowTest : public CCmdScriptTest {
    protected:
        static std::string fail() { return element("CCmdFail"); }
        // Scripts that count set the variable to 0 first, so its end value is the number of times
        // the body ran.
        static std::string increment(const std::string& name)
        {
            return element("CCmdIncrementVariable", text("Name", name) + value("Value", "1"));
        }
        // A composite held by a command attribute.
        static std::string sequence(const std::string& name, const std::vector<std::string>& commands)
        {
            // SIZE comes from the vector, so it agrees with the elements that follow: two commands
            // give SIZE="2".
            std::string body = "<Commands SIZE=\"" + std::to_string(commands.size()) + "\">";
            for (const std::string& command : commands)
                body += command;
            return held(name, "CCmdComposite", body + "</Commands>");
        }
        // The attribute form of a command element: "<Element TYPE=..." becomes
        // "<name TYPE=...".
        static std::string as(const std::string& name, const std::string& command)
        {
            const std::string open = "<Element";
            const std::string close = "</Element>";
            // Cuts the 8 characters of the opening and the 10 of the closing tag and keeps TYPE
            // and the body, nested elements included. The command must therefore begin and end
            // with exactly these tags; text from held or sequence already has another tag and does
            // not fit.
            return "<" + name + command.substr(open.size(), command.size() - open.size() - close.size()) + "</" + name
                + ">";
        }
        // The body must already carry the CommandRepeat tag, so callers pass text from sequence or
        // held, not a bare element.
        static std::string repeat(std::int32_t count, bool abortOnFailure, const std::string& body)
        {
            return element("CCmdRepeat",
                value("RepeatCount", std::to_string(count)) + value("AbortOnFailure", abortOnFailure ? "1" : "0")
                    + body);
        }
        static std::string define(const std::string& name, const std::string& body)
        {
            return element("CCmdFunctionDefine", text("FunctionName", name) + as("Commands", body));
        }
        static std::string call(const std::string& name)
        {
            return element("CCmdFunctionExecute", text("FunctionName", name));
        }
        static std::string include(const std::string& name) { return element("CCmdFromFile", text("FileName", name)); }
    };

    TEST_F(CControlFlowTest, CompositeStopsAtTheFirstFailure)
    {
        // x staying at 1 shows that the command behind the failed one did not run.
        CScriptRun& run = start(script({ setVariable("x", 1), fail(), setVariable("x", 2) }));
        EXPECT_EQ(run.result(), "failed");
        EXPECT_EQ(run.variable("x"), 1.0);
    }

    TEST_F(CControlFlowTest, ParallelReportsAfterBothChildren)
    {
        // Command1 fails at 0 ms, but the result has to wait for Command2 at 200 ms: still empty
        // at 199, failed one step later.
        CScriptRun& run
            = start(script({ element("CCmdParallel", as("Command1", fail()) + as("Command2", wait(200))) }));
        advance(199);
        EXPECT_EQ(run.result(), "");
        advance(1);
        EXPECT_EQ(run.result(), "failed");

        CScriptRun& both
            = start(script({ element("CCmdParallel", as("Command1", wait(100)) + as("Command2", wait(200))) }));
        advance(200);
        EXPECT_EQ(both.result(), "successful");
        // With both children NULL there is nothing to wait for, and the command succeeds without
        // any advance.
        CScriptRun& none
            = start(script({ element("CCmdParallel", held("Command1", "NULL") + held("Command2", "NULL")) }));
        EXPECT_EQ(none.result(), "successful");
    }

    TEST_F(CControlFlowTest, RepeatRunsItsCountOrStopsAtTheFirstFailure)
    {
        // The increment stands before the failure, so n counts failed runs too: 3 when the repeat
        // goes on, 1 when the first failure ends it.
        const std::string failing = sequence("CommandRepeat", { increment("n"), fail() });
        CScriptRun& keepsGoing = start(script({ setVariable("n", 0), repeat(3, false, failing) }));
        EXPECT_EQ(keepsGoing.result(), "failed");
        EXPECT_EQ(keepsGoing.variable("n"), 3.0);
        CScriptRun& aborts = start(script({ setVariable("n", 0), repeat(3, true, failing) }));
        EXPECT_EQ(aborts.result(), "failed");
        EXPECT_EQ(aborts.variable("n"), 1.0);

        // Fails twice, then succeeds.
        const std::string third = sequence("CommandRepeat",
            { increment("n"),
                element("CCmdCompareVariable",
                    value("TimeoutMs", "0") + text("Name1", "n") + text("Comparison", ">=") + text("Name2", "3")) });
        // n is 1 and 2 in the two failed runs and 3 in the last, where 3 >= 3 holds. Only the last
        // run's result counts, as AbortOnFailure is off.
        CScriptRun& succeeds = start(script({ setVariable("n", 0), repeat(3, false, third) }));
        EXPECT_EQ(succeeds.result(), "successful");
        EXPECT_EQ(succeeds.variable("n"), 3.0);
    }

    TEST_F(CControlFlowTest, RepeatWithoutCountRunsUntilTheScriptIsCancelled)
    {
        CScriptRun& run = start(script(
            { setVariable("n", 0), repeat(0, false, sequence("CommandRepeat", { increment("n"), wait(100) })) }));
        advance(1000);
        EXPECT_EQ(run.result(), "");
        // The body runs at 0, 100, and so on up to 1000 ms, which makes 11 increments, not 10.
        EXPECT_EQ(run.variable("n"), 11.0);
        // Setting $abort from outside ends the endless repeat as failed. Another 1000 ms leave n
        // at 11, so no twelfth run has begun.
        run.mExecuter->setVariable("$abort", 1);
        advance(1000);
        EXPECT_EQ(run.result(), "failed");
        EXPECT_EQ(run.variable("n"), 11.0);
    }

    TEST_F(CControlFlowTest, RepeatChecksTheBindingsOfItsCommandWhenItStarts)
    {
        // The wait takes its time from variable t; the 100 in the text is only the value it was
        // read with.
        const std::string waitT = held("CommandRepeat", "CCmdWait", "<TimeoutMs ALIAS=\"t\">100</TimeoutMs>");
        CScriptRun& unbound = start(script({ setVariable("n", 0), repeat(2, false, waitT) }));
        EXPECT_EQ(unbound.result(), "failed");
        // With t at 50 two runs end after 100 ms. Had the 100 from the text been used, the script
        // would need 200 ms and still be running.
        CScriptRun& bound = start(script({ setVariable("t", 50), repeat(2, false, waitT) }));
        advance(99);
        EXPECT_EQ(bound.result(), "");
        advance(1);
        EXPECT_EQ(bound.result(), "successful");
    }

    TEST_F(CControlFlowTest, TryCatch)
    {
        // Both arguments come with their attribute tags, so that a missing command can be passed
        // as a NULL element.
        const auto tryCatch = [](const std::string& tried, const std::string& caught) {
            return element("CCmdTryCatch", tried + caught);
        };
        EXPECT_EQ(
            start(script({ tryCatch(as("CommandTry", fail()), as("CommandCatch", setVariable("c", 1))) })).result(),
            "successful");
        // A catch that fails makes the whole fail, while a NULL catch, as in the next check, turns
        // the failed try into a success.
        EXPECT_EQ(start(script({ tryCatch(as("CommandTry", fail()), as("CommandCatch", fail())) })).result(), "failed");
        EXPECT_EQ(
            start(script({ tryCatch(as("CommandTry", fail()), held("CommandCatch", "NULL")) })).result(), "successful");
        CScriptRun& run = start(
            script({ tryCatch(as("CommandTry", setVariable("t", 1)), as("CommandCatch", setVariable("c", 1))) }));
        EXPECT_EQ(run.result(), "successful");
        // A try that succeeds leaves the catch unrun, so c is never set.
        EXPECT_FALSE(run.hasVariable("c"));
    }

    TEST_F(CControlFlowTest, ConditionalBranchesOnTheCheck)
    {
        // Only the check is renamed here. The branches arrive with their tags, because an absent
        // branch is still written, as NULL.
        const auto conditional
            = [](const std::string& check, const std::string& onSuccess, const std::string& onFailure) {
                  return element("CCmdConditional", as("CommandCheck", check) + onSuccess + onFailure);
              };
        // The check fails and its branch is NULL: the result is successful, since the check only
        // chooses the branch and does not decide the result itself.
        CScriptRun& failedCheck = start(script(
            { conditional(fail(), as("CommandSuccessful", setVariable("s", 1)), held("CommandFailed", "NULL")) }));
        EXPECT_EQ(failedCheck.result(), "successful");
        EXPECT_FALSE(failedCheck.hasVariable("s"));

        CScriptRun& passed = start(script({ conditional(setVariable("c", 1),
            as("CommandSuccessful", setVariable("s", 1)), as("CommandFailed", setVariable("f", 1))) }));
        EXPECT_EQ(passed.result(), "successful");
        EXPECT_TRUE(passed.hasVariable("s"));
        EXPECT_FALSE(passed.hasVariable("f"));

        // Here and in the next check the chosen branch fails, and that failure becomes the result,
        // whichever way the check went.
        CScriptRun& branch
            = start(script({ conditional(fail(), held("CommandSuccessful", "NULL"), as("CommandFailed", fail())) }));
        EXPECT_EQ(branch.result(), "failed");
        EXPECT_EQ(start(script({ conditional(
                            setVariable("c", 1), as("CommandSuccessful", fail()), held("CommandFailed", "NULL")) }))
                      .result(),
            "failed");

        // A conditional without its failure branch element does not load.
        EXPECT_FALSE(start(
            script({ element("CCmdConditional", as("CommandCheck", fail()) + held("CommandSuccessful", "NULL")) }))
                         .mLoaded);
    }

    TEST_F(CControlFlowTest, TheFirstDefinitionStaysAndCallsMayComeFirst)
    {
        // The first call stands ahead of both definitions and still finds f; had it failed, the
        // script would have stopped there with x unset.
        CScriptRun& run = start(script({ call("f"), define("f", setVariable("x", 1)), call("f"),
            define("f", setVariable("x", 2)), setVariable("after", 1) }));
        EXPECT_EQ(run.result(), "failed");
        // The value is 1, from the first body. The second body would have left 2.
        EXPECT_EQ(run.variable("x"), 1.0);
        EXPECT_FALSE(run.hasVariable("after"));
        // The end of the script empties its function table.
        EXPECT_EQ(CMDI::CCmdFunctionDefine::getTableCount(), 0U);
    }

    TEST_F(CControlFlowTest, CallsOfUnknownFunctionsFail)
    {
        // Functions belong to their session.
        CScriptRun& other = start(script({ define("f", setVariable("x", 1)), wait(1000) }));
        CScriptRun& run = start(script({ call("f") }));
        EXPECT_EQ(run.result(), "failed");
        EXPECT_THAT(linesWith("CMDI", "No Function!"), ElementsAre("CCmdFunctionExecute: No Function!"));
        advance(1000);
        EXPECT_EQ(other.result(), "successful");
    }

    TEST_F(CControlFlowTest, ACallOfAFunctionThatIsRunningFails)
    {
        // The body is one command shared by all calls: a second call while it
        // runs would take its report away from the first.
        setCmdiLevel(TCSI::eTraceError);
        // Command1 starts f, which waits 100 ms, and the call in Command2 fails at once. The
        // parallel command still waits for the first call, so the failure shows only at 100 ms.
        CScriptRun& sideBySide = start(script({ define("f", wait(100)),
            element("CCmdParallel", as("Command1", call("f")) + as("Command2", call("f"))) }));
        EXPECT_EQ(sideBySide.result(), "");
        advance(100);
        EXPECT_EQ(sideBySide.result(), "failed");
        EXPECT_THAT(linesWith("CMDI", "running"), ElementsAre("CCmdFunctionExecute: Function: f is running already!"));

        // A function that calls itself ends instead of starting itself over.
        const std::string body
            = element("CCmdComposite", "<Commands SIZE=\"2\">" + increment("n") + call("g") + "</Commands>");
        // g raises n to 1 and calls g, which is running, so the inner call fails and takes the
        // composite with it. A restart would have raised n further.
        CScriptRun& recursive = start(script({ define("g", body), setVariable("n", 0), call("g") }));
        advance(10);
        EXPECT_EQ(recursive.result(), "failed");
        EXPECT_EQ(recursive.variable("n"), 1.0);
    }

    TEST_F(CControlFlowTest, FromFileIncludesTheFileReadWhenTheScriptIsBound)
    {
        mFiles->files["inc.xml"] = script({ setVariable("x", 5) });
        // The wait leaves 100 ms between the start, when the file is read, and the moment the
        // include runs; the file is replaced in between.
        CScriptRun& run = start(script({ wait(100), include("inc.xml") }));
        // Changes after the start do not count.
        mFiles->files["inc.xml"] = script({ setVariable("x", 6) });
        advance(100);
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("x"), 5.0);
    }

    TEST_F(CControlFlowTest, FromFileOfAMissingFileFailsWhenItRuns)
    {
        CScriptRun& run = start(script({ wait(100), include("missing.xml") }));
        // The error line is there right after the start, but the script fails only when the
        // include is reached at 100 ms.
        EXPECT_THAT(linesWith("CMDI", "Failed"), ElementsAre("Failed to load: missing.xml"));
        EXPECT_EQ(run.result(), "");
        advance(100);
        EXPECT_EQ(run.result(), "failed");
    }

    TEST_F(CControlFlowTest, AFileThatIncludesItselfIsNotReadAgain)
    {
        // The inner include spells the name with a drive and in capitals, yet it counts as the
        // same file.
        mFiles->files["self.xml"] = script({ increment("n"), include("V:SELF.xml") });
        CScriptRun& run = start(script({ setVariable("n", 0), include("self.xml") }));
        EXPECT_THAT(linesWith("CMDI", "Failed"), ElementsAre("Failed to load: V:SELF.xml (it includes itself)"));
        EXPECT_EQ(run.result(), "failed");
        // The one increment shows that the file's commands ran once, up to the include that
        // failed.
        EXPECT_EQ(run.variable("n"), 1.0);
    }

    TEST_F(CControlFlowTest, IncludesNestDeeperThanTheLimitAreNotRead)
    {
        // 30 files exist, so f16.xml is refused for its depth and not because it is missing.
        for (int i = 0; i < 30; ++i)
            mFiles->files["f" + std::to_string(i) + ".xml"]
                = script({ increment("n"), include("f" + std::to_string(i + 1) + ".xml") });
        CScriptRun& run = start(script({ setVariable("n", 0), include("f0.xml") }));
        EXPECT_THAT(
            linesWith("CMDI", "Failed"), ElementsAre("Failed to load: f16.xml (includes nested deeper than 16)"));
        EXPECT_EQ(run.result(), "failed");
        // f0 to f15 are read and each adds 1, which gives 16 before the include of f16.xml fails.
        EXPECT_EQ(run.variable("n"), 16.0);
    }

    TEST_F(CControlFlowTest, CanonicalNamesFoldSpellings)
    {
        // The drive, the "." step and a folder undone by ".." drop out, backslashes and doubled
        // slashes become one slash, and letters become small. The "|" stays.
        EXPECT_EQ(CMDI::CCmdFromFile::canonicalName("V:\\Scripts\\.\\A.xml"), "scripts/a.xml");
        EXPECT_EQ(CMDI::CCmdFromFile::canonicalName("scripts//x\\..\\a.XML"), "scripts/a.xml");
        EXPECT_EQ(CMDI::CCmdFromFile::canonicalName("Scripts.zip|Enter.xml"), "scripts.zip|enter.xml");
    }

    TEST_F(CControlFlowTest, EchoShowsTheProgressLinesOfAScriptFromAFile)
    {
        // Only b and CCmdEchoOff start while the echo is on. CCmdEchoOn itself, a and c leave no
        // line.
        mFiles->files["echo.xml"] = script({ setVariable("a", 1), element("CCmdEchoOn"), setVariable("b", 1),
            element("CCmdEchoOff"), setVariable("c", 1) });
        CScriptRun& run = startFile("echo.xml");
        EXPECT_EQ(run.result(), "successful");
        std::vector<std::string> executing;
        // Each line is cut at "executing:  ", so that whatever stands before it does not enter the
        // comparison.
        for (const std::string& line : linesWith("echo.xml", "executing:  "))
            executing.push_back(line.substr(line.find("executing:  ")));
        EXPECT_THAT(executing,
            ElementsAre("executing:  CCmdSetVariable  Name=\"b\"  Value=1.000000e+00 ", "executing:  CCmdEchoOff"));

        // In a script that was not started from a file both commands fail.
        EXPECT_EQ(start(script({ element("CCmdEchoOn") })).result(), "failed");
        EXPECT_EQ(start(script({ element("CCmdEchoOff") })).result(), "failed");
    }

    TEST_F(CControlFlowTest, AbortSessionEndsTheScriptAsFailed)
    {
        // The abort comes at 10 ms, and the command behind it no longer runs.
        CScriptRun& run = start(script({ wait(10), element("CCmdAbortSession"), setVariable("x", 1) }));
        advance(10);
        EXPECT_EQ(run.result(), "failed");
        EXPECT_FALSE(run.hasVariable("x"));
    }

} // namespace
} // namespace CMDITest
