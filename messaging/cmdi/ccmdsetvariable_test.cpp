/*
 * Runs short scripts of variable commands and checks how they end, which values they leave and
 * which errors they trace. The static helpers turn arguments into elements, script() joins them
 * and start() runs them, so a command finds the variables set by those before it in the same
 * script. A result stays empty while a script is still waiting; tests then move time with
 * advance() or change a variable with setFromOutside() to look at both sides of the moment it
 * ends.
 */
#include "messaging/cmdi/ccmdobservevariable.h"
#include "messaging/cmdi/ccmdvaluemapping.h"
#include "messaging/msgi/cmsgvalue.h"
#include "messaging/testing/ccmdscripttest.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/tcsi/tracetypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    class CVariableCommandsTest : public CCmdScriptTest {
    protected:
        static std::string increment(const std::string& name, double by)
        {
            return element("CCmdIncrementVariable", text("Name", name) + value("Value", number(by)));
        }
        // The operands are strings because either may be a variable's name or a number such as
        // 2.5; type selects the single or the permanent calculation, which take the same
        // attributes.
        static std::string calculate(const char* type, const std::string& result, const std::string& first,
            const std::string& symbol, const std::string& second)
        {
            return element(type,
                text("NameResult", result) + text("Name1", first) + text("Calculation", symbol)
                    + text("Name2", second));
        }
        // A timeoutMs of 0 checks just once, a positive one limits the wait and -1 waits without a
        // limit.
        static std::string check(std::int32_t timeoutMs, const std::string& name, double v)
        {
            return element("CCmdCheckVariable",
                value("TimeoutMs", std::to_string(timeoutMs)) + text("Name", name) + value("Value", number(v)));
        }
        static std::string compare(
            std::int32_t timeoutMs, const std::string& first, const std::string& symbol, const std::string& second)
        {
            return element("CCmdCompareVariable",
                value("TimeoutMs", std::to_string(timeoutMs)) + text("Name1", first) + text("Comparison", symbol)
                    + text("Name2", second));
        }
        static std::string inRange(std::int32_t timeoutMs, const std::string& a, const std::string& b, double delta)
        {
            return element("CCmdCompareVariableIsInRange",
                value("TimeoutMs", std::to_string(timeoutMs)) + text("NameA", a) + text("NameB", b)
                    + value("Delta", number(delta)));
        }
        // The attribute's key is a parameter since it differs by command: CCmdSendVariable takes
        // Name, CCmdObserveVariable takes Variable.
        static std::string named(const char* type, const char* attribute, const std::string& name)
        {
            return element(type, text(attribute, name));
        }

        std::vector<std::string> errors() { return linesWith("CMDI", ": "); }
        // Callers read results right after this returns, so settle() comes last to let waiting
        // commands react to the new value first.
        void setFromOutside(CScriptRun& run, const std::string& name, double v)
        {
            run.mExecuter->setVariable(name, v);
            oxf::test::settle();
        }
    };

    TEST_F(CVariableCommandsTest, IncrementAddsToAnExistingVariableOnly)
    {
        CScriptRun& run = start(script({ setVariable("n", 3), increment("n", -1) }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("n"), 2.0);

        // Setting n makes the context, so this run gets as far as looking up m; the next script
        // sets nothing and fails earlier, for want of a context. The two error texts tell the
        // cases apart.
        CScriptRun& unknown = start(script({ setVariable("n", 3), increment("m", 1) }));
        EXPECT_EQ(unknown.result(), "failed");
        CScriptRun& noContext = start(script({ increment("m", 1) }));
        EXPECT_EQ(noContext.result(), "failed");
        EXPECT_THAT(errors(),
            ElementsAre("CCmdIncrementVariable: Variable not found!",
                "CCmdIncrementVariable: No Variable-Context available. Missing "
                "CCmdSetVariable"));
    }

    TEST_F(CVariableCommandsTest, CalculateTakesVariablesAndNumbers)
    {
        // 2.5 names no variable and is taken as a number: 4 * 2.5 = 10.
        CScriptRun& run
            = start(script({ setVariable("x", 4), calculate("CCmdCalculateVariable", "r", "x", "*", "2.5") }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("r"), 10.0);

        EXPECT_EQ(start(script({ calculate("CCmdCalculateVariable", "r", "y", "+", "1") })).result(), "failed");
        // Both operands are numbers, so the symbol is what fails here, and the missing variable
        // context goes unreported.
        EXPECT_EQ(start(script({ calculate("CCmdCalculateVariable", "r", "1", "<>", "1") })).result(), "failed");
        EXPECT_THAT(errors(),
            ElementsAre("CCmdCalculateVariable: Variable1: y or Variable2: 1 not found",
                "CCmdCalculateVariable: Invalid Calculation: <>"));
    }

    TEST_F(CVariableCommandsTest, PermanentCalculationFollowsItsOperandsButNotItsResult)
    {
        CScriptRun& run = start(script({ setVariable("s", 1), setVariable("d", 2),
            calculate("CCmdCalculateVariablePermanent", "s", "s", "+", "d"), setVariable("d", 5), wait(1000) }));
        // The calculation starts with 1 + 2 = 3; setting d to 5 runs it again on that result, 3 +
        // 5 = 8.
        EXPECT_EQ(run.variable("s"), 8.0);
        setFromOutside(run, "s", 100);
        // s is an operand as well as the result, yet writing it starts no calculation, which would
        // otherwise keep triggering itself.
        EXPECT_EQ(run.variable("s"), 100.0);
        setFromOutside(run, "d", 1);
        EXPECT_EQ(run.variable("s"), 101.0);
        advance(1000);
        EXPECT_EQ(run.result(), "successful");
        // The session goes on: so does the calculation.
        setFromOutside(run, "d", 2);
        EXPECT_EQ(run.variable("s"), 103.0);
    }

    // One operand may share the result's name, as s does in the test before; with all three equal
    // no other variable would be left to trigger the calculation.
    TEST_F(CVariableCommandsTest, PermanentCalculationRefusesThreeEqualNames)
    {
        CScriptRun& run
            = start(script({ setVariable("s", 1), calculate("CCmdCalculateVariablePermanent", "s", "s", "+", "s") }));
        EXPECT_EQ(run.result(), "failed");
        CScriptRun& missing = start(script({ calculate("CCmdCalculateVariablePermanent", "s", "a", "+", "b") }));
        EXPECT_EQ(missing.result(), "failed");
        EXPECT_THAT(errors(),
            ElementsAre("CCmdCalculateVariablePermanent: Result and both Variables have the same "
                        "name: s",
                "CCmdCalculateVariablePermanent: Variable1: a or Variable2: b not found or "
                "unknown Calculation: +"));
    }

    TEST_F(CVariableCommandsTest, CheckVariableWaitsAtMostItsTimeout)
    {
        // The scripts run side by side, each with its own v, so that setting v in one leaves the
        // others waiting.
        CScriptRun& matches = start(script({ setVariable("v", 0), check(500, "v", 1) }));
        CScriptRun& never = start(script({ setVariable("v", 0), check(500, "v", 1) }));
        CScriptRun& endless = start(script({ setVariable("v", 0), check(-1, "v", 1) }));
        CScriptRun& once = start(script({ setVariable("v", 0), check(0, "v", 1) }));
        EXPECT_EQ(once.result(), "failed");
        advance(200);
        // 2 differs from the wanted 1, so a change alone does not end the wait.
        setFromOutside(matches, "v", 2);
        EXPECT_EQ(matches.result(), "");
        setFromOutside(matches, "v", 1);
        EXPECT_EQ(matches.result(), "successful");
        // 200 + 299 = 499 ms, one short of the limit of 500; the next step reaches it.
        advance(299);
        EXPECT_EQ(never.result(), "");
        advance(1);
        EXPECT_EQ(never.result(), "failed");
        advance(20000);
        EXPECT_EQ(endless.result(), "");
        setFromOutside(endless, "v", 1);
        EXPECT_EQ(endless.result(), "successful");
        // Running out of time fails the script without tracing an error.
        EXPECT_THAT(errors(), IsEmpty());
    }

    TEST_F(CVariableCommandsTest, CheckVariableWithoutVariablesFails)
    {
        // Without a context the check fails at once: no time passes here despite the timeout of
        // 500 ms.
        EXPECT_EQ(start(script({ check(500, "v", 1) })).result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdCheckVariable: No Variable-Context available. Missing CCmdSetVariable"));
    }

    TEST_F(CVariableCommandsTest, CompareVariable)
    {
        EXPECT_EQ(start(script({ setVariable("x", 10), compare(0, "x", ">=", "10") })).result(), "successful");
        EXPECT_EQ(start(script({ setVariable("x", 9), compare(0, "x", ">=", "10") })).result(), "failed");
        // 9 < 3 is false, so the command waits; raising y to 10 makes it true, which shows that
        // the second operand is watched too.
        CScriptRun& waits = start(script({ setVariable("x", 9), setVariable("y", 3), compare(100, "x", "<", "y") }));
        setFromOutside(waits, "y", 10);
        EXPECT_EQ(waits.result(), "successful");
        EXPECT_THAT(errors(), IsEmpty());

        // Each of these runs fails before any comparison: there is no context, the symbol is
        // unknown, or z is neither variable nor number.
        EXPECT_EQ(start(script({ compare(0, "x", ">=", "10") })).result(), "failed");
        EXPECT_EQ(start(script({ setVariable("x", 1), compare(0, "x", "=!", "10") })).result(), "failed");
        EXPECT_EQ(start(script({ setVariable("x", 1), compare(0, "x", ">", "z") })).result(), "failed");
        EXPECT_THAT(errors(),
            ElementsAre("CCmdCompareVariable: Missing Variable Context", "CCmdCompareVariable: Invalid Comparison: =!",
                "CCmdCompareVariable: Variable1: x or Variable2: z not found"));
    }

    TEST_F(CVariableCommandsTest, CompareVariableIsInRangeIncludesBothBounds)
    {
        // 10 plus or minus 0.5 spans 9.5 to 10.5. These numbers have exact binary forms, so
        // testing right on the bounds is not disturbed by rounding.
        EXPECT_EQ(start(script({ setVariable("a", 9.5), setVariable("b", 10), inRange(0, "a", "b", 0.5) })).result(),
            "successful");
        EXPECT_EQ(start(script({ setVariable("a", 10.5), setVariable("b", 10), inRange(0, "a", "b", 0.5) })).result(),
            "successful");
        EXPECT_EQ(start(script({ setVariable("a", 9.4), setVariable("b", 10), inRange(0, "a", "b", 0.5) })).result(),
            "failed");
        CScriptRun& waits = start(script({ setVariable("a", 0), setVariable("b", 10), inRange(300, "a", "b", 0.5) }));
        advance(100);
        setFromOutside(waits, "a", 9.9);
        EXPECT_EQ(waits.result(), "successful");
        CScriptRun& expires = start(script({ setVariable("a", 0), setVariable("b", 10), inRange(300, "a", "b", 0.5) }));
        advance(300);
        EXPECT_EQ(expires.result(), "failed");
    }

    TEST_F(CVariableCommandsTest, ValueMappingMapsExactKeysOnly)
    {
        const std::string mapping = element("CCmdValueMapping",
            text("Name", "m") + value("Type", "0") + value("Size", "2") + value("Key", "1") + value("Value", "100")
                + value("Key", "2") + value("Value", "200"));
        const std::string map = element(
            "CCmdMapVariableValues", text("MappingName", "m") + text("Variable1", "in") + text("Variable2", "out"));
        CScriptRun& run = start(script({ mapping, setVariable("in", 2), map }));
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(run.variable("out"), 200.0);

        // 1.5 lies between the keys 1 and 2 and is neither rounded nor interpolated.
        EXPECT_EQ(start(script({ mapping, setVariable("in", 1.5), map })).result(), "failed");
        // The mapping m of the earlier scripts is not found here: each script has to run its own
        // CCmdValueMapping first.
        EXPECT_EQ(start(script({ setVariable("in", 1), map })).result(), "failed");
        EXPECT_EQ(start(script({ mapping, setVariable("other", 1), map })).result(), "failed");
        EXPECT_THAT(errors(),
            ElementsAre("CCmdMapVariableValues: Could not map value!",
                "CCmdMapVariableValues: MappingName: m is not set!",
                "CCmdMapVariableValues: Variable1: in not found!"));
    }

    TEST_F(CVariableCommandsTest, ValueMappingWithTooFewPairsFailsToLoad)
    {
        // Size promises a million pairs but one follows, so the load is expected to fail rather
        // than yield a partly filled table.
        const std::string mapping = element("CCmdValueMapping",
            text("Name", "m") + value("Type", "0") + value("Size", "1000000") + value("Key", "1")
                + value("Value", "100"));
        EXPECT_FALSE(start(script({ mapping })).mLoaded);
    }

    TEST_F(CVariableCommandsTest, ValueMappingWritesItsTableAfterItsAttributes)
    {
        CMDI::CCmdValueMapping mapping;
        mapping.mName = "m";
        mapping.getTable()[2.0] = 200.0;
        mapping.getTable()[1.0] = 100.0;
        std::string bytes;
        SERI::CBinaryBufferWriter writer(bytes);
        SERI::CObj2ByteStream out(&writer);
        mapping.writeTo(out);
        // bytes must be complete before the next lines hand its pointer and size to the reader,
        // and must not change while it reads.
        writer.flush();

        CMDI::CCmdValueMapping copy;
        SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        SERI::CByteStream2Obj in(&reader);
        copy.readFrom(in);
        EXPECT_TRUE(in.isGood());
        EXPECT_EQ(copy.mName, "m");
        EXPECT_EQ(copy.getTable(), mapping.getTable());
    }

    TEST_F(CVariableCommandsTest, WaitVariableWaitsItsValueOrUntilItDropsToZero)
    {
        // The variable's value is the waiting time, 300 ms; both scripts start alike and just cut
        // has t set to 0 after 100 ms.
        CScriptRun& full = start(script({ setVariable("t", 300), element("CCmdWaitVariable", text("Variable", "t")) }));
        CScriptRun& cut = start(script({ setVariable("t", 300), element("CCmdWaitVariable", text("Variable", "t")) }));
        advance(100);
        setFromOutside(cut, "t", 0);
        EXPECT_EQ(cut.result(), "successful");
        advance(199);
        EXPECT_EQ(full.result(), "");
        advance(1);
        EXPECT_EQ(full.result(), "successful");

        EXPECT_EQ(start(script({ setVariable("t", 0.5), element("CCmdWaitVariable", text("Variable", "t")) })).result(),
            "successful");
        EXPECT_EQ(start(script({ element("CCmdWaitVariable", text("Variable", "t")) })).result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdWaitVariable: Context contains no variable: t"));
    }

    TEST_F(CVariableCommandsTest, TimeToVariableMeasuresFromTheScriptsStart)
    {
        // The wait precedes the measuring command, so counting from the command's own execution
        // would give about 0 instead of 1500.
        CScriptRun& run = start(script({ wait(1500), named("CCmdTimeToVariable", "Name", "ms") }));
        advance(1500);
        EXPECT_EQ(run.result(), "successful");
        EXPECT_NEAR(run.variable("ms"), 1500.0, 10.0);
    }

    TEST_F(CVariableCommandsTest, TimeToVariableMeasuresLongerThanTheMicrosecondCounterReaches)
    {
        // 40 minutes are more microseconds than 32 bits hold.
        CScriptRun& run = start(script(
            { wait(600000), wait(600000), wait(600000), wait(600000), named("CCmdTimeToVariable", "Name", "ms") }));
        // Four waits of 600000 ms make 2400000 ms, or 2400000000 microseconds, while a signed
        // 32-bit count ends at 2147483647.
        advance(2400000);
        EXPECT_EQ(run.result(), "successful");
        EXPECT_NEAR(run.variable("ms"), 2400000.0, 10.0);
    }

    // Records received messages as name=value; the cast to int drops the fraction, so 7.0 becomes
    // v=7.
    class CValueListener : public MSGI::CMsgValue::CMsgValueReceiver {
    public:
        void onMessage(const MSGI::CMsgValue& message) override
        {
            mReceived.push_back(message.getName() + "=" + std::to_string(static_cast<int>(message.getValue())));
        }
        std::vector<std::string> mReceived;
    };

    TEST_F(CVariableCommandsTest, SendVariableSendsItsValue)
    {
        std::unique_ptr<CValueListener> listener;
        onThread([&] { listener = std::make_unique<CValueListener>(); });
        EXPECT_EQ(
            start(script({ setVariable("v", 7), named("CCmdSendVariable", "Name", "v") })).result(), "successful");
        EXPECT_THAT(listener->mReceived, ElementsAre("v=7"));
        EXPECT_EQ(start(script({ setVariable("v", 7), named("CCmdSendVariable", "Name", "w") })).result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdSendVariable: VariableName: w not defined!"));
        // The receiver was made inside onThread() and is destroyed there too; otherwise the
        // pointer would release it at the end of the test body, outside onThread().
        onThread([&] { listener.reset(); });
    }

    TEST_F(CVariableCommandsTest, ObserveVariableKeepsItsObservableCurrent)
    {
        // The closing wait keeps the script running, because the observable exists just until its
        // end.
        CScriptRun& run
            = start(script({ setVariable("v", 7), named("CCmdObserveVariable", "Variable", "v"), wait(100) }));
        // Index 1 is the second command of the script; the cast is valid as long as
        // CCmdObserveVariable keeps that place.
        auto& observe = static_cast<CMDI::CCmdObserveVariable&>(*run.mExecuter->getRootCommand().getCommands()[1]);
        ASSERT_NE(observe.getObservable(), nullptr);
        EXPECT_EQ(observe.getObservable()->value.load(), 7.0f);
        setFromOutside(run, "v", 2.5);
        // The observable holds a float while variables are doubles; 7 and 2.5 are exact in both,
        // so plain equality works.
        EXPECT_EQ(observe.getObservable()->value.load(), 2.5f);
        advance(100);
        EXPECT_EQ(run.result(), "successful");
        // The end of the script cancels it: the observable is gone.
        EXPECT_EQ(observe.getObservable(), nullptr);

        EXPECT_EQ(start(script({ named("CCmdObserveVariable", "Variable", "v") })).result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdObserveVariable: Context contains no variable: v"));
    }

} // namespace
} // namespace CMDITest
