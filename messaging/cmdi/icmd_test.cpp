#include "messaging/cmdi/icmd.h"

#include "messaging/cmdi/casyncrunner.h"
#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdlock.h"
#include "messaging/cmdi/ccmdparallel.h"
#include "messaging/cmdi/ccmdwait.h"
#include "messaging/cmdi/ctracer.h"
#include "messaging/testing/cmditestsupport.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace CMDITest {
namespace {

    using namespace std::chrono_literals;
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    class CmdiExecutionTest : public CmdiTest {
    protected:
        void SetUp() override
        {
            CmdiTest::SetUp();
            mCallback = std::make_unique<CRecordingCB>(thread());
            onThread([&] { mSession = std::make_unique<CMDI::CCmdSession>(thread(), nullptr); });
        }
        void TearDown() override
        {
            onThread([&] {
                mCommand.reset();
                mSession.reset();
                mCallback.reset();
            });
            CmdiTest::TearDown();
        }

        template <class T> T& make()
        {
            auto* command = new T();
            mCommand.reset(command);
            return *command;
        }

        void run()
        {
            onThread([&] {
                mCommand->setSession(mSession.get());
                mCommand->execute(mCallback.get());
            });
        }

        static CMDI::CCmdWait* wait(std::int32_t ms)
        {
            auto* command = new CMDI::CCmdWait();
            command->mTimeoutMs = ms;
            return command;
        }

        std::unique_ptr<CRecordingCB> mCallback;
        std::unique_ptr<CMDI::CCmdSession> mSession;
        std::unique_ptr<CMDI::ICmd> mCommand;
    };

    TEST_F(CmdiExecutionTest, AWaitTracesItsStartAndItsEndWithItsAttributes)
    {
        setCmdiLevel(TCSI::eTraceInfo);
        make<CMDI::CCmdWait>().mTimeoutMs = 100;
        run();
        EXPECT_TRUE(mCommand->isRunning());
        EXPECT_THAT(texts("CMDI"), ElementsAre("executing:  CCmdWait  TimeoutMs=100 "));
        oxf::test::advance(90ms);
        EXPECT_THAT(mCallback->reports(), IsEmpty());
        oxf::test::advance(20ms);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        EXPECT_THAT(mCallback->threads(), ElementsAre(thread()));
        EXPECT_FALSE(mCommand->isRunning());
        EXPECT_THAT(
            texts("CMDI"), ElementsAre("executing:  CCmdWait  TimeoutMs=100 ", "successful: CCmdWait  TimeoutMs=100 "));
    }

    TEST_F(CmdiExecutionTest, ChildrenOfASequenceTraceThreeBlanksDeeper)
    {
        setCmdiLevel(TCSI::eTraceInfo);
        auto& composite = make<CMDI::CCmdComposite>();
        composite.getCommands().push_back(wait(0));
        composite.getCommands().push_back(wait(10));
        run();
        oxf::test::advance(30ms);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        EXPECT_THAT(texts("CMDI"),
            ElementsAre("executing:  CCmdComposite", "   executing:  CCmdWait  TimeoutMs=0 ",
                "   successful: CCmdWait  TimeoutMs=0 ", "   executing:  CCmdWait  TimeoutMs=10 ",
                "   successful: CCmdWait  TimeoutMs=10 ", "successful: CCmdComposite"));
        EXPECT_EQ(mSession->getDepth(), 0);
    }

    TEST_F(CmdiExecutionTest, AtWarningOnlyFailuresAreTracedAndAtErrorNothing)
    {
        setCmdiLevel(TCSI::eTraceWarning);
        auto& composite = make<CMDI::CCmdComposite>();
        composite.getCommands().push_back(wait(0));
        composite.getCommands().push_back(wait(-5));
        composite.getCommands().push_back(wait(0));
        run();
        EXPECT_THAT(mCallback->reports(), ElementsAre("failed"));
        EXPECT_THAT(texts("CMDI"), ElementsAre("   failed:     CCmdWait  TimeoutMs=-5 ", "failed:     CCmdComposite"));

        clearLines();
        setCmdiLevel(TCSI::eTraceError);
        onThread([&] { mCommand->execute(mCallback.get()); });
        EXPECT_THAT(mCallback->reports(), ElementsAre("failed", "failed"));
        EXPECT_THAT(texts("CMDI"), IsEmpty());
    }

    TEST_F(CmdiExecutionTest, AnEmptySequenceSucceedsAtOnce)
    {
        make<CMDI::CCmdComposite>();
        run();
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
    }

