/*
 * Tests the parameter script commands end to end: scripts are built as text, loaded and run, and
 * judged by their result and by the lines the commands trace. A small builder makes the script
 * elements, and a table of scenarios covers the commands that finish by one script and a few
 * outside events. Separate tests follow for what the table cannot express, such as a second
 * execution, the requests an owner saw, or the written form of a command. Time passes only through
 * advance(), so the timeouts are exact to the millisecond.
 */
#include "parameters/pari/ccmdparchangeparameter.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/paricommandtestsupport.h"
#include "parameters/testing/paritestsupport.h"
#include "messaging/cmdi/icmdfactory.h"
#include "trace/seri/cobj2xmlenvstreamer.h"
#include "trace/seri/cstringbufferwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PARI::test {

// Script elements of the commands of this family.
struct CParameterScripts {
    using S = CParameterScriptTest;

    static std::string name(PARAM_ID id) { return S::text("ParamName", getParameterName(id)); }
    static std::string intValue(std::int32_t v) { return S::variant("ParamValue", LONG, std::to_string(v)); }
    // An EMPTY variant reads as a null mValue, which is how a script asks for no value; it is not
    // the same as leaving a number at 0.
    static std::string noValue() { return S::variant("ParamValue", EMPTY); }
    static std::string timeout(std::int32_t ms) { return S::value("TimeoutMs", std::to_string(ms)); }

    // Takes the name as text where the other builders take an id, so that a script can also name a
    // parameter that does not exist.
    static std::string change(const std::string& paramName, const std::string& paramValue)
    {
        return S::element("CCmdPARChangeParameter", S::text("ParamName", paramName) + paramValue);
    }
    // The elements stand in the order in which the command's attributes() lists them: timeout,
    // name, then value. The other builders here keep to the same rule.
    static std::string confirmed(std::int32_t ms, PARAM_ID id, const std::string& paramValue)
    {
        return S::element("CCmdPARChangeParameterConfirmed", timeout(ms) + name(id) + paramValue);
    }
    static std::string check(std::int32_t ms, PARAM_ID id, const std::string& paramValue)
    {
        return S::element("CCmdPARCheckParameter", timeout(ms) + name(id) + paramValue);
    }
    static std::string checkChange(std::int32_t ms, PARAM_ID id, const std::string& paramValue)
    {
        return S::element("CCmdPARCheckChangeParameter", timeout(ms) + name(id) + paramValue);
    }
    static std::string compare(std::int32_t ms, PARAM_ID id, const std::string& comparison, float target)
    {
        return S::element("CCmdPARCompareParameter",
            timeout(ms) + name(id) + S::text("Comparison", comparison) + S::value("TargetValue", S::number(target)));
    }
    // The values come as one string that may join several elements, for example ParamValue
    // followed by ParamMinValue and ParamMaxValue.
    static std::string changed(PARAM_ID id, const std::string& values)
    {
        return S::element("CCmdPARParameterChanged", name(id) + values);
    }

    static CParameter* intParam(PARAM_ID id, std::int32_t v) { return new CParameter(id, new CVariant(v)); }
    // A parameter as a message may carry it: read without any layer value.
    static CParameterPtr valueless(PARAM_ID id)
    {
        // Stays null when the text yields no parameter. The function then returns a null pointer,
        // which the scenario using it checks before sending the request.
        CParameter* read = nullptr;
        CParameter::CStreamer in(&read);
        test::read(test::EForm::eCompact,
            "<root>\r\n<Parameter ID=\"1\" VERSION=\"0\"><ID>" + std::to_string(id)
                + "</ID></Parameter>\r\n</root>\r\n",
            in);
        // Takes its own reference before the reader's is released below. In the other order the
        // last reference could be gone before the object is returned.
        CParameterPtr held(read);
        if (read != nullptr)
            read->release();
        return held;
    }
};

namespace {

    using ::testing::ElementsAre;
    using ::testing::HasSubstr;
    using ::testing::IsEmpty;
    using ::testing::Not;
    using P = CParameterScripts;
    using S = CParameterScriptTest;

    // ---- change, confirm, check and compare ------------------------------------------

