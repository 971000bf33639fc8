#include "messaging/cmdi/ccmdexecuter.h"

#include "messaging/cmdi/ccmdcomposite.h"
#include "messaging/cmdi/ccmdwait.h"
#include "messaging/testing/cmditestsupport.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/testing/ctestfilecontainer.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

namespace CMDITest {
namespace {

    using namespace std::chrono_literals;
    using CMDI::CCmdExecuter;
    using ::testing::Contains;
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::Pair;

    std::string script(const std::string& commands, int size)
    {
        return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(size) + "\">"
            + commands + "</Commands></CCmdComposite></OBJECT>";
    }

    std::string waitElement(const std::string& timeout)
    {
        return "<Element TYPE=\"CCmdWait\"><TimeoutMs>" + timeout + "</TimeoutMs></Element>";
    }

    // Counts its runs across every executer of the process.
    class CCmdCount : public CMDI::CTypedCmd<CCmdCount> {
    public:
        ZEL_COMMAND(CCmdCount)
        void doExecute() override
        {
            ++sRuns;
            notifySuccessful();
        }
        static std::atomic<int> sRuns;
    };
    std::atomic<int> CCmdCount::sRuns { 0 };

    // Tells the test when the session that holds it goes.
    class CGoneContext : public CMDI::ICmdContext {
    public:
        explicit CGoneContext(std::atomic<bool>& gone)
            : mGone(gone)
        {
        }
        ~CGoneContext() override { mGone = true; }

    private:
        std::atomic<bool>& mGone;
    };

    class CExecuterCB : public CCmdExecuter::ICmdExecuterCB {
    public:
        void onCmdExecuterFailed() override { reports.push_back("failed"); }
        void onCmdExecuterSuccessful() override { reports.push_back("successful"); }
        std::vector<std::string> reports;
    };

    class CmdiExecuterTest : public CmdiTest {
    protected:
        void SetUp() override
        {
            CmdiTest::SetUp();
            CCmdCount::sRuns = 0;
            mZip = std::make_unique<SERI::CTestContainers>();
        }
        void TearDown() override
        {
            if (mExecuter != nullptr)
                onThread([&] { mExecuter->terminateScript(); });
            mZip.reset();
            CmdiTest::TearDown();
        }

        // A new executer on "CSI" (found through the thread manager).
        CCmdExecuter& create()
        {
            onThread([&] { mExecuter = new CCmdExecuter(); });
            return *mExecuter;
        }

        bool loadFile(const std::string& path)
        {
            bool loaded = false;
            onThread([&] { loaded = mExecuter->loadScriptFile(path); });
            return loaded;
        }

        bool loadString(const std::string& text)
        {
            bool loaded = false;
            onThread([&] { loaded = mExecuter->loadScriptString(text); });
            return loaded;
        }

        void execute(bool deleteAtEnd = false)
        {
            onThread([&] { mExecuter->executeScript(&mCallback, deleteAtEnd); });
        }

        CScopedCommand mCount { "CCmdCount", &CCmdCount::creator };
        std::unique_ptr<SERI::CTestContainers> mZip;
        CCmdExecuter* mExecuter = nullptr;
        CExecuterCB mCallback;
    };

    TEST_F(CmdiExecuterTest, APlainNameIsReadInTheDataFolderAndNamesTheScriptsArea)
    {
        mFiles->files["x.xml"] = script(waitElement("0"), 1);
        create();
        ASSERT_TRUE(loadFile("x.xml"));
        EXPECT_THAT(mFiles->opened, ElementsAre("x.xml"));
        ASSERT_NE(mExecuter->getScriptTraceArea(), nullptr);
        EXPECT_STREQ(mExecuter->getScriptTraceArea()->getName(), "x.xml");
        EXPECT_EQ(mExecuter->getScriptTraceArea()->getLevel(), TCSI::eTraceError);
        EXPECT_EQ(mExecuter->getSession().getTraceArea(), mExecuter->getScriptTraceArea());
        EXPECT_EQ(mExecuter->getRootCommand().getCommands().size(), 1u);

        // The commands trace on the script's area.
        mExecuter->getScriptTraceArea()->setLevel(TCSI::eTraceInfo);
        execute();
        EXPECT_THAT(mCallback.reports, ElementsAre("successful"));
        EXPECT_THAT(texts("x.xml"), Contains("   successful: CCmdWait  TimeoutMs=0 "));
    }

