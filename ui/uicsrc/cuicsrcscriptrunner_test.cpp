#include "ui/uicsrc/cuicsrcscriptrunner.h"

#include "messaging/cmdi/cmdiregistration.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/testing/archivefixtures.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cservicemodelfixture.h"
#include "ui/uicsrc/uicsrctrace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace UICSrc {
namespace {

    using namespace std::chrono_literals;
    using UICI::test::CCountingListener;

    std::string element(const char* type, const std::string& content)
    {
        return std::string("<Element TYPE=\"") + type + "\">" + content + "</Element>";
    }
    std::string script(std::initializer_list<std::string> elements)
    {
        std::string commands;
        for (const std::string& e : elements)
            commands += e;
        return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(elements.size())
            + "\">" + commands + "</Commands></CCmdComposite></OBJECT>";
    }
    std::string wait(int ms) { return element("CCmdWait", "<TimeoutMs>" + std::to_string(ms) + "</TimeoutMs>"); }
    std::string say(const std::string& text)
    {
        return element("CCmdTrace", "<Level>\"Info\"</Level><Text>\"" + text + "\"</Text>");
    }

    // Sub modes of the fixture's archive: 95 waits, 98 says something and
    // passes, 3 fails, 109 declares "$abort" and passes, 20 says a long
    // text, 109 ... and 119 has no member.
    constexpr std::int32_t kWaits = 95; // TestMainMotor
    constexpr std::int32_t kPasses = 98; // TestDurationRun
    constexpr std::int32_t kFails = 3; // IdleCover
    constexpr std::int32_t kAbortable = 109; // AdjustmentBalance
    constexpr std::int32_t kTalks = 20; // SaveUserSettings
    constexpr std::int32_t kNoXml = 21; // RestoreUserSettings
    constexpr std::int32_t kMissing = 119; // ResetToFactoryZEL
    const std::string kLongText(1000, 'x');

    class UICSrcScriptRunner : public UICI::test::CServiceModelFixture {
    protected:
        void SetUp() override
        {
            CServiceModelFixture::SetUp();
            CMDI::registerMessages();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            CMDI::registerTraceCommands();
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            UICI::test::writeArchive(data.path(), "servicescriptsstandard.zip",
                { UICI::test::textMember("TestMainMotor.xml", script({ wait(1000) })),
                    UICI::test::textMember("TestDurationRun.xml", script({ say("half way"), wait(100) })),
                    UICI::test::textMember("IdleCover.xml", script({ element("CCmdFail", "") })),
                    UICI::test::textMember("AdjustmentBalance.xml",
                        script({ element("CCmdSetVariable", "<Name>\"$abort\"</Name><Value>0</Value>"), wait(100) })),
                    UICI::test::textMember("SaveUserSettings.xml", script({ say(kLongText), wait(1000) })),
                    UICI::test::textMember("RestoreUserSettings.xml", "this is no script") });
            getTraceArea().setLevel(TCSI::eTraceInfo);
            onUi([this] {
                runner = new CUICSrcScriptRunner();
                runner->addRef();
                runner->addListener(&listener);
            });
        }
        void TearDown() override
        {
            onUi([this] {
                runner->removeListener(&listener);
                runner->release();
            });
            oxf::test::advance(2000ms);
            getTraceArea().resetLevel();
            CServiceModelFixture::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
        }
        void run(std::int32_t runMode, std::int32_t subMode, std::int32_t command)
        {
            onUi([this, runMode, subMode, command] { runner->runScript(runMode, subMode, command); });
        }
        std::string shown()
        {
            std::string text;
            onUi([&] {
                UIF::IUIFTextProvider* provider = runner->getTextProvider();
                text = provider->getText();
            });
            return text;
        }
        std::size_t tracedCount(const std::string& text) const
        {
            std::size_t n = 0;
            for (const std::string& record : traces->records)
                n += record.find(text) != std::string::npos ? 1 : 0;
            return n;
        }

        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        CUICSrcScriptRunner* runner = nullptr;
        CCountingListener listener;
    };