    struct CScenario {
        // Becomes part of the test's name in GoogleTest, so it has to be unique in the table and
        // made of letters, digits or underscores.
        const char* name;
        // Runs before the script starts, to publish a first value or to set up an owner. It is
        // called without a check and must not be empty; use nothing() when there is nothing to
        // prepare.
        std::function<void(S&)> arrange;
        std::vector<std::string> commands;
        // After the start, before the result is checked.
        std::function<void(S&, CScriptRun&)> act;
        // The final result, "successful" or "failed". While a script is still running its result
        // is an empty string, which the scenarios use to prove that a command waits.
        const char* result;
        // The exact lines the commands trace, in order. An empty list is a test too: an unexpected
        // line fails the scenario.
        std::vector<std::string> lines;
    };

    // Fills the arrange step of scenarios that start with nothing published and no owner.
    void nothing(S&) {}

    const std::vector<CScenario>& scenarios()
    {
        // Built once, on the first call. The table outlives the single tests, so its lambdas
        // capture nothing and get the running fixture and script passed in.
        static const std::vector<CScenario> table = {
            { "ConfirmedSucceedsAtOnceWhenTheOwnerHoldsTheValue",
                [](S& t) {
                    // The owner set up with false announces nothing, so the success can come only
                    // from the value already published: 700 is requested and 700 is the latest.
                    t.publish(P::intParam(SEW_MAX_SPEED, 700));
                    t.own({ SEW_MAX_SPEED }, false);
                },
                { P::confirmed(1000, SEW_MAX_SPEED, P::intValue(700)) }, nullptr, "successful", {} },
            { "ConfirmedWaitsForTheOwnersAnnouncement",
                [](S& t) {
                    // Starting from 600 rules out an immediate match. The owner set up with true
                    // announces the requested 700, and that completes the command.
                    t.publish(P::intParam(SEW_MAX_SPEED, 600));
                    t.own({ SEW_MAX_SPEED }, true);
                },
                { P::confirmed(1000, SEW_MAX_SPEED, P::intValue(700)) }, nullptr, "successful", {} },
            { "ConfirmedEndsByItsTimeout", [](S& t) { t.own({ SEW_MAX_SPEED }, false); },
                { P::confirmed(500, SEW_MAX_SPEED, P::intValue(700)) },
                [](S&, CScriptRun& run) {
                    // Checks both sides of the limit: at 499 ms of 500 the command still waits,
                    // and the one millisecond more makes it fail.
                    S::advance(499);
                    EXPECT_EQ(run.result(), "");
                    S::advance(1);
                },
                "failed", {} },
            { "ConfirmedWithTimeoutZeroTestsOnce", [](S& t) { t.own({ SEW_MAX_SPEED }, false); },
                { P::confirmed(0, SEW_MAX_SPEED, P::intValue(700)) }, nullptr, "failed", {} },
            { "ConfirmedWithoutOwnerFails", nothing, { P::confirmed(1000, SEW_MAX_SPEED, P::intValue(700)) }, nullptr,
                "failed", { "CCmdPARChangeParameterConfirmed: No Receiver for ParamName: SEW_MAX_SPEED" } },
            { "CheckWithTimeoutZeroIsAPlainTest", [](S& t) { t.publish(P::intParam(SEW_MAX_SPEED, 5)); },
                { P::check(0, SEW_MAX_SPEED, P::intValue(5)) }, nullptr, "successful", {} },
            { "CheckWithTimeoutZeroFailsAnotherValue", [](S& t) { t.publish(P::intParam(SEW_MAX_SPEED, 4)); },
                { P::check(0, SEW_MAX_SPEED, P::intValue(5)) }, nullptr, "failed", {} },
            { "CheckWithNegativeTimeoutWaitsWithoutLimit", nothing, { P::check(-1, SEW_MAX_SPEED, P::intValue(5)) },
                [](S& t, CScriptRun& run) {
                    // An hour passes without ending the command, because its timeout is -1. The
                    // announcement of 4 then shows that a wrong value does not complete it either,
                    // and 5 does.
                    S::advance(3600000);
                    t.publish(P::intParam(SEW_MAX_SPEED, 4));
                    EXPECT_EQ(run.result(), "");
                    t.publish(P::intParam(SEW_MAX_SPEED, 5));
                },
                "successful", {} },
            { "CheckChangeWithTimeoutZeroWaitsAndPassesOnTheRequest", nothing,
                { P::checkChange(0, SEW_MAX_SPEED, P::intValue(5)) },
                [](S& t, CScriptRun& run) {
                    // Here 0 means no limit, unlike in the waiting commands above, where 0 tests
                    // once and ends: this command starts a timer only for a timeout greater than
                    // 0.
                    S::advance(3600000);
                    t.request(P::intParam(SEW_MAX_SPEED, 4));
                    EXPECT_EQ(run.result(), "");
                    t.request(P::intParam(SEW_MAX_SPEED, 5));
                    // A request is not an announcement. The command passes on seeing the request
                    // for 5, although no owner took it and no value was published.
                    EXPECT_EQ(S::latest(SEW_MAX_SPEED), "no parameter") << "nobody applied anything";
                },
                "successful", {} },
            { "CheckChangeForNoValuePassesOnARequestWithoutValue", nothing,
                { P::checkChange(0, SEW_MAX_SPEED, P::noValue()) },
                [](S& t, CScriptRun& run) {
                    // A request that carries a value, 4, must not match a command that asks for
                    // none; only the request without a value below does.
                    t.request(P::intParam(SEW_MAX_SPEED, 4));
                    EXPECT_EQ(run.result(), "");
                    const CParameterPtr valueless = P::valueless(SEW_MAX_SPEED);
                    ASSERT_FALSE(valueless.isNull());
                    t.request(valueless.get());
                },
                "successful", {} },
            { "CheckChangeEndsByItsTimeout", nothing, { P::checkChange(300, SEW_MAX_SPEED, P::intValue(5)) },
                [](S&, CScriptRun&) { S::advance(300); }, "failed", {} },
            { "NullMatchesAnUnpublishedParameter", nothing, { P::check(0, SEW_MAX_SPEED, P::noValue()) }, nullptr,
                "successful", {} },
            { "NullMatchesAnEmptyValue", [](S& t) { t.publish(new CParameter(SEW_MAX_SPEED)); },
                { P::check(0, SEW_MAX_SPEED, P::noValue()) }, nullptr, "successful", {} },
            { "NullDoesNotMatchAValue", [](S& t) { t.publish(P::intParam(SEW_MAX_SPEED, 5)); },
                { P::check(0, SEW_MAX_SPEED, P::noValue()) }, nullptr, "failed", {} },
            { "AVectorNeverMatches",
                [](S& t) {
                    // The published vector holds the very numbers the command asks for, 1 and 2,
                    // yet the comparison does not count a vector as a match, so the command waits
                    // out its 200 ms and fails.
                    t.publish(new CParameter(ZEL_NEEDLE_WIDTH_RANGE, new CVariant(std::vector<double> { 1.0, 2.0 })));
                },
                { P::check(200, ZEL_NEEDLE_WIDTH_RANGE, S::variant("ParamValue", VECT_DOUBLE, "1 2")) },
                [](S&, CScriptRun&) { S::advance(200); }, "failed", {} },
            { "UnequalPassesAnUnpublishedParameter", nothing, { P::compare(0, SEW_MAX_SPEED, "!=", 3.0f) }, nullptr,
                "successful", {} },
            { "UnequalPassesAStringParameter",
                [](S& t) { t.publish(new CParameter(SEW_PATTERN_ID, new CVariant("P1"))); },
                { P::compare(0, SEW_PATTERN_ID, "!=", 0.0f) }, nullptr, "successful", {} },
            { "OtherComparisonsFailAnUnpublishedParameter", nothing, { P::compare(0, SEW_MAX_SPEED, "<", 3.0f) },
                nullptr, "failed", {} },
            { "CompareWaitsUntilTheComparisonHolds", [](S& t) { t.publish(P::intParam(SEW_MAX_SPEED, 2)); },
                { P::compare(500, SEW_MAX_SPEED, ">=", 3.0f) },
                [](S& t, CScriptRun&) { t.publish(P::intParam(SEW_MAX_SPEED, 3)); }, "successful", {} },
            { "ABadComparisonTracesAtEveryEvaluation", [](S& t) { t.publish(P::intParam(SEW_MAX_SPEED, 2)); },
                { P::compare(300, SEW_MAX_SPEED, "=>", 3.0f) },
                [](S& t, CScriptRun&) {
                    // The first trace comes from the test at the start, with 2 published, and the
                    // second from this announcement of 3. Running into the timeout adds no third
                    // line, hence exactly two lines are expected.
                    t.publish(P::intParam(SEW_MAX_SPEED, 3));
                    S::advance(300);
                },
                "failed",
                { "CCmdPARCompareParameter: Invalid Comparison: =>",
                    "CCmdPARCompareParameter: Invalid Comparison: =>" } },
            { "AnUnknownNameFails", nothing, { P::change("SEW_NO_SUCH_PARAMETER", P::intValue(1)) }, nullptr, "failed",
                { "CCmdPARChangeParameter: Invalid ParamName: SEW_NO_SUCH_PARAMETER" } },
            { "AChangeNobodyOwnsFails", nothing, { P::change("SEW_MAX_SPEED", P::intValue(1)) }, nullptr, "failed",
                { "CCmdPARChangeParameter: No Receiver for ParamName: SEW_MAX_SPEED" } },
        };
        return table;
    }

