/*
 * Drives the actions and models that screens bind to: sending a message described as text, running
 * a command script, registering favourites, and asking whether a subsystem exists. Actions are
 * created, held and pressed through the fixture, which puts references and executions on the UI
 * thread, while receivers on the peer thread record what arrives. A test presses first and then
 * reads the receivers' logs, or counts trace records and assertions where nothing should have been
 * sent. Scripts that wait need the clock moved on before their effect shows. Each held action must
 * be given back with releaseAll.
 */
#include "ui/uicutil/cuiactionexecutecmd.h"
#include "ui/uicutil/cuiactionsendmsg.h"
#include "ui/uicutil/cuifavoritefunction.h"
#include "ui/uicutil/cuimodelissubsystemregistered.h"

#include "embroidery/ebyi/cmsgebymovehooptodefinedposition.h"
#include "embroidery/ebyi/ebyiregistration.h"
#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/kici/kiciregistration.h"
#include "machine/testing/cmachinefixture.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "parameters/pari/cmsgparsaveparametersettings.h"
#include "parameters/pari/paramids.h"
#include "parameters/pari/pariregistration.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pla/czipfilehandler.h"
#include "platform/testing/Isolation.h"
#include "ui/testing/csystemrun.h"
#include "ui/uici/cmsguicinput.h"
#include "ui/uici/uiciregistration.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace UICUtil {
namespace {

    using Texts = std::vector<std::string>;

    // Keeps every key-state message it gets, with a reference, so that a
    // later send could be seen rewriting an earlier delivery.
    class CKeyLog : public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver {
    public:
        // Gives back the one reference that onMessage took for each delivery. It takes no lock, so
        // deliveries must have ended by then; the fixture destroys the log on the peer thread,
        // where it was subscribed.
        ~CKeyLog() override
        {
            for (const KICI::CMsgKICKeyStateChanged* message : held)
                message->release();
        }
        void onMessage(const KICI::CMsgKICKeyStateChanged& message) override
        {
            // Both vectors grow under the same lock, so an index names the same delivery in held
            // and in sequences.
            std::lock_guard<std::mutex> lock(mutex);
            message.addRef();
            held.push_back(&message);
            // The number is copied at delivery. Comparing it later with the held message shows
            // whether that object was changed after it arrived.
            sequences.push_back(message.getSequenceNumber());
        }
        std::mutex mutex;
        std::vector<const KICI::CMsgKICKeyStateChanged*> held;
        std::vector<std::uint32_t> sequences;
    };

