/*
 * Checks the session, its variable context and the copying between variables and bound command
 * attributes in both directions. The fixture makes a session and, on request, a CCmdProbe with one
 * attribute bound to the variable v. apply brings v into the probe's member, and
 * CAttributeToVariableStreamer takes the member back into v. The results show in the members, the
 * variables, the trace texts and the assertions that were taken.
 */
#include "messaging/cmdi/ccmdsession.h"

#include "messaging/cmdi/cattributetovariablestreamer.h"
#include "messaging/cmdi/ccmdwait.h"
#include "messaging/cmdi/cvariabletoattributestreamer.h"
#include "messaging/cmdi/icmdsessioncb.h"
#include "messaging/testing/cmditestsupport.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CMDITest {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::Pair;
    using CVariableContext = CMDI::CCmdSession::CVariableContext;

    // Several observers write into one log, which makes the order between them visible. The log is
    // held by reference and must outlive them.
    class CObserver : public CVariableContext::IVariableChangedCB {
    public:
        CObserver(std::vector<std::string>& log, const char* name)
            : mLog(log)
            , mName(name)
        {
        }
        void onVariableChanged(const std::string& variable, double value) override
        {
            // Written before mOnChange runs, so a change made in there is logged after the one
            // that caused it. The value is shown without its fraction.
            mLog.push_back(mName + ":" + variable + "=" + std::to_string(static_cast<int>(value)));
            if (mOnChange)
                mOnChange(variable, value);
        }
        std::function<void(const std::string&, double)> mOnChange;

    private:
        std::vector<std::string>& mLog;
        std::string mName;
    };

    class CmdiSessionTest : public CmdiTest {
    protected:
        void SetUp() override
        {
            // The base comes first, since the session needs its thread.
            CmdiTest::SetUp();
            mSession = std::make_unique<CMDI::CCmdSession>(thread(), nullptr);
        }
        void TearDown() override
        {
            // The probe was given a pointer to the session, so it goes first; both go on the
            // session's thread and before the base is taken down.
            onThread([&] {
                mProbe.reset();
                mSession.reset();
            });
            CmdiTest::TearDown();
        }

        // A probe bound to the variable v through the attribute of that name.
        CCmdProbe& bindProbe(const char* attributeName)
        {
            // Replaces the probe of an earlier call, so a reference returned by that call must not
            // be used any more.
            mProbe = std::make_unique<CCmdProbe>();
            const std::string text = std::string("<root><CCmdProbe><Long>0</Long><Bool>0</Bool><Text>x</Text>")
                + "<UShort>0</UShort><ULong>0</ULong><Char>0</Char><Float>0</Float></CCmdProbe></root>";
            readScript(text, attributeName);
            return *mProbe;
        }

        // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
        // this method, and bindProbe still returns its probe.
        void readScript(std::string text, const char* attributeName)
        {
            const std::string open = std::string("<") + attributeName + ">";
            // For Long, "<Long>" becomes "<Long ALIAS="v">". The name must be one of the tags in
            // the text: otherwise find returns npos and replace throws.
            text.replace(text.find(open), open.size(), std::string("<") + attributeName + " ALIAS=\"v\">");
            mFiles->files["probe.xml"] = text;
            SERI::CTextFileInput input("probe.xml", "V:");
            input.streamObject(*mProbe);
            ASSERT_TRUE(input.isGood());
            // Exactly one binding is required, as tests take getBindings()[0].
            ASSERT_EQ(mProbe->getBindings().size(), 1u);
            onThread([&] { mProbe->setSession(mSession.get()); });
        }

        bool apply()
        {
            bool result = false;
            // The result is written through a reference from the other thread, which works because
            // onThread comes back only after the call has run.
            onThread([&] { result = mProbe->applyVariables(); });
            return result;
        }

        std::unique_ptr<CMDI::CCmdSession> mSession;
        std::unique_ptr<CCmdProbe> mProbe;
    };

    TEST_F(CmdiSessionTest, IdsCountFromOneInCreationOrder)
    {
        CMDI::CCmdSession second(thread(), nullptr);
        // The counter belongs to the process, so an id of 1 needs it back at 0 before SetUp makes
        // the fixture's session.
        EXPECT_EQ(mSession->getId(), 1);
        EXPECT_EQ(second.getId(), 2);
    }

    TEST_F(CmdiSessionTest, ASessionOnTheMainThreadOrWithoutOneIsAnAssertion)
    {
        CMDI::CCmdSession onMain(OMThread::defaultThread(), nullptr);
        CMDI::CCmdSession none(nullptr, nullptr);
        // Two entries for two sessions: the fixture's own session, on a proper thread, adds none.
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("ccmdsession", 153), Pair("ccmdsession", 153)));
    }

    TEST_F(CmdiSessionTest, ChangedValuesNotifyEveryObserverOnceInOrderAndEqualOnesNobody)
    {
        std::vector<std::string> log;
        CObserver first(log, "first");
        CObserver second(log, "second");
        CVariableContext& variables = *mSession->getVariableContext(true);
        variables.addObserver(&first);
        variables.addObserver(&second);
        // The second add of the same observer is ignored; otherwise "first" would appear twice for
        // each change.
        variables.addObserver(&first);

        variables.setVariable("x", 3);
        variables.setVariable("x", 3);
        variables.setVariable("x", 4);
        // Three sets but only two rounds of entries, because the repeated 3 changes nothing.
        EXPECT_THAT(log, ElementsAre("first:x=3", "second:x=3", "first:x=4", "second:x=4"));

        // One remove is enough even though the observer was added twice.
        variables.removeObserver(&first);
        log.clear();
        variables.setVariable("y", 1);
        EXPECT_THAT(log, ElementsAre("second:y=1"));
        EXPECT_EQ(mSession->getVariableContext(false), &variables);
    }

    TEST_F(CmdiSessionTest, VariablesIterateInNameOrderAndReadAsClampedIntegers)
    {
        CVariableContext& variables = *mSession->getVariableContext(true);
        // Set in the order b, a, c to show that the iteration goes by name and not by time.
        variables.setVariable("b", -2.9);
        variables.setVariable("a", 1e12);
        variables.setVariable("c", std::nan(""));
        std::vector<std::string> names;
        for (const auto& entry : variables.getVariables())
            names.push_back(entry.first);
        EXPECT_THAT(names, ElementsAre("a", "b", "c"));

        std::int32_t value = 0;
        EXPECT_TRUE(variables.getVariableAsInt("b", value));
        // Cut toward zero: rounding down would give -3. Below, 1e12 stops at the largest 32-bit
        // value and NaN reads as 0.
        EXPECT_EQ(value, -2);
        EXPECT_TRUE(variables.getVariableAsInt("a", value));
        EXPECT_EQ(value, std::numeric_limits<std::int32_t>::max());
        EXPECT_TRUE(variables.getVariableAsInt("c", value));
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(variables.getVariableAsInt("d", value));
        EXPECT_TRUE(variables.isVariableEqual("b", -2.9));
        // A name that was never set is not equal to 0 either.
        EXPECT_FALSE(variables.isVariableEqual("d", 0.0));
    }

    TEST_F(CmdiSessionTest, ObserversFeedingEachOtherAreCutOffWithAnErrorLine)
    {
        std::vector<std::string> log;
        CObserver a(log, "a");
        CVariableContext& variables = *mSession->getVariableContext(true);
        // a = b + 1 and b = a + 1 in one observer.
        a.mOnChange
            = [&](const std::string& name, double value) { variables.setVariable(name == "a" ? "b" : "a", value + 1); };
        variables.addObserver(&a);
        variables.setVariable("a", 0);
        // The sets run a=0, b=1, a=2 and so on, each inside the notification of the one before.
        // The first 16 are logged; the 17th, a=16, is stored but meets the limit, which ends the
        // chain with a single error line.
        EXPECT_EQ(log.size(), static_cast<std::size_t>(CVariableContext::kMaxNotificationDepth));
        ASSERT_EQ(texts("CMDI").size(), 1u);
        EXPECT_THAT(texts("CMDI")[0], ::testing::HasSubstr("not notified"));
    }

    TEST_F(CmdiSessionTest, ContextsAreFoundByTheirExactClassAndAddedOnce)
    {
        struct CLogContext : CMDI::ICmdContext {
            std::vector<std::string>* log = nullptr;
            void onScriptFailed() override { log->push_back("failed"); }
            void onScriptSuccessful() override { log->push_back("successful"); }
        };
        std::vector<std::string> log;
        // The session takes it over and frees it in TearDown, after log is gone, so it must not be
        // notified once the test body has ended.
        auto* context = new CLogContext;
        context->log = &log;
        mSession->addContext(context);
        // Neither this repeated add nor the null one below changes the list, and the outcome is
        // therefore logged once.
        mSession->addContext(context);
        mSession->addContext(nullptr);
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("ccmdsession", 194), Pair("ccmdsession", 186)));
        EXPECT_EQ(mSession->findContext<CLogContext>(), context);
        EXPECT_EQ(mSession->findContext<CVariableContext>(), nullptr);
        // Asking with false does not create the context.
        EXPECT_EQ(mSession->getVariableContext(false), nullptr);
        mSession->notifyContextsFailed();
        mSession->notifyContextsSuccessful();
        EXPECT_THAT(log, ElementsAre("failed", "successful"));
    }

    TEST_F(CmdiSessionTest, DepthNeverFallsBelowZeroAndOnlyTheCurrentCommandIsCleared)
    {
        mSession->changeDepth(-1);
        EXPECT_EQ(mSession->getDepth(), 0);
        mSession->changeDepth(2);
        // The earlier -1 was cut off at 0 and not remembered: the sum is 2, not 1.
        EXPECT_EQ(mSession->getDepth(), 2);
        EXPECT_EQ(mSession->describeRunning(), "not running");

        CMDI::CCmdWait wait;
        wait.mTimeoutMs = 5;
        CMDI::CCmdWait other;
        mSession->setCurrentCommand(&wait);
        // The other command is not the current one, so the running one stays in place.
        mSession->clearCurrentCommand(&other);
        EXPECT_EQ(mSession->describeRunning(), "CCmdWait  TimeoutMs=5 ");
        // The session keeps a bare pointer to the local command, so it is cleared before the
        // command goes out of scope.
        mSession->clearCurrentCommand(&wait);
        EXPECT_EQ(mSession->describeRunning(), "not running");
    }

    TEST_F(CmdiSessionTest, BoundVariablesAreConvertedToTheMembersType)
    {
        struct Case {
            const char* attribute;
            double value;
            std::function<void(const CCmdProbe&)> check;
        };
        // Long is cut toward zero and clamped, while the unsigned types and Char wrap: 65537 -
        // 65536 = 1, -1 becomes 0xFFFFFFFF, 321 - 256 = 65, which is 'A'. Bool is true for 0.5, so
        // the value is not cut to an integer first.
        const Case cases[] = {
            { "Long", 2.9, [](const CCmdProbe& p) { EXPECT_EQ(p.mLong, 2); } },
            { "Long", -2.9, [](const CCmdProbe& p) { EXPECT_EQ(p.mLong, -2); } },
            { "Long", 1e20, [](const CCmdProbe& p) { EXPECT_EQ(p.mLong, std::numeric_limits<std::int32_t>::max()); } },
            { "Bool", 0.5, [](const CCmdProbe& p) { EXPECT_TRUE(p.mBool); } },
            { "Bool", 0.0, [](const CCmdProbe& p) { EXPECT_FALSE(p.mBool); } },
            { "UShort", 65537.0, [](const CCmdProbe& p) { EXPECT_EQ(p.mUShort, 1); } },
            { "ULong", -1.0, [](const CCmdProbe& p) { EXPECT_EQ(p.mULong, 0xFFFFFFFFu); } },
            { "ULong", 4294967296.0 + 5, [](const CCmdProbe& p) { EXPECT_EQ(p.mULong, 5u); } },
            { "Char", 321.0, [](const CCmdProbe& p) { EXPECT_EQ(p.mChar, 'A'); } },
            { "Float", 0.1, [](const CCmdProbe& p) { EXPECT_EQ(p.mFloat, 0.1f); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.attribute) + " " + std::to_string(c.value));
            CCmdProbe& probe = bindProbe(c.attribute);
            // All cases share the session and its v, so the value is set anew before each apply.
            mSession->getVariableContext(true)->setVariable("v", c.value);
            EXPECT_TRUE(apply());
            c.check(probe);
        }
        EXPECT_THAT(texts("CMDI"), IsEmpty());
    }

    TEST_F(CmdiSessionTest, AStringBindingFailsWithItsErrorLine)
    {
        bindProbe("Text");
        // The variable exists, so the failure comes from the type of the member and not from a
        // missing name.
        mSession->getVariableContext(true)->setVariable("v", 1);
        EXPECT_FALSE(apply());
        EXPECT_THAT(texts("CMDI"), ElementsAre("CCmdProbe: String not supported"));
    }

    TEST_F(CmdiSessionTest, AMissingVariableFailsWithItsErrorLine)
    {
        bindProbe("Long");
        // First there is no variable context at all, then one that holds only w. Both give the
        // same line.
        EXPECT_FALSE(apply());
        mSession->getVariableContext(true)->setVariable("w", 1);
        EXPECT_FALSE(apply());
        EXPECT_THAT(texts("CMDI"),
            ElementsAre("CCmdProbe: Variable: v for Attribute: Long not found",
                "CCmdProbe: Variable: v for Attribute: Long not found"));
    }

    TEST_F(CmdiSessionTest, TheErrorLineGoesToTheSessionsAreaAndOnlyAtError)
    {
        TCSI::CTraceArea area("session-area", TCSI::eTraceError);
        mSession->setTraceArea(&area);
        bindProbe("Long");
        EXPECT_FALSE(apply());
        // At this level the error line is left out, but apply still fails: the result does not
        // depend on tracing.
        area.setLevel(TCSI::eTraceFatalError);
        EXPECT_FALSE(apply());
        EXPECT_THAT(texts("session-area"), ElementsAre("CCmdProbe: Variable: v for Attribute: Long not found"));
        EXPECT_THAT(texts("CMDI"), IsEmpty());
        // The area is a local and ends before the session, which must not keep its pointer.
        mSession->setTraceArea(nullptr);
    }

    TEST_F(CmdiSessionTest, BoundAttributesAreCopiedIntoTheirVariables)
    {
        CCmdProbe& probe = bindProbe("ULong");
        // Above 2147483647, so a detour through a signed 32-bit value would turn it negative. A
        // double holds it exactly.
        probe.mULong = 4000000000u;
        CMDI::CAttributeToVariableStreamer streamer(probe);
        onThread([&] { streamer.writeSimpleAttribute(*probe.getBindings()[0]); });
        EXPECT_TRUE(streamer.isValueSet());
        double value = 0;
        // Nothing in this test asked for the context with true, so the streamer has made it.
        ASSERT_TRUE(mSession->getVariableContext(false)->getVariable("v", value));
        EXPECT_EQ(value, 4000000000.0);

        struct Case {
            const char* attribute;
            std::function<void(CCmdProbe&)> set;
            double value;
        };
        // Each value differs from the one v held before, so a copy that did not happen would show.
        // Char keeps its sign, and 0.5 is exact in binary, which the exact comparison needs.
        const Case cases[] = {
            { "Bool", [](CCmdProbe& p) { p.mBool = true; }, 1 },
            { "Char", [](CCmdProbe& p) { p.mChar = -3; }, -3 },
            { "Long", [](CCmdProbe& p) { p.mLong = -7; }, -7 },
            { "UShort", [](CCmdProbe& p) { p.mUShort = 65535; }, 65535 },
            { "Float", [](CCmdProbe& p) { p.mFloat = 0.5f; }, 0.5 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.attribute);
            CCmdProbe& bound = bindProbe(c.attribute);
            c.set(bound);
            CMDI::CAttributeToVariableStreamer copy(bound);
            onThread([&] { copy.writeSimpleAttribute(*bound.getBindings()[0]); });
            EXPECT_TRUE(copy.isValueSet());
            EXPECT_TRUE(mSession->getVariableContext(false)->isVariableEqual("v", c.value));
        }

        CCmdProbe& text = bindProbe("Text");
        CMDI::CAttributeToVariableStreamer unsupported(text);
        onThread([&] { unsupported.writeSimpleAttribute(*text.getBindings()[0]); });
        EXPECT_FALSE(unsupported.isValueSet());
        // In this direction the streamer holds the error text itself, and the test reads it from
        // there.
        EXPECT_EQ(unsupported.getErrorText(), "String not supported");

        // Made by hand and not read from a script, so no ALIAS has given it a variable. The new
        // error text replaces the one above.
        SERI::CSimpleAttribute<std::int32_t> unnamed("Long", &text.mLong);
        onThread([&] { unsupported.writeSimpleAttribute(unnamed); });
        EXPECT_EQ(unsupported.getErrorText(), "Variable for Attribute: Long not found");
    }

} // namespace
} // namespace CMDITest