    // Joins the script fixture with GoogleTest's parameter interface, so a scenario runs with the
    // same support code as the tests written out below.
    class ParameterScenarioTest : public CParameterScriptTest, public ::testing::WithParamInterface<CScenario> {};

    TEST_P(ParameterScenarioTest, Runs)
    {
        const CScenario& scenario = GetParam();
        scenario.arrange(*this);
        CScriptRun& run = start(script(scenario.commands));
        // Stops here when the script did not load, since neither the act step nor the result would
        // mean anything without a running script.
        ASSERT_TRUE(run.mLoaded);
        // Scenarios that finish by themselves leave this step null, and calling an empty
        // std::function would throw.
        if (scenario.act)
            scenario.act(*this, run);
        EXPECT_EQ(run.result(), scenario.result);
        EXPECT_EQ(commandLines(), scenario.lines);
    }

    // Names each test after its scenario instead of its position, so inserting an entry does not
    // rename the ones after it.
    INSTANTIATE_TEST_SUITE_P(Scenarios, ParameterScenarioTest, ::testing::ValuesIn(scenarios()),
        [](const ::testing::TestParamInfo<CScenario>& info) { return info.param.name; });

    // For tests that look at more than one result: the owner's record, a repeated execution, a
    // listener, or the written text.
    class ParameterCommandsTest : public CParameterScriptTest {};