    // Counts deliveries and ignores their content. The counter is atomic because it is raised
    // where the message is received and read from the test's own thread.
    class CSaveLog : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
    public:
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { ++seen; }
        std::size_t count() const { return seen.load(); }
        std::atomic<std::size_t> seen { 0 };
    };

    int gCreated = 0;
    // Passes the work on to the message's own creator, so real messages come out and only the
    // number of calls is added. The factory takes a plain function, which is why the count is a
    // global that a test must set to 0 first.
    MSGI::IMessage* countingKeyCreator(bool pooled)
    {
        ++gCreated;
        return KICI::CMsgKICKeyStateChanged::creator(pooled);
    }
    int gOtherCreated = 0;
    // Has its own counter, so a test can tell which of two successive registrations was asked.
    MSGI::IMessage* otherKeyCreator(bool pooled)
    {
        ++gOtherCreated;
        return KICI::CMsgKICKeyStateChanged::creator(pooled);
    }

    // Sets up messages, commands, file access and receivers for one test. Parameter support, the
    // two threads and the traces come from the base fixture, so its SetUp has to run first.
    class UICUtilCommandActions : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            KICI::registerMessages();
            PARI::registerMessages();
            PARI::registerCommands();
            CMDI::registerMessages();
            CMDI::registerCommands();
            CMDI::registerScriptCommands();
            // File access is rooted in the temporary data folder, so a script path such as the
            // archive's name is found there. The zip handler is made after this and dropped before
            // the factory is unregistered.
            FSAI::IAbstractFactory::registerInstance(&files);
            zip = std::make_unique<PLA::CZIPFileHandler>();
            // The receivers run on another thread than the UI's.
            runOn(peer, [this] {
                keys = std::make_unique<CKeyLog>();
                // Key code 523 is the one the tests send, so their key messages reach this log.
                KICI::CMsgKICKeyStateChanged::subscribe(keys.get(), 523, true, false);
                saves = std::make_unique<CSaveLog>();
                owner = std::make_unique<PARI::test::COwner>();
                // Makes the owner the receiver of change requests for this parameter; a script
                // that changes it is then visible through owner->take().
                owner->listenToParameter(PARI::ZEL_WELCOME_TEXT, true);
            });
            // The receivers are destroyed on the same thread that created and subscribed them.
            atEnd([this] {
                runOn(peer, [this] {
                    keys.reset();
                    saves.reset();
                    owner.reset();
                });
            });
        }
        // The key states are static and would carry a pressed key 523 into the next test. The KICI
        // messages are registered again because a test may have put its own creator in their
        // place.
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            zip.reset();
            FSAI::IAbstractFactory::unregisterInstance(&files);
            KICI::CMsgKICKeyStateChanged::resetKeyStates();
            KICI::registerMessages();
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Presses a button bound to the action the given number of times.
        void press(UICI::IUIAction* action, int times = 1)
        {
            // The lambda refers to the parameters of press, so runOn has to finish the work before
            // press returns.
            onUi([&] {
                for (int i = 0; i < times; ++i)
                    action->execute(nullptr);
            });
        }
        // Counts records that contain the text, each at most once. The match is on substrings, so
        // the exact wording matters: "Failed to load: " does not match a record saying "Failed to
        // load in ScriptString".
        std::size_t tracedCount(const std::string& text) const
        {
            std::size_t n = 0;
            for (const std::string& record : traces->records)
                n += record.find(text) != std::string::npos ? 1 : 0;
            return n;
        }
        // Builds a zip with a single member in the data folder by writing and running a small
        // Python script, so python3 must be available. Name, member and text go into raw
        // triple-quoted literals and must not contain three single quotes or end in one.
        void archive(const std::string& name, const std::string& member, const std::string& text)
        {
            const std::string code = "import zipfile\nz = zipfile.ZipFile(r'''" + (data / name).string()
                + "''', 'w')\nz.writestr(r'''" + member + "''', r'''" + text + "''')\nz.close()\n";
            const auto script = data / "fixture.py";
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before Python reads the file.
            std::ofstream(script) << code;
            // A failed ASSERT leaves only this helper; the calling test goes on without the
            // archive.
            ASSERT_EQ(std::system(("python3 '" + script.string() + "'").c_str()), 0);
            std::filesystem::remove(script);
        }
        // Takes a reference as a button would, and remembers it for releaseAll. The action
        // therefore outlives its presses, and the typed pointer can be used for further checks
        // until then.
        template <class A> A* hold(A* action)
        {
            onUi([action] { action->addRef(); });
            mHeld.push_back(action);
            return action;
        }
        // Releases every held action on the UI thread. The list is emptied in the same step, so a
        // second call has nothing to release; pointers returned by hold must not be used
        // afterwards.
        void releaseAll()
        {
            onUi([this] {
                for (UICI::IUIAction* action : mHeld)
                    action->release();
                mHeld.clear();
            });
        }

        // Declared before files, whose initialiser reads this folder's path.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        std::unique_ptr<PLA::CZIPFileHandler> zip;
        std::unique_ptr<CKeyLog> keys;
        std::unique_ptr<CSaveLog> saves;
        std::unique_ptr<PARI::test::COwner> owner;
        // Holds one entry per reference taken. TearDown does not release them, so the tests call
        // releaseAll themselves.
        std::vector<UICI::IUIAction*> mHeld;
    };

    TEST_F(UICUtilCommandActions, TheSendActionLooksTheClassUpOnceAndSendsAFreshCopyEachTime)
    {
        // Replaces the creator registered in SetUp. This must come before the first press, since
        // the action keeps what its first look-up found.
        MSGI::IMsgFactory::getInstance().registerCreator(KICI::CMsgKICKeyStateChanged::kClassName, &countingKeyCreator);
        gCreated = 0;
        gOtherCreated = 0;
        auto* action
            = hold(new CUIActionSendMsg("CMsgKICKeyStateChanged", "<KeyCode>523</KeyCode><KeyPressed>1</KeyPressed>"));
        press(action);
        // A creator registered later is never asked: the first look-up holds.
        MSGI::IMsgFactory::getInstance().registerCreator(KICI::CMsgKICKeyStateChanged::kClassName, &otherKeyCreator);
        press(action);
        EXPECT_EQ(gOtherCreated, 0);
        // One creation for reading the text plus one for each of the two presses makes 3.
        EXPECT_EQ(gCreated, 3) << "the message read once, and one copy per send";
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(keys->held.size(), 2U);
        // Both messages are still referenced by the log, so their memory cannot have been reused:
        // different addresses mean different objects.
        EXPECT_NE(keys->held[0], keys->held[1]);
        for (const KICI::CMsgKICKeyStateChanged* message : keys->held) {
            EXPECT_EQ(message->mKeyCode, 523);
            EXPECT_TRUE(message->mKeyPressed);
        }
        // The first delivery is still the message that was sent first.
        EXPECT_EQ(keys->held[0]->getSequenceNumber(), keys->sequences[0]);
        EXPECT_NE(keys->sequences[0], keys->sequences[1]);
        EXPECT_TRUE(KICI::CMsgKICKeyStateChanged::isKeyPressed(523));
        releaseAll();
    }

    // Covers content that is wholly empty and content that names only some of the fields. Neither
    // counts as an error, and the message is still sent.
    TEST_F(UICUtilCommandActions, AnEmptyContentSendsTheDefaultFields)
    {
        press(hold(new CUIActionSendMsg("CMsgPARSaveParameterSettings", "")));
        press(hold(new CUIActionSendMsg("CMsgKICKeyStateChanged", "<KeyCode>523</KeyCode>")));
        EXPECT_EQ(saves->count(), 1U);
        ASSERT_EQ(keys->held.size(), 1U);
        // KeyPressed was left out of the text, so it keeps its default of false.
        EXPECT_FALSE(keys->held[0]->mKeyPressed);
        releaseAll();
    }

    // Two presses must give two records, which shows that a failure is reported each time and not
    // only at the first attempt.
    TEST_F(UICUtilCommandActions, AnUnknownClassOrUnreadableContentIsTracedOnEveryPressAndSendsNothing)
    {
        press(hold(new CUIActionSendMsg("CMsgNothingOfThatName", "")), 2);
        EXPECT_EQ(tracedCount("Unknown MsgName: CMsgNothingOfThatName"), 2U);
        press(hold(new CUIActionSendMsg("CMsgKICKeyStateChanged", "<KeyCode>523")), 2);
        // The trace shows the content as it is parsed, wrapped in an OBJECT element. The unclosed
        // KeyCode then collides with the closing OBJECT tag.
        EXPECT_EQ(tracedCount("Failed to load MsgContent: <OBJECT><KeyCode>523</OBJECT>"), 2U);
        // This text is well formed, but "many" is no number, so it fails at the field's value and
        // not at the markup.
        press(hold(new CUIActionSendMsg("CMsgKICKeyStateChanged", "<KeyCode>many</KeyCode>")), 1);
        EXPECT_EQ(tracedCount("Failed to load MsgContent: <OBJECT><KeyCode>many</KeyCode></OBJECT>"), 1U);
        EXPECT_TRUE(keys->held.empty());
        releaseAll();
    }

    TEST_F(UICUtilCommandActions, TheScreensContentsReadAsTheirFields)
    {
        // SetUp does not register these two message groups, and the action finds a message class
        // by its registered name.
        UICI::registerMessages();
        EBYI::registerMessages();
        // One log serves both receivers, so it shows the order of arrival across the two message
        // classes. It is declared before them because they write into it.
        MachineTest::CLog log;
        std::unique_ptr<MachineTest::CReceiverLog<MSGI::CTypedMsgReceiver<UICI::CMsgUICInput>, UICI::CMsgUICInput>>
            inputs;
        std::unique_ptr<MachineTest::CReceiverLog<MSGI::CTypedMsgReceiver<EBYI::CMsgEBYMoveHoopToDefinedPosition>,
            EBYI::CMsgEBYMoveHoopToDefinedPosition>>
            hoops;
        runOn(peer, [&] {
            // The type is taken from the pointer's declaration, which saves repeating the long
            // template arguments.
            inputs = std::make_unique<std::remove_reference_t<decltype(*inputs)>>(
                log, [](const UICI::CMsgUICInput& m) { return "input " + m.mText; });
            hoops = std::make_unique<std::remove_reference_t<decltype(*hoops)>>(
                log, [](const EBYI::CMsgEBYMoveHoopToDefinedPosition& m) {
                    return "hoop " + std::to_string(m.mPositionId);
                });
        });
        // The quotes inside Text mark a string and are not part of its value: "\"Exit\"" arrives
        // as Exit, and a pair of quotes with nothing between arrives as an empty text.
        const std::pair<const char*, const char*> bound[] = {
            { "CMsgUICInput", "<Text>\"StartStopBobbinWinder\"</Text>" },
            { "CMsgUICInput", "<Text>\"Exit\"</Text>" },
            { "CMsgUICInput", "<Text>\"\"</Text>" },
            { "CMsgEBYMoveHoopToDefinedPosition", "<PositionId>1</PositionId>" },
        };
        for (const auto& [name, content] : bound)
            press(hold(new CUIActionSendMsg(name, content)));
        EXPECT_EQ(log.take(), (Texts { "input StartStopBobbinWinder", "input Exit", "input ", "hoop 1" }));
        EXPECT_EQ(tracedCount("Failed to load MsgContent"), 0U);
        releaseAll();
        // The receivers go on the thread that made them, and before the log they write to leaves
        // scope.
        runOn(peer, [&] {
            inputs.reset();
            hoops.reset();
        });
    }

    // A script whose only command sends the save message, so each completed run raises
    // saves->count() by one. SIZE gives the number of Element entries.
    constexpr const char* kSave = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
                                  "TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message>"
                                  "</Element></Commands></CCmdComposite></OBJECT>";

    // Shows the choice between path and script by which failure is traced: a path gives "Failed to
    // load: " with the path, a script text gives "Failed to load in ScriptString".
    TEST_F(UICUtilCommandActions, AScriptTextEndingInXmlIsAPathAndAnyOtherTextTheScript)
    {
        archive("servicescriptsstandard.zip", "CalibrateLMSSubmode.xml", kSave);
        // The part before the bar names the archive and the part after it the member.
        press(hold(new CUIActionExecuteCmd("servicescriptsstandard.zip|CalibrateLMSSubmode.xml", false)));
        EXPECT_EQ(saves->count(), 1U);

        // Contains .xml but ends in .bak, so it is taken as script text and fails to parse.
        press(hold(new CUIActionExecuteCmd("x.xml.bak", false)));
        EXPECT_EQ(tracedCount("Failed to load in ScriptString"), 1U);
        EXPECT_EQ(tracedCount("Failed to load: "), 0U);
        press(hold(new CUIActionExecuteCmd("servicescriptsstandard.zip|Missing.xml", false)));
        EXPECT_EQ(tracedCount("Failed to load: servicescriptsstandard.zip|Missing.xml"), 1U);

        // Ends in an OBJECT tag, so it is run as a script. Its two commands reach different
        // receivers: the parameter's owner and the save log.
        const char* welcome = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
                              "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"ZEL_WELCOME_TEXT\"</ParamName>"
                              "<ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"\""
                              "</VARIANT_VALUE></ParamValue></Element>"
                              "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\"></Message>"
                              "</Element></Commands></CCmdComposite></OBJECT>";
        press(hold(new CUIActionExecuteCmd(welcome, false)));
        const std::vector<PARI::test::CSeen> changes = owner->take();
        ASSERT_EQ(changes.size(), 1U);
        EXPECT_EQ(changes[0].id, PARI::ZEL_WELCOME_TEXT);
        // One save from the archived script and one from this text; the two failed loads in
        // between added none.
        EXPECT_EQ(saves->count(), 2U);
        releaseAll();
    }

    TEST_F(UICUtilCommandActions, AnExclusiveActionRunsOneScriptUntilItReportsBack)
    {
        using namespace std::chrono_literals;
        // The wait keeps the script unfinished for 100 ms after a press, which leaves time to
        // press again while it runs.
        const std::string waitThenSave = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
                                         "<Element TYPE=\"CCmdWait\"><TimeoutMs>100</TimeoutMs></Element>"
                                         "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\">"
                                         "</Message></Element></Commands></CCmdComposite></OBJECT>";
        auto* exclusive = hold(new CUIActionExecuteCmd(waitThenSave.c_str(), true));
        // The second press falls into the first run and is dropped, so a single save follows.
        press(exclusive, 2);
        EXPECT_TRUE(exclusive->isRunning());
        // 200 ms is well past the 100 ms wait, so the script ends and reports back, which clears
        // the running state.
        oxf::test::advance(200ms);
        EXPECT_EQ(saves->count(), 1U);
        EXPECT_FALSE(exclusive->isRunning());
        press(exclusive);
        oxf::test::advance(200ms);
        EXPECT_EQ(saves->count(), 2U);

        // Not exclusive: every press runs.
        press(hold(new CUIActionExecuteCmd(waitThenSave.c_str(), false)), 2);
        oxf::test::advance(200ms);
        // Two more saves on top of the earlier 2: here the presses overlap and both scripts
        // finish.
        EXPECT_EQ(saves->count(), 4U);

        // A script that fails to load leaves an exclusive action running.
        auto* broken = hold(new CUIActionExecuteCmd("<OBJECT><Nothing", true));
        press(broken, 2);
        EXPECT_TRUE(broken->isRunning());
        // Two presses but one record: the second was turned away as the action still counted as
        // running, so no second load was tried.
        EXPECT_EQ(tracedCount("Failed to load in ScriptString"), 1U);
        releaseAll();
    }

    TEST_F(UICUtilCommandActions, AnActionLetGoWhileItsScriptRunsLeavesTheScriptRunningAndIsNotToldAnyMore)
    {
        using namespace std::chrono_literals;
        const std::string waitThenSave = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"2\">"
                                         "<Element TYPE=\"CCmdWait\"><TimeoutMs>100</TimeoutMs></Element>"
                                         "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\">"
                                         "</Message></Element></Commands></CCmdComposite></OBJECT>";
        auto* action = hold(new CUIActionExecuteCmd(waitThenSave.c_str(), false));
        // Not exclusive, so both presses start a script, and both are in their wait when the
        // test's reference is given up.
        press(action, 2);
        // The screen that held the button goes while both scripts wait.
        releaseAll();
        // Under the sanitizer a report to the freed action would be caught.
        oxf::test::advance(200ms);
        EXPECT_EQ(saves->count(), 2U) << "the executer is not the action's: both scripts end their run";
    }

    TEST_F(UICUtilCommandActions, TheSubsystemModelKeepsTheAnswerItHadWhenMade)
    {
        UICI::test::CSystemRun system;
        // Only FFY is registered when the two models below are made, which gives one positive and
        // one negative answer.
        system.add("FFY");
        onUi([&] {
            CUIModelIsSubSystemRegistered ffy("FFY");
            CUIModelIsSubSystemRegistered nbc("NBC");
            EXPECT_TRUE(ffy.isEnabled() && ffy.isVisible());
            EXPECT_FALSE(ffy.isSelected() || ffy.isActive());
            EXPECT_FALSE(nbc.isEnabled() || nbc.isVisible());
            // The existing NBC model keeps its answer after the subsystem appears, while a model
            // made afterwards sees it.
            system.add("NBC");
            EXPECT_FALSE(nbc.isEnabled() || nbc.isVisible());
            EXPECT_TRUE(CUIModelIsSubSystemRegistered("NBC").isVisible());
        });
        system.end();
        // Without a system manager: no, and reported.
        onUi([] { EXPECT_FALSE(CUIModelIsSubSystemRegistered("FFY").isVisible()); });
        // Each entry is the reporting source's name and its line number. The list must match
        // exactly, so any further assertion would fail the test.
        EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "cuimodelissubsystemregistered:10" }));
    }

    TEST_F(UICUtilCommandActions, NoRegistryMeansNoFavouriteActions)
    {
        onUi([] {
            // The registry only tells widgets apart; it never touches them.
            std::array<int, 2> places {};
            auto* widget = reinterpret_cast<UIF::CUIFWidget*>(&places[0]);
            auto* other = reinterpret_cast<UIF::CUIFWidget*>(&places[1]);
            // No registry exists yet, so both creators return null.
            EXPECT_EQ(CUIFavoriteFunction::createRegisterAction(1, widget), nullptr);
            EXPECT_EQ(CUIFavoriteFunction::createUnregisterAction(widget), nullptr);

            // From here to the end of the lambda a registry exists, and the creators return
            // actions bound to the given widget.
            CUIFavoriteFunction registry;
            auto* enter = CUIFavoriteFunction::createRegisterAction(1, widget);
            auto* enterOther = CUIFavoriteFunction::createRegisterAction(2, other);
            auto* leave = CUIFavoriteFunction::createUnregisterAction(widget);
            for (UICI::IUIAction* action : { enter, enterOther, leave })
                action->addRef();
            enter->execute(nullptr);
            enterOther->execute(nullptr);
            enter->execute(nullptr);
            // Entering does not merge duplicates: widget, other and widget again make 3 entries.
            EXPECT_EQ(registry.getEntries().size(), 3U);
            ASSERT_NE(registry.find(other), nullptr);
            EXPECT_EQ(registry.find(other)->mKind, 2U);
            // One leave removes both entries of widget, so only the one for other remains: 3 - 2 =
            // 1.
            leave->execute(nullptr);
            EXPECT_EQ(registry.find(widget), nullptr);
            EXPECT_EQ(registry.getEntries().size(), 1U);
            for (UICI::IUIAction* action : { enter, enterOther, leave })
                action->release();
            // A null widget gives no action even while the registry exists.
            EXPECT_EQ(CUIFavoriteFunction::createRegisterAction(1, nullptr), nullptr);
        });
        // Three creator calls returned null above, yet only one report is expected.
        EXPECT_EQ(takeAssertions(), (std::vector<std::string> { "cuifavoritefunction:40" }));
    }

} // namespace
} // namespace UICUtil