    TEST_F(CmdiExecuterTest, APathIsSplitAtItsFirstBackslash)
    {
        mFiles->files["scripts/sub/y.xml"] = script("", 0);
        create();
        EXPECT_TRUE(loadFile("V:\\scripts\\sub\\y.xml"));
        EXPECT_THAT(mFiles->opened, ElementsAre("scripts\\sub\\y.xml"));
        EXPECT_EQ(mExecuter->getScriptPath(), "V:\\scripts\\sub\\y.xml");
    }

    TEST_F(CmdiExecuterTest, AContainerMemberIsRead)
    {
        mZip->containers["scripts.zip"] = { { "enter.xml", script(waitElement("0"), 1) } };
        create();
        EXPECT_TRUE(loadFile("scripts.zip|enter.xml"));
        EXPECT_EQ(mExecuter->getRootCommand().getCommands().size(), 1u);
    }

    TEST_F(CmdiExecuterTest, ScriptsThatCannotBeReadAreReportedOnCmdi)
    {
        create();
        EXPECT_FALSE(loadFile("nothere.xml"));
        EXPECT_EQ(mExecuter->getScriptTraceArea(), nullptr);
        EXPECT_FALSE(loadString("<OBJECT><CCmdComposite><Commands SIZE=\"1\"><Element TYPE="));
        EXPECT_FALSE(loadString(""));
        EXPECT_FALSE(loadString(script("<Element TYPE=\"CCmdNoSuchThing\"></Element>", 1)));
        const auto lines = texts("CMDI");
        EXPECT_THAT(lines, Contains("Failed to load: nothere.xml"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Failed to load in ScriptString"), 3);
        EXPECT_THAT(lines, Contains("CMDI::ICmdFactory: no class creator registered for class: CCmdNoSuchThing"));
    }

    // Scripts in the text form (".txt"), as a PC tool or a hand leaves them.
    TEST_F(CmdiExecuterTest, TextScriptsLoadWholeAndFailFastOnAHostileCount)
    {
        // Ends right after its last value: the text reader stands at its end.
        mFiles->files["whole.txt"] = "CCmdComposite 0 \r\n"
                                     "  Commands 2 =Element=CCmdWait\r\n"
                                     "    TimeoutMs=0 \r\n"
                                     "Element=CCmdWait\r\n"
                                     "    TimeoutMs=5";
        create();
        ASSERT_TRUE(loadFile("whole.txt"));
        EXPECT_EQ(mExecuter->getRootCommand().getCommands().size(), 2u);
        onThread([&] { mExecuter->terminateScript(); });

        // A count of 2^31-1 and a command that no factory knows: the load
        // fails at that command instead of passing over the count item by item.
        mFiles->files["huge.txt"] = "CCmdComposite 0 \r\n"
                                    "  Commands 2147483647 =Element=CCmdWait\r\n"
                                    "    TimeoutMs=0 \r\n"
                                    "Element=CCmdWaitForever\r\n"
                                    "    TimeoutMs=5 \r\n"
                                    "Element=CCmdWait\r\n"
                                    "    TimeoutMs=10 \r\n"
                                    "\r\n\r\n";
        create();
        EXPECT_FALSE(loadFile("huge.txt"));
        EXPECT_THAT(texts("CMDI"), Contains("Failed to load: huge.txt"));
        const auto items = texts("SERI");
        EXPECT_EQ(std::count(items.begin(), items.end(), "Failed to read a ComplexCollection-Item of Commands"), 1);
    }

    TEST_F(CmdiExecuterTest, TheProgramsOwnExampleLoads)
    {
        CScopedCommand msg("CCmdMsg", &CCmdMsg::creator);
        CScopedMessage message("CMsgPARSaveParameterSettings", &CMsgPARSaveParameterSettings::creator);
        create();
        ASSERT_TRUE(loadString("<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
                               "TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message></Element>"
                               "</Commands></CCmdComposite></OBJECT>"));
        ASSERT_EQ(mExecuter->getRootCommand().getCommands().size(), 1u);
        auto* command = dynamic_cast<CCmdMsg*>(mExecuter->getRootCommand().getCommands()[0]);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->mMessage);
        EXPECT_STREQ(command->mMessage->getClassName(), "CMsgPARSaveParameterSettings");
        // Read from text, so from the heap, not from the class's pool.
        EXPECT_FALSE(command->mMessage->isPooled());
        EXPECT_EQ(mExecuter->getScriptTraceArea(), nullptr);
    }

    TEST_F(CmdiExecuterTest, AnEmptySequenceSucceedsAtOnce)
    {
        create();
        ASSERT_TRUE(loadString(script("", 0)));
        execute();
        EXPECT_THAT(mCallback.reports, ElementsAre("successful"));
    }

    TEST_F(CmdiExecuterTest, ACommandAttributeMayBeNullButNotMissing)
    {
        CScopedCommand conditional("CCmdConditional", &CCmdConditional::creator);
        create();
        EXPECT_TRUE(loadString(script("<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdWait\"><TimeoutMs>1"
                                      "</TimeoutMs></CommandCheck><CommandSuccessful TYPE=\"NULL\"></CommandSuccessful>"
                                      "<CommandFailed TYPE=\"NULL\"></CommandFailed></Element>",
            1)));
        auto* read = dynamic_cast<CCmdConditional*>(mExecuter->getRootCommand().getCommands()[0]);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->mCommandCheck);
        EXPECT_FALSE(read->mCommandFailed);
        onThread([&] { mExecuter->terminateScript(); });

        create();
        EXPECT_FALSE(loadString(script("<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"NULL\"></CommandCheck>"
                                       "<CommandSuccessful TYPE=\"NULL\"></CommandSuccessful></Element>",
            1)));
    }