    TEST_F(ParameterCommandsTest, ChangeAsksTheOwnerAndAnnouncesNothing)
    {
        // With false the owner only records what it is asked for, which lets the last check show
        // that the command itself publishes nothing.
        COwner& owner = own({ SEW_MAX_SPEED }, false);
        EXPECT_EQ(
            start(script({ P::change("SEW_MAX_SPEED", P::intValue(900)), P::change("SEW_MAX_SPEED", P::noValue()) }))
                .result(),
            "successful");
        // A recorded number ends in a blank, "900 ", and a request without a value is recorded as
        // NULL. Both requests reach the owner, in script order.
        EXPECT_THAT(owner.take(), ElementsAre(CSeen { SEW_MAX_SPEED, "900 " }, CSeen { SEW_MAX_SPEED, "NULL" }));
        EXPECT_EQ(latest(SEW_MAX_SPEED), "no parameter");
    }

    TEST_F(ParameterCommandsTest, ConfirmedKeepsItsValueForEveryExecution)
    {
        COwner& owner = own({ SEW_MAX_SPEED }, true);
        CScriptRun& run = start(script({ P::confirmed(100, SEW_MAX_SPEED, P::intValue(700)) }));
        EXPECT_EQ(run.result(), "successful");
        // Replaces the 700 left by the first execution. Without this the second execution could
        // succeed on the old value and would not prove that the command still holds its own.
        publish(P::intParam(SEW_MAX_SPEED, 1));
        again(run);
        EXPECT_EQ(run.result(), "successful");
        // Two equal entries show that each execution sent its own request with the full value.
        EXPECT_THAT(owner.take(), ElementsAre(CSeen { SEW_MAX_SPEED, "700 " }, CSeen { SEW_MAX_SPEED, "700 " }));
    }