    TEST_F(UICSrcScriptRunner, AStartRunsTheSubModesScriptOnceAndAStopEndsItAsFailed)
    {
        run(2, kWaits, 0);
        EXPECT_TRUE(traced("CICSrcScriptRunner: run Script: servicescriptsstandard.zip|TestMainMotor.xml"));
        EXPECT_EQ(shown(), "Running...");
        EXPECT_EQ(log.take(), Texts { "response 1" });
        EXPECT_EQ(listener.take(), 1);
        onUi([&] {
            EXPECT_TRUE(runner->isRunning());
            EXPECT_EQ(runner->getRunMode(), 2);
            EXPECT_EQ(runner->getSubMode(), kWaits);
            EXPECT_EQ(runner->getRefCount(), 2) << "the run holds the runner";
        });
        run(2, kWaits, 0);
        run(2, kWaits, 1);
        EXPECT_EQ(tracedCount("CICSrcScriptRunner: script is already started!"), 2U);
        EXPECT_EQ(log.take(), Texts {});
        EXPECT_EQ(listener.take(), 0);
        // The script has no "$abort": the executer fails it at once.
        run(2, kWaits, 2);
        EXPECT_EQ(shown(), "Test failed!");
        EXPECT_EQ(log.take(), Texts { "response 4" });
        onUi([&] {
            EXPECT_FALSE(runner->isRunning());
            EXPECT_EQ(runner->getRunMode(), 10);
            EXPECT_EQ(runner->getSubMode(), 216);
            EXPECT_EQ(runner->getRefCount(), 1);
        });
    }

    TEST_F(UICSrcScriptRunner, AScriptThatEndsReportsItsResult)
    {
        run(2, kPasses, 1);
        EXPECT_EQ(shown(), "half way") << "output of the running script";
        oxf::test::advance(150ms);
        EXPECT_EQ(shown(), "Successful!");
        EXPECT_EQ(log.take(), (Texts { "response 1", "response 3" }));

        run(4, kFails, 0);
        EXPECT_EQ(shown(), "Test failed!");
        EXPECT_EQ(log.take(), (Texts { "response 1", "response 4" }));

        // A script with its own "$abort" decides itself.
        run(2, kAbortable, 0);
        confirm(0);
        EXPECT_EQ(shown(), "Running...");
        oxf::test::advance(150ms);
        EXPECT_EQ(shown(), "Successful!");
        EXPECT_EQ(log.take(), (Texts { "response 1", "confirmed 0", "response 3" }));
    }

    TEST_F(UICSrcScriptRunner, AStartElsewhereEndsTheRunningScriptWithoutResult)
    {
        run(2, kWaits, 0);
        log.take();
        run(2, 1, 0);
        EXPECT_TRUE(traced("CICSrcScriptRunner: delete previous running script before starting new one!"));
        EXPECT_EQ(shown(), "Running...");
        oxf::test::advance(1100ms);
        EXPECT_EQ(log.take(), Texts {});
        onUi([&] {
            EXPECT_FALSE(runner->isRunning());
            EXPECT_EQ(runner->getRefCount(), 1);
        });
        // Commands outside 0 to 2 and the sub modes without script run nothing.
        for (const auto& [subMode, command] : { std::pair { kWaits, -1 }, std::pair { kWaits, 3 },
                 std::pair { 0, 0 }, std::pair { 1, 1 }, std::pair { 2, 0 } })
            run(2, subMode, command);
        onUi([&] { EXPECT_FALSE(runner->isRunning()); });
        EXPECT_EQ(log.take(), Texts {});
        EXPECT_EQ(shown(), "Running...");
    }

