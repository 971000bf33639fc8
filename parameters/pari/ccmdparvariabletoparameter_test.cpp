/*
 * Checks the commands that carry values between session variables and parameters, in both
 * directions. Each test builds a script from XML elements, runs it with start() and reads the
 * session's variables, the requests an owner saw, the announcements a listener saw or the trace
 * lines. Scripts that watch a parameter end in a wait, since a watcher lives only as long as its
 * script; advance() then moves the time on to let the wait or a timeout run out.
 */
#include "parameters/pari/ccmdparvariabletoparameter.h"

#include "parameters/pari/ccmdparparametertovariable.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paricommandtestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace PARI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class SessionVariableCommandsTest : public CParameterScriptTest {
    protected:
        static std::string command(
            const char* type, const std::string& paramName, const std::string& variable, const std::string& more = "")
        {
            return element(type, text("ParamName", paramName) + text("Variable", variable) + more);
        }
        static std::string toParameter(const std::string& paramName, const std::string& variable)
        {
            return command("CCmdPARVariableToParameter", paramName, variable);
        }
        // The timeout is fixed at 100 ms, which is what a test has to advance to see an
        // unconfirmed request fail.
        static std::string toParameterConfirmed(const std::string& paramName, const std::string& variable)
        {
            return element("CCmdPARVariableToParameterConfirmed",
                value("TimeoutMs", "100") + text("ParamName", paramName) + text("Variable", variable));
        }
        static std::string toVariable(const std::string& paramName, const std::string& variable, bool permanently)
        {
            return command(
                "CCmdPARParameterToVariable", paramName, variable, value("UpdatePermanently", permanently ? "1" : "0"));
        }
        // Parameter and variable are fixed: a double vector parameter, as the command demands, and
        // the variable "x".
        static std::string traceParameter(std::int32_t size, std::int32_t sampleMs)
        {
            return command("CCmdPARVariableToTraceParameter", "ZEL_NEEDLE_WIDTH_RANGE", "x",
                value("Size", std::to_string(size)) + value("SampleTimeMs", std::to_string(sampleMs)));
        }
        // Formats the expected samples through the same valueText() as other parameter values, so
        // the tests need not spell out the number format.
        static std::string vectorText(const std::vector<double>& values)
        {
            const CParameterPtr parameter(new CParameter(ZEL_NEEDLE_WIDTH_RANGE, new CVariant(values)));
            return valueText(parameter.get());
        }
        CListener& listen(PARAM_ID id)
        {
            // The listener is made inside owners(), and a second call replaces the first listener
            // together with what it had collected.
            on(owners(), [&] {
                mListener = std::make_unique<CListener>();
                mListener->listenToParameter(id, true);
            });
            return *mListener;
        }
        void TearDown() override
        {
            // Needs owners() to be running still, so it comes before the base TearDown().
            on(owners(), [&] { mListener.reset(); });
            CParameterScriptTest::TearDown();
        }

        std::unique_ptr<CListener> mListener;
    };

    // The two conversions of a variable: truncating for a plain request,
    // through the nearest float for a confirmed one.
    TEST_F(SessionVariableCommandsTest, VariablesConvertByTheDeclaredType)
    {
        // The column "rounding" differs from "truncating" only for the bool, where 0.5 and 0.7
        // become 1. An int is cut in both: 0.7 gives 0 and -2.9 gives -2. A float keeps its
        // fraction.
        struct CCase {
            double variable;
            PARAM_ID id;
            const char* truncating;
            const char* rounding;
        } const cases[] = {
            { 0.5, SEW_SEGMENT_CHANGE, "0 ", "1 " },
            { 0.7, SEW_SEGMENT_CHANGE, "0 ", "1 " },
            { 0.7, SEW_MAX_SPEED, "0 ", "0 " },
            { -2.9, SEW_MAX_SPEED, "-2 ", "-2 " },
            { 2.5, SEW_COMBINATION_SCALE_X, "2.500000e+00 ", "2.500000e+00 " },
        };
        // This owner confirms what it takes, so the confirmed command ends by itself and no time
        // has to be advanced.
        COwner& owner = own({ SEW_SEGMENT_CHANGE, SEW_MAX_SPEED, SEW_COMBINATION_SCALE_X }, true);
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.variable) + " " + getParameterName(c.id));
            const std::string paramName = getParameterName(c.id);
            EXPECT_EQ(start(script({ setVariable("v", c.variable), toParameter(paramName, "v"),
                                toParameterConfirmed(paramName, "v") }))
                          .result(),
                "successful");
            // One request per command in script order, the plain one first.
            EXPECT_THAT(owner.take(), ElementsAre(CSeen { c.id, c.truncating }, CSeen { c.id, c.rounding }));
        }
    }

    TEST_F(SessionVariableCommandsTest, VariableToParameterFailures)
    {
        // EBY_MAX_SPEED is left out on purpose of the "No Receiver" case, and the owner takes
        // requests without confirming them.
        own({ SEW_MAX_SPEED, SEW_PATTERN_ID }, false);
        // First there are no variables at all, then there are some but not "v"; both end in the
        // same trace text.
        EXPECT_EQ(start(script({ toParameter("SEW_MAX_SPEED", "v") })).result(), "failed");
        EXPECT_EQ(start(script({ setVariable("w", 1), toParameter("SEW_MAX_SPEED", "v") })).result(), "failed");
        EXPECT_EQ(start(script({ setVariable("v", 1), toParameter("SEW_PATTERN_ID", "v") })).result(), "failed");
        EXPECT_EQ(start(script({ setVariable("v", 1), toParameter("EBY_MAX_SPEED", "v") })).result(), "failed");
        EXPECT_EQ(start(script({ toParameterConfirmed("SEW_MAX_SPEED", "v") })).result(), "failed");
        CScriptRun& unconfirmed = start(script({ setVariable("v", 1), toParameterConfirmed("SEW_MAX_SPEED", "v") }));
        // Exactly the command's timeout, after which the wait is given up.
        advance(100);
        EXPECT_EQ(unconfirmed.result(), "failed") << "the owner does not confirm";
        // Six scripts fail but four lines appear: the confirmed command traces neither a missing
        // variable nor a timeout.
        EXPECT_THAT(commandLines(),
            ElementsAre("CCmdPARVariableToParameter: Invalid VariableName: v",
                "CCmdPARVariableToParameter: Invalid VariableName: v",
                "CCmdPARVariableToParameter: Param: SEW_PATTERN_ID is not numerical!",
                "CCmdPARVariableToParameter: No Receiver for ParamName: EBY_MAX_SPEED"));
    }

    TEST_F(SessionVariableCommandsTest, ARequestWatcherTakesEveryRequestAndCountsAsItsReceiver)
    {
        // The watcher has to come before the request in the script, as it acts as the receiver
        // without which the request would fail. The wait keeps the script, and with it the
        // watcher, alive.
        CScriptRun& run = start(script({ command("CCmdPARChangeParameterRequestToVariable", "SEW_MAX_SPEED", "r"),
            element("CCmdPARChangeParameter", text("ParamName", "SEW_MAX_SPEED") + variant("ParamValue", LONG, "42")),
            wait(100) }));
        EXPECT_EQ(run.variable("r"), 42.0) << "the watcher takes the request nobody owns";
        // A request from outside the script reaches the watcher as well.
        request(new CParameter(SEW_MAX_SPEED, new CVariant(7)));
        EXPECT_EQ(run.variable("r"), 7.0);
        advance(100);
        EXPECT_EQ(run.result(), "successful");
        // The end of the script cancels the watcher.
        request(new CParameter(SEW_MAX_SPEED, new CVariant(8)));
        EXPECT_EQ(run.variable("r"), 7.0);

        // The type is checked when the command is executed, so a string parameter fails without
        // any request being made.
        EXPECT_EQ(start(script({ command("CCmdPARChangeParameterRequestToVariable", "SEW_PATTERN_ID", "r") })).result(),
            "failed");
        EXPECT_THAT(commandLines(),
            ElementsAre("CCmdPARChangeParameterRequestToVariable: Param: SEW_PATTERN_ID is not numerical!"));
    }

    TEST_F(SessionVariableCommandsTest, CheckToVariableKeepsAFlag)
    {
        // The flag is written as soon as the command runs, 0 while there is no value to compare,
        // and then follows each announcement: 5 matches and gives 1, 6 gives 0.
        CScriptRun& run = start(script(
            { command("CCmdPARCheckParameterToVariable", "SEW_MAX_SPEED", "ok", variant("ParamValue", LONG, "5")),
                wait(1000) }));
        EXPECT_EQ(run.variable("ok"), 0.0) << "never published";
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(5)));
        EXPECT_EQ(run.variable("ok"), 1.0);
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(6)));
        EXPECT_EQ(run.variable("ok"), 0.0);
        advance(1000);
        EXPECT_EQ(run.result(), "successful");
    }

    TEST_F(SessionVariableCommandsTest, ParameterToVariableReadsItsLayerAndBelow)
    {
        // Three layers with three different values, so the number read tells the layer: default 1,
        // user 2, temp 3. EBY_MAX_SPEED has a default only.
        auto* layered = new CParameter(SEW_MAX_SPEED, new CVariant(1));
        layered->setUserValue(new CVariant(2));
        layered->setTempValue(new CVariant(3));
        publish(layered);
        publish(new CParameter(EBY_MAX_SPEED, new CVariant(10)));
        CScriptRun& run = start(
            script({ toVariable("SEW_MAX_SPEED::DEFAULT", "d", false), toVariable("SEW_MAX_SPEED::USER", "u", false),
                toVariable("SEW_MAX_SPEED", "t", false), toVariable("EBY_MAX_SPEED::USER", "e", false) }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("d"), 1.0);
        EXPECT_EQ(run.variable("u"), 2.0);
        EXPECT_EQ(run.variable("t"), 3.0);
        EXPECT_EQ(run.variable("e"), 10.0) << "User falls through to Default";

        // A layer the parser does not know reads the Temp layer, as a name without one.
        CScriptRun& bogus = start(script({ toVariable("SEW_MAX_SPEED::BOGUS", "b", false) }));
        EXPECT_EQ(bogus.result(), "successful");
        EXPECT_EQ(bogus.variable("b"), 3.0);
        // An unknown parameter name fails even with a known layer, and the trace shows the name
        // including its layer.
        EXPECT_EQ(start(script({ toVariable("NO_SUCH::USER", "n", false) })).result(), "failed");
        EXPECT_THAT(commandLines(), ElementsAre("CCmdPARParameterToVariable: Invalid ParamName: NO_SUCH::USER"));
    }

    TEST_F(SessionVariableCommandsTest, ParameterToVariableOfANonNumberTracesAtInfo)
    {
        // The command reports a value that is not a number at Info, so the area must let that
        // level through.
        CMDI::getTraceArea().setLevel(TCSI::eTraceInfo);
        publish(new CParameter(SEW_PATTERN_ID, new CVariant("P1")));
        EXPECT_EQ(start(script({ toVariable("SEW_PATTERN_ID", "p", false) })).result(), "failed");
        EXPECT_EQ(start(script({ toVariable("SEW_PATTERN_ID", "p", true) })).result(), "failed") << "no variable yet";
        // With the variable already there, a permanent copy does not fail: it leaves the 4 as it
        // is and goes on listening.
        CScriptRun& kept = start(script({ setVariable("p", 4), toVariable("SEW_PATTERN_ID", "p", true), wait(100) }));
        EXPECT_EQ(kept.variable("p"), 4.0);
        std::size_t infos = 0;
        for (const CLine& line : lines("CMDI"))
            if (line.text == "CCmdPARParameterToVariable: Parameter: SEW_PATTERN_ID is NULL or not numerical!"
                && line.type == TCSI::eTraceInfo)
                ++infos;
        // One line for each of the three commands, although only two of the scripts failed.
        EXPECT_EQ(infos, 3u);
        // A number announced later reaches the variable; a text is no number.
        publish(new CParameter(SEW_PATTERN_ID, new CVariant("P2")));
        EXPECT_EQ(kept.variable("p"), 4.0);
        advance(100);
        EXPECT_EQ(kept.result(), "successful");
    }

    TEST_F(SessionVariableCommandsTest, PermanentCopiesFollowEveryNotification)
    {
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(1)));
        // The two copies differ only in their permanent flag. After the value 2 is published, "s"
        // has followed while "once" still holds 1.
        CScriptRun& run = start(
            script({ toVariable("SEW_MAX_SPEED", "s", true), toVariable("SEW_MAX_SPEED", "once", false), wait(100) }));
        EXPECT_EQ(run.variable("s"), 1.0);
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(2)));
        EXPECT_EQ(run.variable("s"), 2.0);
        EXPECT_EQ(run.variable("once"), 1.0);
    }

    TEST_F(SessionVariableCommandsTest, InstancesCountTheLiveParameterObjects)
    {
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(1)));
        // The layer in the name is accepted, although the count is about the objects of the
        // parameter and not about one layer.
        CScriptRun& run = start(script({ command("CCmdPARParameterInstancesToVariable", "SEW_MAX_SPEED::USER", "n") }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("n"), static_cast<double>(CParameter::getInstanceCount(SEW_MAX_SPEED)));
        // The comparison above would also hold for 0 on both sides, so this makes sure that the
        // published object is counted.
        EXPECT_GE(run.variable("n"), 1.0);
    }

    TEST_F(SessionVariableCommandsTest, ChangedPublishesTheDefaultAndTheClampedTemp)
    {
        const std::string limits = text("VariableDefault", "d") + text("VariableMin", "lo") + text("VariableMax", "hi");
        // The temp value 2000 lies beyond the upper limit 1000 and is announced as 1000, while the
        // default 500 is within the limits and stays.
        CScriptRun& run = start(script({ setVariable("v", 2000), setVariable("d", 500), setVariable("lo", 0),
            setVariable("hi", 1000), command("CCmdPARVariableToParameterChanged", "SEW_MAX_SPEED", "v", limits) }));
        EXPECT_EQ(run.result(), "successful");
        CParameterPtr announced = getParameter(SEW_MAX_SPEED);
        ASSERT_FALSE(announced.isNull());
        EXPECT_EQ(announced->getValue(LAYER_DEFAULT, false)->getInt(), 500);
        EXPECT_EQ(announced->getValue(LAYER_TEMP, false)->getInt(), 1000);
        announced.reset();

        // No variable is set in this script, so the command fails before it converts anything and
        // leaves no trace line.
        EXPECT_EQ(start(script({ command("CCmdPARVariableToParameterChanged", "SEW_MAX_SPEED", "v",
                            text("VariableMin", "lo") + text("VariableMax", "hi")) }))
                      .result(),
            "failed")
            << "no variables at all";
        // A string parameter takes no number. "v" is used as the value and as the upper limit, and
        // each use traces a line; "lo" does not exist and is passed over silently. The command
        // succeeds all the same and announces the parameter without a value.
        EXPECT_EQ(start(script({ setVariable("v", 1),
                            command("CCmdPARVariableToParameterChanged", "SEW_PATTERN_ID", "v",
                                text("VariableMin", "lo") + text("VariableMax", "v")) }))
                      .result(),
            "successful");
        EXPECT_THAT(commandLines(),
            ElementsAre("CCmdPARVariableToParameterChanged: Param is not numerical!",
                "CCmdPARVariableToParameterChanged: Param is not numerical!"));
        EXPECT_EQ(latest(SEW_PATTERN_ID), "NULL");
    }

    TEST_F(SessionVariableCommandsTest, TraceParameterKeepsAWindowOfSamples)
    {
        CListener& listener = listen(ZEL_NEEDLE_WIDTH_RANGE);
        std::vector<std::string> setting;
        // These assignments stand before the trace command in the script and are still recorded,
        // because recording begins when the script is prepared, not when the command's turn comes.
        for (double x : { 1.0, 2.0, 3.0, 4.0, 5.0 })
            setting.push_back(setVariable("x", x));
        std::vector<std::string> window = setting;
        // Five changes with a size of 3 leave the last three: 3, 4, 5.
        window.push_back(traceParameter(3, 0));
        EXPECT_EQ(start(script(window)).result(), "successful");
        // Setting "x" to 1 a second time is no change and adds no sample, so the history is 1, 2.
        // With size -1 the first repetition announces these and clears them, and the second
        // announces an empty vector.
        std::vector<std::string> once = { setVariable("x", 1), setVariable("x", 1), setVariable("x", 2),
            element("CCmdRepeat",
                value("RepeatCount", "2") + value("AbortOnFailure", "1")
                    + "<CommandRepeat TYPE=\"CCmdPARVariableToTraceParameter\">"
                    + text("ParamName", "ZEL_NEEDLE_WIDTH_RANGE") + text("Variable", "x") + value("Size", "-1")
                    + value("SampleTimeMs", "0") + "</CommandRepeat>") };
        EXPECT_EQ(start(script(once)).result(), "successful");
        EXPECT_THAT(listener.take(),
            ElementsAre(CSeen { ZEL_NEEDLE_WIDTH_RANGE, vectorText({ 3.0, 4.0, 5.0 }) },
                CSeen { ZEL_NEEDLE_WIDTH_RANGE, vectorText({ 1.0, 2.0 }) },
                CSeen { ZEL_NEEDLE_WIDTH_RANGE, vectorText({}) }));
    }

    TEST_F(SessionVariableCommandsTest, TraceParameterSamplesOnItsTimer)
    {
        CListener& listener = listen(ZEL_NEEDLE_WIDTH_RANGE);
        // The timer starts with the script's preparation, so it ticks during the wait at 100, 200
        // and 300 ms. The next tick would come at 400 ms, after the command has run at 350 ms,
        // which leaves three samples of 5; size 0 keeps them all.
        CScriptRun& run = start(script({ setVariable("x", 5), wait(350), traceParameter(0, 100) }));
        advance(350);
        EXPECT_EQ(run.result(), "successful");
        EXPECT_THAT(listener.take(), ElementsAre(CSeen { ZEL_NEEDLE_WIDTH_RANGE, vectorText({ 5.0, 5.0, 5.0 }) }));

        // An int parameter cannot hold the samples, which shows only when the command is executed.
        EXPECT_EQ(start(script({ command("CCmdPARVariableToTraceParameter", "SEW_MAX_SPEED", "x",
                            value("Size", "0") + value("SampleTimeMs", "0")) }))
                      .result(),
            "failed");
        EXPECT_THAT(
            commandLines(), ElementsAre("CCmdPARVariableToTraceParameter: Not a VECT_DOUBLE Parameter: SEW_MAX_SPEED"));
    }

} // namespace
} // namespace PARI::test