    TEST_F(CmdiExecuterTest, AnAliasBindsTheAttributeAndHoldersCarryTheBindingsOfTheirChildren)
    {
        CScopedCommand conditional("CCmdConditional", &CCmdConditional::creator);
        create();
        ASSERT_TRUE(loadString(script("<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdWait\"><TimeoutMs "
                                      "ALIAS=\"t\">100</TimeoutMs></CommandCheck><CommandSuccessful TYPE=\"NULL\">"
                                      "</CommandSuccessful><CommandFailed TYPE=\"NULL\"></CommandFailed></Element>"
                + waitElement("5"),
            2)));
        CMDI::CCmdComposite& root = mExecuter->getRootCommand();
        EXPECT_TRUE(root.getBindings().empty());
        auto* holder = dynamic_cast<CCmdConditional*>(root.getCommands()[0]);
        ASSERT_NE(holder, nullptr);
        auto* wait = dynamic_cast<CMDI::CCmdWait*>(holder->mCommandCheck.get());
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->mTimeoutMs, 100);
        ASSERT_EQ(wait->getBindings().size(), 1u);
        EXPECT_EQ(wait->getBindings()[0]->getAlias(), "t");
        EXPECT_STREQ(wait->getBindings()[0]->getName(), "TimeoutMs");
        ASSERT_EQ(holder->getBindings().size(), 1u);
        EXPECT_EQ(holder->getBindings()[0]->getAlias(), "t");
        EXPECT_TRUE(root.getCommands()[1]->getBindings().empty());
    }

    TEST_F(CmdiExecuterTest, ABoundTimeoutTakesTheVariablesValueWhenTheCommandStarts)
    {
        create();
        ASSERT_TRUE(
            loadString(script("<Element TYPE=\"CCmdWait\"><TimeoutMs ALIAS=\"t\">100</TimeoutMs></Element>", 1)));
        onThread([&] { mExecuter->getSession().getVariableContext(true)->setVariable("t", 30); });
        execute();
        oxf::test::advance(50ms);
        EXPECT_THAT(mCallback.reports, ElementsAre("successful"));
    }