    TEST_F(CmdiExecutionTest, AChildsReportThatMeetsACancelledSequenceStartsNothing)
    {
        auto& sequence = make<CMDI::CCmdComposite>();
        auto* first = new CCmdProbe();
        auto* second = new CCmdProbe();
        sequence.getCommands().push_back(first);
        sequence.getCommands().push_back(second);
        run();
        ASSERT_EQ(first->mRuns, 1);
        // The report is queued to the sequence; the cancel overtakes it.
        onThread([&] {
            first->notifySuccessful();
            sequence.cancel();
        });
        oxf::test::settle();
        EXPECT_EQ(second->mRuns, 0);
        EXPECT_THAT(takeAssertions(), IsEmpty());
        EXPECT_THAT(mCallback->reports(), IsEmpty());
    }

    TEST_F(CmdiExecutionTest, ATimeoutOfZeroIsAnAssertionAndStillRequested)
    {
        auto& probe = make<CCmdProbe>();
        probe.mOnExecute = [](CCmdProbe& p) { p.startTimeout(0); };
        probe.mOnTimeout = [](CCmdProbe& p) { p.notifyFailed(); };
        run();
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("icmd", 781)));
        oxf::test::advance(20ms);
        EXPECT_EQ(probe.mTimeouts, 1);
        EXPECT_THAT(mCallback->reports(), ElementsAre("failed"));
    }

    TEST_F(CmdiExecutionTest, ATimeoutAfterTheReportDoesNothing)
    {
        auto& probe = make<CCmdProbe>();
        probe.mOnExecute = [](CCmdProbe& p) {
            p.startTimeout(50);
            p.notifySuccessful();
        };
        run();
        oxf::test::advance(100ms);
        EXPECT_EQ(probe.mTimeouts, 0);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        EXPECT_FALSE(probe.getRunner()->isCheckingTimeout());
    }

    TEST_F(CmdiExecutionTest, CancelStopsTheTimerAndReportsNothing)
    {
        setCmdiLevel(TCSI::eTraceInfo);
        auto& probe = make<CCmdProbe>();
        probe.mOnExecute = [](CCmdProbe& p) { p.startTimeout(50); };
        run();
        EXPECT_TRUE(probe.getRunner()->isCheckingTimeout());
        EXPECT_EQ(mSession->getCurrentCommand(), &probe);
        clearLines();
        onThread([&] { probe.cancel(); });
        EXPECT_FALSE(probe.getRunner()->isCheckingTimeout());
        EXPECT_FALSE(probe.getRunner()->getTimeout()->isArmed());
        oxf::test::advance(100ms);
        EXPECT_EQ(probe.mTimeouts, 0);
        EXPECT_EQ(probe.mCancels, 1);
        EXPECT_FALSE(probe.isRunning());
        EXPECT_EQ(mSession->getCurrentCommand(), nullptr);
        EXPECT_THAT(mCallback->reports(), IsEmpty());
        EXPECT_THAT(texts("CMDI"), IsEmpty());
    }

    TEST_F(CmdiExecutionTest, ATimeoutLongerThanOneTimerPeriodRunsWholeWithoutAnAssertion)
    {
        // 20 minutes: more than a message timer counts in one period.
        mCommand.reset(wait(1200000));
        run();
        oxf::test::advance(std::chrono::milliseconds(1199990));
        EXPECT_THAT(mCallback->reports(), IsEmpty());
        oxf::test::advance(10ms);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        EXPECT_THAT(takeAssertions(), IsEmpty());

        // Cancelled in its second period, it stops for good.
        mCommand.reset(wait(1200000));
        run();
        oxf::test::advance(std::chrono::milliseconds(700000));
        onThread([&] { mCommand->cancel(); });
        oxf::test::advance(std::chrono::milliseconds(600000));
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        EXPECT_THAT(takeAssertions(), IsEmpty());
    }

    TEST_F(CmdiExecutionTest, ASecondTimeoutRequestLeavesTheRunningTimerAlone)
    {
        auto& probe = make<CCmdProbe>();
        probe.mOnExecute = [](CCmdProbe& p) {
            p.startTimeout(30);
            p.startTimeout(200);
        };
        probe.mOnTimeout = [](CCmdProbe& p) { p.notifySuccessful(); };
        run();
        oxf::test::advance(50ms);
        EXPECT_EQ(probe.mTimeouts, 1);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful"));
        // It can run again, and arm a timeout again.
        onThread([&] { probe.execute(mCallback.get()); });
        oxf::test::advance(50ms);
        EXPECT_EQ(probe.mTimeouts, 2);
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful", "successful"));
    }

    TEST_F(CmdiExecutionTest, FailingBindingsFailTheCommandBeforeItsWork)
    {
        mFiles->files["p.xml"]
            = "<root><CCmdProbe><Long ALIAS=\"t\">1</Long><Bool>0</Bool><Text>x</Text><UShort>0</UShort>"
              "<ULong>0</ULong><Char>0</Char><Float>0</Float></CCmdProbe></root>";
        auto& probe = make<CCmdProbe>();
        SERI::CTextFileInput input("p.xml", "V:");
        input.streamObject(probe);
        ASSERT_TRUE(input.isGood());
        run();
        EXPECT_EQ(probe.mRuns, 0);
        EXPECT_THAT(mCallback->reports(), ElementsAre("failed"));
        EXPECT_THAT(texts("CMDI"), ElementsAre("CCmdProbe: Variable: t for Attribute: Long not found"));
    }

    TEST_F(CmdiExecutionTest, ReportsPostedBackToBackEachReachTheCallback)
    {
        onThread([&] {
            mCallback->postSuccessful();
            mCallback->postFailed();
            mCallback->postSuccessful();
        });
        EXPECT_THAT(mCallback->reports(), ElementsAre("successful", "failed", "successful"));
    }

    TEST_F(CmdiExecutionTest, TraceWritesTheClassNameOnTheSessionsAreaAtItsLevel)
    {
        auto& probe = make<CCmdProbe>();
        probe.trace("before the session", TCSI::eTraceError);
        TCSI::CTraceArea area("script-area", TCSI::eTraceWarning);
        mSession->setTraceArea(&area);
        onThread([&] { probe.setSession(mSession.get()); });
        probe.trace("warned", TCSI::eTraceWarning);
        probe.trace("informed", TCSI::eTraceInfo);
        EXPECT_THAT(texts("script-area"), ElementsAre("CCmdProbe: warned"));
        EXPECT_THAT(texts("CMDI"), IsEmpty());
        mSession->setTraceArea(nullptr);
    }

    TEST_F(CmdiExecutionTest, NestedCommandsAreShownUnlessTheHolderHidesThem)
    {
        auto& composite = make<CMDI::CCmdComposite>();
        auto* shown = new CCmdLogVariables();
        shown->mFileName = "a_b";
        composite.getCommands().push_back(shown);
        CCmdConditional conditional;
        conditional.mCommandCheck.reset(wait(3));
        CCmdMsg message;
        message.mMessage.reset(CMsgPARSaveParameterSettings::create(false));
        EXPECT_EQ(
            CMDI::ICmd::CTracer::render(conditional, true), "CCmdConditional  CommandCheck: CCmdWait  TimeoutMs=3 ");
        EXPECT_EQ(CMDI::ICmd::CTracer::render(conditional, conditional.tracesNestedCommands()), "CCmdConditional");
        EXPECT_EQ(CMDI::ICmd::CTracer::render(message, true), "CCmdMsg  Message: CMsgPARSaveParameterSettings");
        // The traced command decides for everything below it: a repeat held by
        // a lock shows what it repeats in the lock's lines.
        CMDI::CCmdLock lock;
        lock.mId = 7;
        auto* repeat = new CMDI::CCmdRepeat();
        repeat->mRepeatCount = 2;
        repeat->mCommandRepeat.reset(wait(3));
        lock.mNestedCommands.reset(repeat);
        EXPECT_EQ(CMDI::ICmd::CTracer::render(lock, lock.tracesNestedCommands()),
            "CCmdLock  Id=7   LockTimeoutMs=0   NestedCommands: CCmdRepeat  RepeatCount=2   AbortOnFailure=0   "
            "CommandRepeat: CCmdWait  TimeoutMs=3 ");
        // Collections are never shown; blanks stand for "_" in the running text.
        EXPECT_EQ(CMDI::ICmd::CTracer::render(composite, true), "CCmdComposite");
        mSession->setCurrentCommand(shown);
        EXPECT_EQ(mSession->describeRunning(), "CCmdLogVariables  FileName=\"a b\"  Variables=\"\"  NewLine=1 ");
        mSession->clearCurrentCommand(shown);
    }

} // namespace
} // namespace CMDITest