    TEST_F(ParameterCommandsTest, ANotificationBetweenTwoExecutionsCompletesNothing)
    {
        CScriptRun& run = start(script({ P::check(100, SEW_MAX_SPEED, P::intValue(5)) }));
        // Uses up the whole timeout, so the first execution has ended before the matching value is
        // published.
        advance(100);
        EXPECT_EQ(run.result(), "failed");
        publish(P::intParam(SEW_MAX_SPEED, 5));
        EXPECT_EQ(run.result(), "failed");
        // The stored value must stop matching before the command runs again; with 5 still the
        // latest, the second execution would pass at once and never wait.
        publish(P::intParam(SEW_MAX_SPEED, 6));
        again(run);
        // An empty result means the command runs again and the earlier failure is no longer
        // reported.
        EXPECT_EQ(run.result(), "");
        publish(P::intParam(SEW_MAX_SPEED, 5));
        EXPECT_EQ(run.result(), "successful");
    }

    TEST_F(ParameterCommandsTest, ParameterChangedAnnouncesTheValueWithItsLimits)
    {
        CListener* listener = nullptr;
        // The listener is created and registered on the owners' thread, and it is deleted there
        // again at the end of the test.
        on(owners(), [&] {
            listener = new CListener();
            listener->listenToParameter(SEW_MAX_SPEED, true);
        });
        EXPECT_EQ(
            start(
                script({ P::changed(SEW_MAX_SPEED,
                    P::intValue(800) + variant("ParamMinValue", LONG, "0") + variant("ParamMaxValue", LONG, "1000")) }))
                .result(),
            "successful");
        EXPECT_THAT(listener->take(), ElementsAre(CSeen { SEW_MAX_SPEED, "800 " }));
        // The listener's record holds only the id and the value, so the limits are read from the
        // latest published parameter.
        const CParameterPtr announced = getParameter(SEW_MAX_SPEED);
        ASSERT_FALSE(announced.isNull());
        EXPECT_EQ(announced->getMaxValue()->getInt(), 1000);
        EXPECT_EQ(announced->getMinValue()->getInt(), 0);
        on(owners(), [&] { delete listener; });
    }

    // What a command is written as: the name of its id, and the example for one
    // whose name did not resolve, without changing the command.
    TEST_F(ParameterCommandsTest, AnUnresolvedCommandIsWrittenAsTheExample)
    {
        // The position in the script is the index used below: 0 is the command with the unknown
        // name, 1 the one whose name resolves.
        CScriptRun& run = start(
            script({ P::change("SEW_NO_SUCH_PARAMETER", P::noValue()), P::compare(0, SEW_MAX_SPEED, "<", 1.0f) }));
        // Writes a single command of the loaded script to text. The flush has to come before the
        // return, so that nothing is left behind in the writer.
        auto written = [&](std::size_t index) {
            std::string out;
            SERI::CStringBufferWriter writer(out);
            SERI::CObj2XMLENVStreamer streamer(&writer);
            streamer.streamObject(*run.mExecuter->getRootCommand().getCommands()[index]);
            writer.flush();
            return out;
        };
        const std::string example = written(0);
        EXPECT_THAT(example, HasSubstr("ZEL_ACTUAL_MAX_SPEED"));
        EXPECT_THAT(example, HasSubstr("900"));
        // The cast relies on the script above, whose first command is a CCmdPARChangeParameter.
        auto& unresolved = static_cast<CCmdPARChangeParameter&>(*run.mExecuter->getRootCommand().getCommands()[0]);
        // These checks come after the writing on purpose: the example appears only in the output,
        // while the command keeps its unknown name, its missing value and no id.
        EXPECT_EQ(unresolved.getResolvedId(), kNoParameter);
        EXPECT_EQ(unresolved.mName, "SEW_NO_SUCH_PARAMETER");
        EXPECT_TRUE(unresolved.mValue.isNull());
        EXPECT_THAT(written(1), HasSubstr("SEW_MAX_SPEED"));
    }