    TEST_F(UICSrcScriptRunner, AScriptThatDoesNotLoadLeavesTheRunnerIdle)
    {
        for (const std::int32_t subMode : { kMissing, kNoXml }) {
            run(2, subMode, 0);
            const std::string path = CUICSrcScriptRunner::scriptPath(subMode);
            EXPECT_EQ(shown(), "Failed to Load: " + path);
            onUi([&] {
                EXPECT_FALSE(runner->isRunning());
                EXPECT_EQ(runner->getRunMode(), 10);
                EXPECT_EQ(runner->getSubMode(), 216);
            });
        }
        EXPECT_EQ(CUICSrcScriptRunner::scriptPath(kMissing), "servicescriptsstandard.zip|ResetToFactoryZEL.xml");
        EXPECT_EQ(log.take(), Texts {});
        // A sub mode outside the table has no script.
        const std::string before = shown();
        for (const std::int32_t subMode : { -1, 216, 5000 })
            run(2, subMode, 0);
        EXPECT_EQ(tracedCount("CICSrcScriptRunner: no script for sub mode"), 3U);
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(log.take(), Texts {});
    }

    TEST_F(UICSrcScriptRunner, OtherComponentsEndTheRunAndOnlyTheRunningScriptsOutputCounts)
    {
        run(2, kWaits, 0);
        std::int32_t session = 0;
        onUi([&] { session = runner->getScriptId(); });
        runOn(peer, [&] { CMDI::CMsgCMDOutput::CMsgCMDOutputSender().send(session + 1, "not mine"); });
        EXPECT_EQ(shown(), "Running...");
        runOn(peer, [&] { CMDI::CMsgCMDOutput::CMsgCMDOutputSender().send(session, "mine"); });
        EXPECT_EQ(shown(), "mine");
        respond(2);
        EXPECT_EQ(shown(), "mine");
        respond(4);
        EXPECT_EQ(shown(), "Test failed!");
        EXPECT_EQ(log.take(), (Texts { "response 1", "response 2", "response 4", "response 4" }));
        // Idle: nothing reacts.
        listener.take();
        respond(3);
        confirm(1);
        run(2, kWaits, 2);
        runOn(peer, [&] { CMDI::CMsgCMDOutput::CMsgCMDOutputSender().send(session, "late"); });
        EXPECT_EQ(shown(), "Test failed!");
        EXPECT_EQ(listener.take(), 0);
    }

    TEST_F(UICSrcScriptRunner, ClearingWhileItRunsLeavesTheTextEmptyUntilTheResult)
    {
        run(2, kWaits, 0);
        onUi([&] { runner->clearText(); });
        EXPECT_EQ(shown(), "");
        confirm(1);
        EXPECT_EQ(shown(), "Test failed!");
        run(2, kAbortable, 0);
        onUi([&] { runner->clearText(); });
        run(2, kAbortable, 2);
        EXPECT_EQ(shown(), "");
        oxf::test::advance(150ms);
        EXPECT_EQ(shown(), "Successful!");
    }

    TEST_F(UICSrcScriptRunner, ALongTextShowsItsFirstCharactersAndTheProviderOutlivesTheRunner)
    {
        run(2, kTalks, 0);
        EXPECT_EQ(shown(), std::string(99, 'x'));
        onUi([&] { EXPECT_EQ(runner->getText(), kLongText); });
        UIF::IUIFTextProvider* held = nullptr;
        onUi([&] {
            UIF::assignReference(held, runner->getTextProvider());
            runner->runScript(2, kTalks, 2);
        });
        onUi([&] {
            // The runner goes with its last reference; a widget's provider stays whole.
            runner->removeListener(&listener);
            runner->release();
            runner = nullptr;
            EXPECT_EQ(std::strlen(held->getText()), 99U);
            UIF::dropReference(held);
            runner = new CUICSrcScriptRunner();
            runner->addRef();
            runner->addListener(&listener);
        });
    }

} // namespace
} // namespace UICSrc