    TEST_F(CmdiExecuterTest, AMissingOptionalAttributeKeepsItsDefault)
    {
        CScopedCommand log("CCmdLogVariables", &CCmdLogVariables::creator);
        create();
        ASSERT_TRUE(
            loadString(script("<Element TYPE=\"CCmdLogVariables\"><FileName>\"f\"</FileName><Variables>\"a b\""
                              "</Variables></Element><Element TYPE=\"CCmdLogVariables\"><FileName>\"f\"</FileName>"
                              "<Variables>\"a\"</Variables><NewLine>0</NewLine></Element>",
                2)));
        auto* first = dynamic_cast<CCmdLogVariables*>(mExecuter->getRootCommand().getCommands()[0]);
        auto* second = dynamic_cast<CCmdLogVariables*>(mExecuter->getRootCommand().getCommands()[1]);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->mNewLine);
        EXPECT_EQ(first->mVariables, "a b");
        EXPECT_FALSE(second->mNewLine);
    }

    TEST_F(CmdiExecuterTest, AbortAbortsOnlyAScriptWithoutSuchVariable)
    {
        create();
        ASSERT_TRUE(loadString(script(waitElement("1000"), 1)));
        execute();
        onThread([&] { mExecuter->setVariable("$abort", 1); });
        EXPECT_THAT(mCallback.reports, ElementsAre("failed"));
        EXPECT_EQ(mExecuter->getSession().describeRunning(), "not running");
        oxf::test::advance(1100ms);
        EXPECT_THAT(mCallback.reports, ElementsAre("failed"));
        onThread([&] { mExecuter->terminateScript(); });

        mCallback.reports.clear();
        create();
        ASSERT_TRUE(loadString(script(waitElement("100"), 1)));
        onThread([&] { mExecuter->getSession().getVariableContext(true)->setVariable("$abort", 0); });
        execute();
        onThread([&] {
            mExecuter->setVariable("$abort", 1);
            mExecuter->setVariable("other", 1);
        });
        double value = 0;
        EXPECT_TRUE(mExecuter->getSession().getVariableContext(false)->getVariable("$abort", value));
        EXPECT_EQ(value, 1);
        EXPECT_FALSE(mExecuter->getSession().getVariableContext(false)->getVariable("other", value));
        EXPECT_THAT(mCallback.reports, IsEmpty());
        oxf::test::advance(150ms);
        EXPECT_THAT(mCallback.reports, ElementsAre("successful"));
    }

    TEST_F(CmdiExecuterTest, AFailingCommandFailsTheScript)
    {
        create();
        ASSERT_TRUE(loadString(script(waitElement("-1") + "<Element TYPE=\"CCmdCount\"></Element>", 2)));
        execute();
        EXPECT_THAT(mCallback.reports, ElementsAre("failed"));
        EXPECT_EQ(CCmdCount::sRuns, 0);
    }

    TEST_F(CmdiExecuterTest, DeleteAtEndRemovesTheExecuterAfterItsReport)
    {
        std::atomic<bool> gone { false };
        create();
        ASSERT_TRUE(loadString(script(waitElement("20"), 1)));
        onThread([&] { mExecuter->getSession().addContext(new CGoneContext(gone)); });
        execute(true);
        EXPECT_FALSE(gone);
        oxf::test::advance(40ms);
        EXPECT_THAT(mCallback.reports, ElementsAre("successful"));
        EXPECT_TRUE(gone);
        mExecuter = nullptr;
    }

    TEST_F(CmdiExecuterTest, TheContainerRunnerRunsOnlyScriptsNotStartingWithUnderscore)
    {
        const std::string count = script("<Element TYPE=\"CCmdCount\"></Element>", 1);
        mZip->containers["startupscripts.zip"]
            = { { "a.xml", count }, { "_action.xml", count }, { "c.txt", count }, { "d.xml", "<root>broken" } };
        onThread([] {
            CCmdExecuter::runContainerScripts("startupscripts.zip");
            CCmdExecuter::runContainerScripts("missing.zip");
        });
        EXPECT_EQ(CCmdCount::sRuns, 1);
        EXPECT_THAT(texts("CMDI"), Contains("Failed to load: startupscripts.zip|d.xml"));
    }

    TEST_F(CmdiExecuterTest, TheObservableEntryShowsThreadPathAndRunningCommand)
    {
        mFiles->files["w.xml"] = script(waitElement("100"), 1);
        create();
        ASSERT_TRUE(loadFile("w.xml"));
        execute();
        std::string text;
        {
            SERI::CStringBufferWriter writer(text);
            mExecuter->report(writer);
            writer.flush();
        }
        EXPECT_EQ(text, std::to_string(thread()->getOsThreadId()) + " \"w.xml\"\"CCmdWait  TimeoutMs=100 \"");
    }

    TEST_F(CmdiExecuterTest, AnExecuterOnTheMainThreadIsAnAssertion)
    {
        mExecuter = new CCmdExecuter(OMThread::defaultThread());
        EXPECT_THAT(takeAssertions(), ElementsAre(Pair("ccmdexecuter", 74), Pair("ccmdsession", 153)));
        mExecuter->terminateScript();
        oxf::test::settle();
        mExecuter = nullptr;
    }

} // namespace
} // namespace CMDITest