    TEST_F(ParameterCommandsTest, ASecretRequestIsNeitherTracedNorWritten)
    {
        // Raises the level so that informational lines are recorded. At a stricter level the loop
        // below could pass merely because nothing was traced.
        CMDI::getTraceArea().setLevel(TCSI::eTraceInfo);
        own({ WIF_KNOWN_PWDS }, false);
        CScriptRun& run
            = start(script({ P::change("WIF_KNOWN_PWDS", variant("ParamValue", VECT_STRING, "\"hunter2\"")) }));
        EXPECT_EQ(run.result(), "successful");
        // Looks through every line of the area and not only those of this command, since the value
        // could also show up where the script as a whole is traced.
        for (const std::string& line : texts("CMDI"))
            EXPECT_THAT(line, Not(HasSubstr("hunter2")));
        std::string out;
        SERI::CStringBufferWriter writer(out);
        SERI::CObj2XMLENVStreamer streamer(&writer);
        streamer.streamObject(*run.mExecuter->getRootCommand().getCommands()[0]);
        writer.flush();
        EXPECT_THAT(out, Not(HasSubstr("hunter2")));
        // The mask proves that the value was written in replaced form, and that the check before
        // it did not pass on an empty output.
        EXPECT_THAT(out, HasSubstr("***"));
    }

