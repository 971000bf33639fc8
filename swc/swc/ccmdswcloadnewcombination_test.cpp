/*
 * Runs the sewing commands from scripts against a file-system device laid over a temporary data
 * folder, with a responder that answers load messages in the controller's place. The fixture
 * writes the catalogue as plain files, installs its own file factory and device manager, and
 * creates the responder on mSecond. A test starts a script, lets the messages settle, advances the
 * time where the command polls or waits, and then compares the result, the traced lines and the
 * loads the responder noted. The responder's two flags choose between a load that reads, one that
 * is refused and one that never ends.
 */
#include "swc/swc/ccmdswcloadnewcombination.h"

#include "messaging/testing/ccmdscripttest.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/paricommandtestsupport.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddwin32/cwin32fsdevice.h"
#include "platform/testing/Isolation.h"
#include "swc/swc/ccmdswcloadsewcatalogentries.h"
#include "swc/swc/ccmdswcsavestitchsnapshot.h"
#include "swc/swc/swcregistration.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "swc/swci/cmsgswcstitchsnapshot.h"
#include "swc/swci/swciregistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    // Stands for the sewing controller: notes each combination it is asked
    // to load, notes the load's end on the message and follows a load with a
    // snapshot. A silent one halted in the load.
    class CLoadResponder : public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver,
                           public SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender {
    public:
        void onMessage(const SWCI::CMsgSWCLoadNewCombination& message) override
        {
            const MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader = message.getCombinationReader();
            {
                // The lock covers just the list, which the test body empties through take(); the
                // answer and the snapshot below go out without it.
                std::lock_guard<std::mutex> lock(mMutex);
                mLoads.push_back(reader ? "reader" : "none");
            }
            // Leaving the result untouched keeps the load pending for the command that polls the
            // message.
            if (silent)
                return;
            message.setLoadResult(answer);
            // The snapshot follows a good load alone. It is what moves the catalogue walk on, so a
            // refusal leaves the walk waiting until its watch gives up.
            if (answer)
                send(SWCI::RcSewCombinationStitchesPtr(new SWCI::CSewCombinationStitches()), true);
        }
        Texts take()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // The exchange leaves an empty list behind, so a take covers just the loads since the
            // one before.
            return std::exchange(mLoads, {});
        }
        // Both flags are read at the moment a load arrives, so a test sets them before it starts
        // the script. While silent is set, answer has no effect.
        bool answer = true;
        bool silent = false;

    private:
        std::mutex mMutex;
        Texts mLoads;
    };

    class SwcCommands : public CMDITest::CCmdScriptTest {
    protected:
        void SetUp() override
        {
            CCmdScriptTest::SetUp();
            SWCI::resetLastStitchSnapShot();
            SWCI::registerStitchListClasses();
            SWC::registerCommands();
            // The PC folders stand for the test's files.
            FSAI::IAbstractFactory::unregisterInstance(mFiles.get());
            FSAI::IAbstractFactory::registerInstance(&files);
            // Two entries lie in Mine. The text file in Empty must not count as an entry: the walk
            // over this card expects exactly two loads, and so also passes through a folder that
            // yields none.
            data.folder().write("SEW_PC_CARD/Mine/first.usd", "1");
            data.folder().write("SEW_PC_CARD/Mine/second.usd", "2");
            data.folder().write("SEW_PC_CARD/Empty/none.txt", "x");
            manager = new SDD::CDeviceMGR();
            SDDI::IDeviceMGR::setInstance(manager);
            SDDWin32::CWin32FsDevice::registerDevices();
            oxf::test::settle();
            runOn(mSecond.get(), [this] { responder = std::make_unique<CLoadResponder>(); });
        }
        // Undoes SetUp from the end: the runs stop first, the responder goes on mSecond where it
        // was made, and the devices are unregistered and settled before their manager is deleted.
        // The file factory kept in mFiles comes back last, before the base class is torn down.
        void TearDown() override
        {
            for (auto& run : mRuns)
                stop(*run);
            runOn(mSecond.get(), [this] { responder.reset(); });
            SDDWin32::CWin32FsDevice::unregisterDevices();
            oxf::test::settle();
            delete manager;
            FSAI::IAbstractFactory::unregisterInstance(&files);
            FSAI::IAbstractFactory::registerInstance(mFiles.get());
            SWCI::resetLastStitchSnapShot();
            CCmdScriptTest::TearDown();
        }
        // Builds the script text of one load command. The value becomes a string variant with its
        // own quotes, so second.usd is written as "second.usd" inside ParamValue.
        static std::string load(const std::string& device, const std::string& name, const std::string& value)
        {
            return element("CCmdSWCLoadNewCombination",
                text("DeviceName", device) + text("ParamName", name)
                    + PARI::test::CParameterScriptTest::variant("ParamValue", PARI::STRING, "\"" + value + "\""));
        }
        // Counts lines that hold the text, not its occurrences: a line with the text twice adds
        // one. The cast is there because texts() cannot be called on a const fixture.
        std::size_t tracedCount(const std::string& part) const
        {
            std::size_t count = 0;
            for (const std::string& line : const_cast<SwcCommands*>(this)->texts(nullptr))
                if (line.find(part) != std::string::npos)
                    ++count;
            return count;
        }
        bool tracedText(const std::string& part) const { return tracedCount(part) > 0; }

        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        SDD::CDeviceMGR* manager = nullptr;
        std::unique_ptr<CLoadResponder> responder;
    };

    // A row is one script with the result, trace and loads it must give. An empty trace skips the
    // trace check. In the row where both the name and the device are wrong, the command traces
    // both failures, and the one about the name is checked.
    TEST_F(SwcCommands, LoadingAStoredCombinationSendsItsReader)
    {
        struct {
            const char* what;
            std::string script;
            const char* result;
            const char* traced;
            Texts loads;
        } const cases[] = {
            { "found by its name", load("SEW_PC_CARD", "ZEL_CATALOG_NODE_NAME", "second.usd"), "successful", "",
                { "reader" } },
            { "an unknown ParamName", load("SEW_PC_CARD", "NO_SUCH_PARAMETER", "second.usd"), "failed",
                "Invalid ParamName: NO_SUCH_PARAMETER", {} },
            { "a device without a catalogue", load("NO_CARD", "ZEL_CATALOG_NODE_NAME", "second.usd"), "failed",
                "could not open device NO_CARD", {} },
            { "an unknown ParamName on a device without a catalogue",
                load("NO_CARD", "NO_SUCH_PARAMETER", "second.usd"), "failed", "Invalid ParamName: NO_SUCH_PARAMETER",
                {} },
            { "no such entry", load("SEW_PC_CARD", "ZEL_CATALOG_NODE_NAME", "third.usd"), "failed",
                "could not find entry with search param", {} },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Two rows expect the same unknown-name line, so the lines of the row before must go
            // or the count of one would not hold.
            clearLines();
            CMDITest::CScriptRun& run = start(script({ c.script }));
            oxf::test::settle();
            // The successful row needs this one poll, because the result is first looked at when
            // the timeout fires. The failing rows have ended in doExecute already.
            advance(CCmdSWCLoadNewCombination::kPollMs);
            oxf::test::settle();
            EXPECT_EQ(run.result(), c.result);
            // Each failure is told once, an unknown name when the script is read.
            if (*c.traced != '\0') {
                EXPECT_EQ(tracedCount(c.traced), 1U);
            }
            // The failing rows expect an empty list: their commands end before a message is sent.
            EXPECT_EQ(responder->take(), c.loads);
        }
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Takes the three ways a load can end in turn: read, refused and never answered. The flags are
    // changed between scripts, so the order of the blocks matters; silent stays set once it is on.
    TEST_F(SwcCommands, ALoadEndsAsTheControllerEndedIt)
    {
        CMDITest::CScriptRun& loaded = start(script({ load("SEW_PC_CARD", "ZEL_CATALOG_NODE_NAME", "second.usd") }));
        oxf::test::settle();
        EXPECT_EQ(loaded.result(), "") << "the result is looked at a moment later";
        advance(CCmdSWCLoadNewCombination::kPollMs);
        oxf::test::settle();
        EXPECT_EQ(loaded.result(), "successful");

        responder->answer = false;
        CMDITest::CScriptRun& refused = start(script({ load("SEW_PC_CARD", "ZEL_CATALOG_NODE_NAME", "second.usd") }));
        oxf::test::settle();
        advance(CCmdSWCLoadNewCombination::kPollMs);
        oxf::test::settle();
        EXPECT_EQ(refused.result(), "failed") << "a load that did not read";
        EXPECT_EQ(tracedCount("could not load entry second.usd"), 1U);

        responder->silent = true;
        CMDITest::CScriptRun& halted = start(script({ load("SEW_PC_CARD", "ZEL_CATALOG_NODE_NAME", "first.usd") }));
        oxf::test::settle();
        // 19000 ms stay below the limit of 20000, so the command must still be polling. The 2000
        // ms added next make 21000, past the poll that gives up.
        advance(CCmdSWCLoadNewCombination::kLoadWaitMs - 1000);
        oxf::test::settle();
        EXPECT_EQ(halted.result(), "") << "a load may take its time";
        advance(2000);
        oxf::test::settle();
        EXPECT_EQ(halted.result(), "failed") << "a load that never ends";
        // The refused and the halted load are listed too, since the responder notes the reader
        // before it decides on an answer.
        EXPECT_EQ(responder->take(), (Texts { "reader", "reader", "reader" }));
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(SwcCommands, EveryEntryOfTheCatalogueIsLoadedAndFollowedByTheNestedCommand)
    {
        // The folder and entry names checked at the end are traced at info level.
        setCmdiLevel(TCSI::eTraceInfo);
        CMDITest::CScriptRun& run = start(script({ element("CCmdSWCLoadSewCatalogEntries",
            text("DevieName", "SEW_PC_CARD")
                + held("NestedCommands", "CCmdCalculateVariable",
                    text("NameResult", "combination_number") + text("Name1", "combination_number")
                        + text("Calculation", "+") + text("Name2", "1"))) }));
        // No time has to pass here: the snapshot after a load starts the nested command, and the
        // end of that command asks for the next entry.
        oxf::test::settle();
        EXPECT_EQ(run.result(), "successful");
        EXPECT_EQ(responder->take(), (Texts { "reader", "reader" }));
        EXPECT_EQ(run.variable("combination_number"), 2.0) << "0 at hand-over, one count per entry";
        EXPECT_TRUE(tracedText("go into folder: Mine"));
        EXPECT_TRUE(tracedText("catalog entry name: first.usd"));
    }

    TEST_F(SwcCommands, ARefusedLoadWithoutSnapshotFailsTheWalkInsteadOfWaiting)
    {
        responder->answer = false;
        CMDITest::CScriptRun& run = start(script({ element(
            "CCmdSWCLoadSewCatalogEntries", text("DevieName", "SEW_PC_CARD") + held("NestedCommands", "NULL")) }));
        oxf::test::settle();
        EXPECT_EQ(run.result(), "") << "waits for the snapshot";
        // The watch ticks every 500 ms and spends its first tick on noticing the new load. Ten
        // more ticks make up the 5000 ms, so it gives up at about 5500 ms, within the 6000 allowed
        // here.
        advance(static_cast<std::int32_t>(CCmdSWCLoadSewCatalogEntries::kSnapshotWaitMs) + 1000);
        oxf::test::settle();
        EXPECT_EQ(run.result(), "failed");
        EXPECT_TRUE(tracedText("could not open entry first.usd for reading"));
        // second.usd is not tried after first.usd has failed, hence a single load.
        EXPECT_EQ(responder->take(), Texts { "reader" }) << "the walk ends there";
    }

    // The walk ends before a folder is opened, so no load may reach the responder.
    TEST_F(SwcCommands, TheCatalogueWalkFailsWithoutItsDevice)
    {
        CMDITest::CScriptRun& run = start(script({ element(
            "CCmdSWCLoadSewCatalogEntries", text("DevieName", "NO_CARD") + held("NestedCommands", "NULL")) }));
        oxf::test::settle();
        EXPECT_EQ(run.result(), "failed");
        EXPECT_EQ(responder->take(), Texts {});
    }

    TEST_F(SwcCommands, TheLastSnapshotIsSavedOnlyWhenThereIsOne)
    {
        // The same script runs before and after a snapshot exists, which leaves the snapshot as
        // the one difference between the two results.
        const std::string save = element("CCmdSWCSaveStitchSnapshot", text("Filename", "snapshot.xml"));
        CMDITest::CScriptRun& before = start(script({ save }));
        oxf::test::settle();
        EXPECT_EQ(before.result(), "failed") << "no snapshot yet";
        // The command gives up before it opens its output, so not even an empty file may appear.
        EXPECT_FALSE(std::filesystem::exists(data / "snapshot.xml"));

        // The snapshot is sent directly, without a load: saving depends just on one having been
        // sent.
        runOn(mSecond.get(), [] {
            SWCI::CMsgSWCStitchSnapShot::CMsgSWCStitchSnapShotSender sender;
            SWCI::RcSewCombinationStitchesPtr list(new SWCI::CSewCombinationStitches());
            list->setTitle("Two");
            sender.send(list, true);
        });
        CMDITest::CScriptRun& after = start(script({ save }));
        oxf::test::settle();
        EXPECT_EQ(after.result(), "successful");
        std::ifstream written(data / "snapshot.xml");
        const std::string content((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        EXPECT_NE(content.find("CSewCombinationStitches"), std::string::npos) << content;

        // A name outside the data folder is refused.
        CMDITest::CScriptRun& unwritable
            = start(script({ element("CCmdSWCSaveStitchSnapshot", text("Filename", "../outside.xml")) }));
        oxf::test::settle();
        EXPECT_EQ(unwritable.result(), "failed");
        EXPECT_TRUE(tracedText("could not write the stitch snapshot to ../outside.xml"));
        EXPECT_TRUE(takeAssertions().empty());
    }

} // namespace
} // namespace SWC::test