    // The ranges of a vector: pairs of start and end, ends included; an int
    // vector compares the value truncated and ignores the tolerance.
    TEST_F(ParameterCommandsTest, InRangeVectorTestsTheRangesOfTheVector)
    {
        struct CCase {
            PARAM_ID id;
            // A last start without an end is open upwards: { 10.0 } takes 10.0 and 1.0e6 but not
            // 9.99. With { 1, 2, 5, 6 } the value 3.0 falls into the gap and 5.5 into the second
            // pair. An empty vector contains nothing.
            std::vector<double> bounds;
            // Widens a range of doubles: with 0.5 the start 10.0 admits values from 9.5, so 9.6 is
            // inside.
            double tolerance;
            double value;
            bool inside;
        } const cases[] = {
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.0, 10.0, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.0, 20.0, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.0, 15.0, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.0, 9.9, false },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.0, 20.1, false },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0, 20.0 }, 0.5, 9.6, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0 }, 0.0, 10.0, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0 }, 0.0, 1.0e6, true },
            { ZEL_NEEDLE_WIDTH_RANGE, { 10.0 }, 0.0, 9.99, false },
            { ZEL_NEEDLE_WIDTH_RANGE, { 1.0, 2.0, 5.0, 6.0 }, 0.0, 3.0, false },
            { ZEL_NEEDLE_WIDTH_RANGE, { 1.0, 2.0, 5.0, 6.0 }, 0.0, 5.5, true },
            { ZEL_NEEDLE_WIDTH_RANGE, {}, 0.0, 0.0, false },
            { ZEL_NEEDLE_TYPE_SIZES, { 10, 20 }, 0.0, 20.9, true },
            { ZEL_NEEDLE_TYPE_SIZES, { 10, 20 }, 5.0, 9.99, false },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::string(getParameterName(c.id)) + " " + std::to_string(c.value));
            // This id is published as an int vector, the other as doubles. For ints 20.9 is cut to
            // 20 and lies inside 10 to 20, while 9.99 is cut to 9 and stays outside in spite of
            // the tolerance of 5.0.
            if (c.id == ZEL_NEEDLE_TYPE_SIZES)
                publish(
                    new CParameter(c.id, new CVariant(std::vector<std::int32_t>(c.bounds.begin(), c.bounds.end()))));
            else
                publish(new CParameter(c.id, new CVariant(c.bounds)));
            // The parameter is given as its name, then "::" and a layer; the next test also uses
            // the plain name without a layer.
            const std::string command = element("CCmdPARInRangeVector",
                text("Parameter", std::string(getParameterName(c.id)) + "::USER") + value("Value", number(c.value))
                    + value("Tolerance", number(c.tolerance)));
            EXPECT_EQ(start(script({ command })).result(), c.inside ? "successful" : "failed");
        }
        // Checked once after the loop, for all cases together: a value outside the ranges is an
        // ordinary result and traces nothing.
        EXPECT_THAT(commandLines(), IsEmpty());
    }

    TEST_F(ParameterCommandsTest, InRangeVectorNeedsAPublishedVector)
    {
        auto inRange = [](const std::string& parameter) {
            return element(
                "CCmdPARInRangeVector", text("Parameter", parameter) + value("Value", "1") + value("Tolerance", "0"));
        };
        // Gives this parameter a plain number, so it fails for its type. ZEL_NEEDLE_WIDTH_RANGE
        // stays unpublished and fails for having no value.
        publish(new CParameter(SEW_MAX_SPEED, new CVariant(1)));
        for (const char* parameter :
            { "ZEL_NEEDLE_WIDTH_RANGE", "SEW_MAX_SPEED", "SEW_NO_SUCH", "ZEL_NEEDLE_WIDTH_RANGE::ALL" })
            EXPECT_EQ(start(script({ inRange(parameter) })).result(), "failed") << parameter;
        // The lines add up over the four scripts, one for each name in the order of the loop.
        EXPECT_THAT(commandLines(),
            ElementsAre("CCmdPARInRangeVector: Parameter is Null. Name: ZEL_NEEDLE_WIDTH_RANGE",
                "CCmdPARInRangeVector: Invalid Parameter Type (no Float or Long Vector)",
                "CCmdPARInRangeVector: Invalid Parameter Name: SEW_NO_SUCH",
                "CCmdPARInRangeVector: Parameter is Null. Name: ZEL_NEEDLE_WIDTH_RANGE::ALL"))
            << "an unknown layer names the parameter all the same";
    }

    // A script's data never stops the system: a value that does not read fails
    // the script's load, and a value of another type than the definition's is
    // no number to the commands that need one.
    TEST_F(ParameterCommandsTest, MalformedValuesFailWithoutAnAssertion)
    {
        // Each of these stops the script while it is being read, so no command runs and mLoaded is
        // false.
        for (const std::string& bad : { variant("ParamValue", LONG, "many"), variant("ParamValue", 12, "1"),
                 std::string("<ParamValue TYPE=\"NULL\"></ParamValue>") })
            EXPECT_FALSE(start(script({ P::change("SEW_MAX_SPEED", bad) })).mLoaded) << bad;
        // The refusal leaves a trace in the PARI area, so a script that does not load can be
        // explained.
        EXPECT_FALSE(texts("PARI").empty());

        // The first command announces a string for a parameter that otherwise holds a number,
        // without checking its type. The second then cannot use it, and that makes the script
        // fail.
        CScriptRun& run = start(script({ P::changed(SEW_MAX_SPEED,
                                             variant("ParamValue", STRING, "\"fast\"") + variant("ParamMinValue", EMPTY)
                                                 + variant("ParamMaxValue", EMPTY)),
            element("CCmdPARParameterToVariable",
                text("ParamName", "SEW_MAX_SPEED") + text("Variable", "v") + value("UpdatePermanently", "0")) }));
        EXPECT_EQ(run.result(), "failed");
        // The string is still the latest value here. In passes() it is not numeric, so ">" fails
        // and only "!=" succeeds.
        EXPECT_EQ(start(script({ P::compare(0, SEW_MAX_SPEED, ">", 1.0f) })).result(), "failed");
        EXPECT_EQ(start(script({ P::compare(0, SEW_MAX_SPEED, "!=", 1.0f) })).result(), "successful");
        // The same for a vector parameter: a string published in place of the vector makes the
        // range test fail.
        publish(new CParameter(ZEL_NEEDLE_WIDTH_RANGE, new CVariant("wide")));
        EXPECT_EQ(
            start(script({ element("CCmdPARInRangeVector",
                      text("Parameter", "ZEL_NEEDLE_WIDTH_RANGE") + value("Value", "1") + value("Tolerance", "0")) }))
                .result(),
            "failed");
    }

    // Each class by its name, with its attributes in order and their initial
    // values; an unresolved name is written as the example.
    TEST_F(ParameterCommandsTest, EveryCommandIsMadeByItsNameWithItsAttributes)
    {
        const std::string example = "<ParamName>ZEL_ACTUAL_MAX_SPEED</ParamName>";
        // Written without blanks, as the output is compared after they are removed; that is why
        // the tag and its v attribute run together.
        const std::string value900
            = "<ParamValuev=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE><VARIANT_VALUE>900</VARIANT_VALUE></ParamValue>";
        const std::string empty = "<ParamValuev=\"VARIANT\"><VARIANT_TYPE>0</VARIANT_TYPE></ParamValue>";
        struct CExpected {
            const char* name;
            // Has to occur in the output as one unbroken piece, which checks the order of the
            // attributes as well as their values. The confirmed command shows UNDEF instead of the
            // example because its writeTo() passes false to writeNamed(), and the compare command
            // has no example value because it passes a null one.
            std::string attributes;
        } const expected[] = {
            { "CCmdPARChangeParameter", example + value900 },
            { "CCmdPARChangeParameterConfirmed", "<TimeoutMs>0</TimeoutMs><ParamName>UNDEF</ParamName>" + empty },
            { "CCmdPARChangeParameterRequestToVariable", "<ParamName></ParamName><Variable></Variable>" },
            { "CCmdPARCheckChangeParameter", "<TimeoutMs>0</TimeoutMs>" + example + value900 },
            { "CCmdPARCheckParameter", "<TimeoutMs>0</TimeoutMs>" + example + value900 },
            { "CCmdPARCheckParameterToVariable", example + value900 + "<Variable></Variable>" },
            { "CCmdPARCompareParameter",
                "<TimeoutMs>0</TimeoutMs>" + example
                    + "<Comparison></Comparison><TargetValue>0.000000e+00</TargetValue>" },
            { "CCmdPARInRangeVector",
                "<Parameter></Parameter><Value>0.000000e+00</Value><Tolerance>0.000000e+00</Tolerance>" },
            { "CCmdPARParameterChanged",
                example + value900 + "<ParamMinValuev=\"VARIANT\"><VARIANT_TYPE>0</VARIANT_TYPE>" },
            { "CCmdPARParameterInstancesToVariable", "<ParamName></ParamName><Variable></Variable>" },
            { "CCmdPARParameterToVariable",
                "<ParamName></ParamName><Variable></Variable><UpdatePermanently>0</UpdatePermanently>" },
            { "CCmdPARParametersToTextfile", "<Filename></Filename>" },
            { "CCmdPARPushPopParameter", example + "<Push>1</Push>" },
            { "CCmdPARSendParamSet", "<Name></Name>" },
            { "CCmdPARTextToParameterChanged", "<ParamName></ParamName><Text></Text>" },
            { "CCmdPARTraceParameter",
                "<Level></Level><Text1></Text1><ParamName1></ParamName1><Factor1>1.000000e+00</Factor1>"
                "<Text2></Text2><ParamName2></ParamName2><Factor2>1.000000e+00</Factor2>" },
            { "CCmdPARVariableToParameter", "<ParamName></ParamName><Variable></Variable>" },
            { "CCmdPARVariableToParameterChanged",
                "<ParamName></ParamName><Variable></Variable><VariableMin></VariableMin><VariableMax></VariableMax>" },
            { "CCmdPARVariableToParameterConfirmed",
                "<TimeoutMs>0</TimeoutMs><ParamName></ParamName><Variable></Variable>" },
            { "CCmdPARVariableToTraceParameter",
                "<ParamName></ParamName><Variable></Variable><Size>0</Size><SampleTimeMs>0</SampleTimeMs>" },
        };
        for (const CExpected& e : expected) {
            SCOPED_TRACE(e.name);
            // Made where a script is read: its receivers belong to that thread.
            sessions().on([&] {
                // The pointer lives inside the lambda, so the command is also destroyed on the
                // thread that made it.
                std::unique_ptr<CMDI::ICmd> command(CMDI::ICmdFactory::getInstance().createCommand(e.name));
                // Leaves only the lambda when the name is unknown; the loop goes on with the next
                // command.
                ASSERT_NE(command, nullptr);
                EXPECT_STREQ(command->getClassName(), e.name);
                std::string out;
                SERI::CStringBufferWriter writer(out);
                SERI::CObj2XMLENVStreamer streamer(&writer);
                streamer.streamObject(*command);
                writer.flush();
                std::string flat;
                // Drops blanks and line breaks, so indentation and line layout do not affect the
                // comparison.
                for (char c : out)
                    if (c != '\r' && c != '\n' && c != ' ')
                        flat += c;
                EXPECT_NE(flat.find(e.attributes), std::string::npos) << flat;
            });
        }
    }

} // namespace
} // namespace PARI::test
