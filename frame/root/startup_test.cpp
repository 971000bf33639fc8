/*
 * Checks the start-up's parts singly and then together: the console flag against a temporary
 * registry, the choice of program path, the refusal of an initialised framework, the assertion
 * path and the order of the manager table. BootTest goes through the start-up steps itself instead
 * of calling runStartUp: createServices, createManagers, runSystem on a thread of its own,
 * terminate from the test's thread, then destroyServices. What the running system shows is taken
 * into locals, because the teardown removes much of it, and is compared at the end. The services
 * are process-wide, so a test that creates them must also take them down.
 */
#include "frame/root/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "embroidery/ebyi/imodulecmdmgr.h"
#include "embroidery/emmcmdtansel/cmodulecmdmgrtansel.h"
#include "embroidery/uepi/iuepmgr.h"
#include "frame/ossi/iosservicemgr.h"
#include "frame/sreg/cstaticregistration.h"
#include "frame/sym/csystemmgr.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "io/iop/cstandardiopointloader.h"
#include "io/iopi/iiopointmgr.h"
#include "machine/vfm/ckeycodemap.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OXFTest.h"
#include "persistence/fsacmd/fsacmdregistration.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/testing/sdditestsupport.h"
#include "platform/os/Activity.h"
#include "platform/os/Files.h"
#include "platform/os/Registry.h"
#include "platform/os/Thread.h"
#include "platform/testing/Isolation.h"
#include "trace/tcsi/cobservablesadmin.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/testing/ctesttracecontroller.h"
#include "platform/testing/TempFolder.h"
#include "ui/uicsimkorvinplus/cuicsimmgr.h"
#include "ui/uuii/cuuiwinthread.h"
#include "ui/uuiwin32/cuuiwin32mgr.h"
#include "ui/uuiwin32/cwinmsgadapter.h"

namespace ROOT {
namespace {

    namespace reg = platform::os::reg;

    constexpr const char* kConsoleKey = "Software\\Velmora\\Zel\\PFGWin32";

    // Global because THideConsoleFn is a plain function pointer without a context argument; a
    // lambda that captures a counter could not be passed. SetUp sets it back to 0, so each test
    // counts its own calls.
    int gHideCalls = 0;
    void recordHide() { ++gHideCalls; }

    class ConsoleFlagTest : public ::testing::Test {
    protected:
        void SetUp() override { gHideCalls = 0; }
        // A member of the fixture, so each test constructs its own and no "DisplayItems" written
        // by one test is meant to reach the next.
        platform::testing::TempRegistry mRegistry;
    };

    TEST_F(ConsoleFlagTest, AMissingValueHidesTheConsoleAndIsCreatedAsZero)
    {
        EXPECT_FALSE(applyConsoleDisplayFlag(&recordHide));
        EXPECT_EQ(gHideCalls, 1);
        // createOrOpen succeeds whether or not the key was there, so the key alone proves nothing.
        // The query of the value below shows that applyConsoleDisplayFlag wrote it.
        auto key = reg::Key::createOrOpen(kConsoleKey);
        ASSERT_TRUE(key);
        // Starts at 99 so that the 0 expected below can only come from the query, not from the
        // variable's initial value.
        std::uint32_t value = 99;
        // Goes in as the room available in value and comes back as the stored size, 4 bytes for a
        // Dword.
        std::uint32_t size = sizeof value;
        reg::Type type = reg::Type::None;
        ASSERT_EQ(key->query("DisplayItems", type, &value, size), reg::Status::Ok);
        EXPECT_EQ(type, reg::Type::Dword);
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(value, 0u);
    }

    TEST_F(ConsoleFlagTest, ASetFlagKeepsTheConsole)
    {
        // The flag must be stored before the call: applyConsoleDisplayFlag would otherwise create
        // it as 0 and hide the console.
        auto key = reg::Key::createOrOpen(kConsoleKey);
        ASSERT_TRUE(key);
        const std::uint32_t one = 1;
        ASSERT_EQ(key->set("DisplayItems", reg::Type::Dword, &one, sizeof one), reg::Status::Ok);
        EXPECT_TRUE(applyConsoleDisplayFlag(&recordHide));
        EXPECT_EQ(gHideCalls, 0);
    }

    TEST_F(ConsoleFlagTest, AKeyThatCannotBeCreatedHidesTheConsole)
    {
        // The store's folder is a plain file: nothing can be written.
        const auto blocker = mRegistry.file().parent_path() / "plainfile";
        std::ofstream(blocker) << "x";
        reg::setStoreFile(blocker / "registry.txt");
        // Same outcome as a stored 0: one call of hide and a false result, with no error passed to
        // the caller.
        EXPECT_FALSE(applyConsoleDisplayFlag(&recordHide));
        EXPECT_EQ(gHideCalls, 1);
    }

    // The count and the vector are tested separately: a count of 0 gives the default although argv
    // has entries, and a null vector gives it although the count is 3. Entries after the first
    // play no part.
    TEST(ProgramPath, EntryZeroOrTheBuiltInDefault)
    {
        char first[] = "/opt/zel/zelsim";
        char second[] = "--ignored";
        char* argv[] = { first, second, nullptr };
        EXPECT_EQ(selectProgramPath(2, argv), "/opt/zel/zelsim");
        EXPECT_EQ(selectProgramPath(1, argv), "/opt/zel/zelsim");
        EXPECT_EQ(selectProgramPath(0, argv), getDefaultProgramPath());
        EXPECT_EQ(selectProgramPath(3, nullptr), getDefaultProgramPath());
        EXPECT_NE(std::string(getDefaultProgramPath()).find("AppData"), std::string::npos);
    }

    // A framework that is already initialised refuses a second initialisation.
    class RefusedFrameworkTest : public oxf::test::Fixture {};

    TEST_F(RefusedFrameworkTest, GivesExitCodeOneWithNothingCreated)
    {
        // A precondition: services left over from an earlier test would make the checks for
        // "nothing created" below meaningless.
        ASSERT_FALSE(OSSI::hasInstance());
        // The program path is process-wide and may already be set, so it is compared with its
        // earlier value and not with an empty one. Had runStartUp handed over the path before the
        // framework refused, "zelsim" would show here.
        const std::string pathBefore = FSACmd::getProgramPath();
        char name[] = "zelsim";
        char* argv[] = { name, nullptr };
        EXPECT_EQ(runStartUp(1, argv), 1);
        EXPECT_FALSE(OSSI::hasInstance());
        EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
        EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
        EXPECT_FALSE(FSAI::IEepromDevice::exists());
        EXPECT_FALSE(THM::CThreadMGR::hasInstance());
        EXPECT_EQ(CUCSWin32MGR::getChannel(), nullptr);
        EXPECT_FALSE(SYM::CSystemMGR::hasInstance());
        EXPECT_EQ(FSACmd::getProgramPath(), pathBefore);
    }

    // The system's manager table, in creation (and initial boot) order.
    const std::vector<std::string> kSystemOrder = {
        "VCP",
        "CSI",
        "DSS",
        "EXM",
        "IDM",
        "MGC",
        "MSB",
        "PAC",
        "PFE",
        "TCS",
        "SPD",
        "BTIT",
        "ADX",
        "CCV",
        "EBY",
        "ESP",
        "MAC",
        "SWC",
        "PLA",
        "ASL",
        "EMM",
        "UMS",
        "LMS",
        "LTO",
        "PFP",
        "TTA",
        "FFY",
        "MSS",
        "NPX",
        "PDO",
        "USS",
        "KIC",
        "MIE",
        "PFROstra2",
        "UIC",
        "CUICSimKorvinPlusMGR",
        "UUI",
    };

    TEST(FrameworkAssertion, TakesTheSystemsAssertionPathWithTheFileName)
    {
        TCSI::CTestTraceController trace;
        std::vector<std::string> lines;
        // Static so that the lambda below can use it without a capture, which keeps the lambda
        // convertible to a plain function pointer. It is set anew on each run because lines is a
        // local.
        static std::vector<std::string>* sink = nullptr;
        sink = &lines;
        const oxf::DiagnosticSink previous = oxf::setDiagnosticSink([](const char* text) { sink->push_back(text); });
        reportFrameworkAssertion("/src/platform/oxf/src/OMState.cpp", 37, "event 7 cannot happen in state Idle");
        // Put back before the first ASSERT, which may leave the test early; the sink would
        // otherwise go on writing to lines after its lifetime.
        oxf::setDiagnosticSink(previous);

        ASSERT_EQ(trace.assertions.size(), 1u);
        EXPECT_EQ(trace.assertions[0].file, "OMState.cpp");
        EXPECT_EQ(trace.assertions[0].line, 37);
        EXPECT_EQ(lines, (std::vector<std::string> { "ASSERT: event 7 cannot happen in state Idle (OMState.cpp:37)" }));
    }

    // The table may leave out managers of kSystemOrder but may not reorder, repeat or add any: it
    // has to be a subsequence of that list.
    TEST(ManagerTable, FollowsTheSystemOrder)
    {
        // Guards the reference list itself, so that an entry lost or added by an edit is noticed.
        ASSERT_EQ(kSystemOrder.size(), 37u);
        auto next = kSystemOrder.begin();
        for (const CManagerEntry& entry : getManagerTable()) {
            SCOPED_TRACE(entry.name);
            // The search goes on from the last match instead of from the beginning. After EXM at
            // index 3 it starts at index 4, so a DSS (index 2) coming later in the table is not
            // found and fails as out of order.
            next = std::find(next, kSystemOrder.end(), std::string(entry.name));
            ASSERT_NE(next, kSystemOrder.end()) << "out of order or not a manager of the system";
            // Steps past the match; without it the same name twice in a row would be accepted.
            ++next;
            EXPECT_NE(entry.create, nullptr);
        }
        // What is built of the system's managers is in the table.
        for (const char* name :
            { "CSI", "EXM", "IDM", "MGC", "MSB", "PAC", "TCS", "SPD", "BTIT", "PLA", "SWC", "UIC" }) {
            // The loop above would also pass for an empty table, so these names are asked for one
            // by one.
            const auto table = getManagerTable();
            EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const CManagerEntry& e) {
                return std::string(e.name) == name;
            })) << name;
        }
    }

    // Stands in for the UI layer's holder of the UI thread: the real thread, so
    // that the UI manager runs on it; it records what of the other services is
    // still there when the teardown ends the UI thread.
    class CRecordingWinThread : public THMI::IWinThread {
    public:
        // Runs when the test's local goes out of scope, after destroyServices has used the object.
        ~CRecordingWinThread() override { UUII::CUUIWinThread::destroyUIWinThread(); }
        // Gives out the UI thread only until the first terminate; from then on callers get null.
        OMThread* getThread() override { return terminations == 0 ? UUII::CUUIWinThread::GetUIWinThread() : nullptr; }
        void terminate() override
        {
            // Peeks and checks for null, so a termination without a UI thread is still counted and
            // recorded. The flags are read after terminateWinThread, and show which services exist
            // at that point of the teardown.
            if (UUII::CUUIWinThread* thread = UUII::CUUIWinThread::peekUIWinThread())
                thread->terminateWinThread();
            ++terminations;
            // The "gone" flags are true when the service has already been taken down, the "there"
            // flags when it still exists. All start as false, so a terminate that never comes
            // fails each check on them.
            channelGone = CUCSWin32MGR::getChannel() == nullptr;
            loaderGone = !IOP::CStandardIOPointLoader::exists();
            observablesGone = !TCSI::CObservablesAdmin::exists();
            threadManagerGone = !THM::CThreadMGR::hasInstance();
            fileAccessThere = FSAI::IAbstractFactory::getInstance() != nullptr;
            osServicesThere = OSSI::hasInstance();
        }
        int terminations = 0;
        bool channelGone = false;
        bool loaderGone = false;
        bool observablesGone = false;
        bool threadManagerGone = false;
        bool fileAccessThere = false;
        bool osServicesThere = false;
    };

    // A UI manager as the thread manager placed it: owner id, and the name of
    // the thread it runs on.
    struct CPlacedOwner {
        std::string name;
        // Stays -1 when there is no manager, so a missing manager shows up in the comparison as an
        // empty name with owner id -1 instead of crashing the test.
        int ownerId = -1;
        bool wantsWinThread = false;
        std::string threadName;

        // A template because the two UI managers are of different classes; it needs only that they
        // offer the same getters.
        template <class Manager> static CPlacedOwner of(Manager* manager)
        {
            CPlacedOwner placed;
            if (manager == nullptr)
                return placed;
            placed.name = manager->getName();
            placed.ownerId = manager->getOwnerId();
            placed.wantsWinThread = manager->wantsWinThread();
            // A manager without a thread keeps an empty threadName. The name comes from the thread
            // manager by OS thread id, so this has to run before destroyServices takes that
            // manager down.
            if (manager->hasThread())
                placed.threadName = THM::CThreadMGR::getInstance()->getThreadName(manager->getThread()->getOsThreadId());
            return placed;
        }
        // Compares all four members, so a right owner id on the wrong thread still counts as a
        // difference.
        bool operator==(const CPlacedOwner&) const = default;
    };

    // Lets googletest print a failed comparison in words, for example: UUI (owner id 29, wants the
    // UI thread) on "WinThread". Being in the type's own namespace, it is found by
    // argument-dependent lookup.
    std::ostream& operator<<(std::ostream& out, const CPlacedOwner& placed)
    {
        return out << placed.name << " (owner id " << placed.ownerId << (placed.wantsWinThread ? ", wants" : ", not")
                   << " the UI thread) on \"" << placed.threadName << '"';
    }

    // The start-up's services and managers on the test framework: the boot and
    // the shutdown of everything that is built, in virtual time.
    class BootTest : public oxf::test::Fixture {
    protected:
        void SetUp() override
        {
            oxf::test::Fixture::SetUp();
            // Taken so that TearDown can undo any change of directory during the boot. The
            // directory belongs to the whole process, so a change would otherwise carry over into
            // later tests.
            mWorkingDirectory = platform::os::currentDirectory();
        }
        void TearDown() override
        {
            platform::os::setCurrentDirectory(mWorkingDirectory);
            oxf::test::Fixture::TearDown();
        }

        // Constructed before SetUp and destroyed after TearDown, so the sandbox is still there
        // while the working directory is set back.
        platform::testing::Sandbox mSandbox;
        std::filesystem::path mWorkingDirectory;
    };

    // The whole cycle in one test, in phases: lay out the run folder, create services and
    // managers, run the system and look at it, terminate, tear down, then compare. Between the
    // start of the output capture and its end no ASSERT is used, as its early return would skip
    // destroyServices and leave the capture running.
    TEST_F(BootTest, BootsTheManagersInTableOrderAndTearsEverythingDown)
    {
        // Until the trace manager makes its controller, the lines come here.
        TCSI::CTestTraceController early;
        early.connected = true;
        CRecordingWinThread uiThread;
        // Registered by address before createServices, so uiThread has to live until
        // destroyServices has ended it. Declared after early, it is also destroyed before it.
        THMI::IWinThread::registerInstance(&uiThread);
        // The screen window without a display.
        platform::testing::ScopedEnv window("ZEL_WINDOW", "headless");
        // The run folder's first stored objects, the class catalogue and the
        // network, as the build lays them: without them reading the
        // configuration fails.
        const char* appData = std::getenv("ZEL_APPDATA");
        // Checked before the path is built, since constructing one from a null pointer is
        // undefined.
        ASSERT_NE(appData, nullptr);
        const std::filesystem::path data = appData;
        // Copies the contents into the run folder, subfolders included. Without an overwrite
        // option a file that already exists there makes the copy throw.
        std::filesystem::copy(ZEL_APPDATA_SOURCE, data, std::filesystem::copy_options::recursive);
        // A status of 0 is the generator's success. The quotes around the target keep a path with
        // spaces in one piece, and a failure ends the test here, before any service exists.
        ASSERT_EQ(std::system((std::string(ZEL_PYTHON) + " " + ZEL_CLASS_GENERATOR + " " + ZEL_CLASS_TABLE + " '"
                      + (data / "Zel_V39.09.14_1.xml").string() + "'")
                                  .c_str()),
            0);
        // The emulated network, whose points the components look up.
        std::filesystem::create_directories(data / "PFE");
        ASSERT_EQ(std::system((std::string(ZEL_PYTHON) + " " + ZEL_PFE_GENERATOR + " " + ZEL_PFE_CLASSES + " "
                      + ZEL_PFE_SOURCE + " '" + (data / "PFE" / "ExpressionNamespace1.xml").string() + "'")
                                  .c_str()),
            0);
        // The first module generation's drive-speed table, generated.
        ASSERT_EQ(std::system((std::string(ZEL_PYTHON) + " " + ZEL_EMBS_GENERATOR + " xml " + ZEL_EMBS_TABLE + " '"
                      + (data / "EMBSRampStrategy1.xml").string() + "'")
                                  .c_str()),
            0);
        // The PC folders that stand for the machine's cards, as the build lays
        // them.
        for (const char* folder : { "PC_CARD/Backup", "EBY_PC_CARD", "SEW_PC_CARD", "Personal" })
            std::filesystem::create_directories(data / folder);
        // No test output while standard output is captured: the results are
        // checked afterwards.
        testing::internal::CaptureStdout();
        createServices();
        // Read between createServices and createManagers, so these results show what the services
        // alone provide.
        const bool eepromThere = FSAI::IEepromDevice::exists();
        const bool designManagerThere = UEPI::IUepMGR::getInstance() != nullptr;
        // The first generation's manager; the next generation's installs nothing over it.
        const bool firstGenerationInstalled
            = dynamic_cast<EMMCmdTansel::CModuleCmdMgrTansel*>(EBYI::getModuleCmdMgr()) != nullptr;
        // The null check that fails the test waits until after the teardown; here a missing area
        // is only skipped. The raised level has to be in place before createManagers and is reset
        // once the run is over.
        TCSI::CTraceArea* sym = TCSI::findTraceArea("SYM");
        if (sym != nullptr)
            sym->setLevel(TCSI::eTraceInfo);
        createManagers();

        // The process's main thread, counted by the virtual clock: settle waits
        // until runSystem has posted the start of the boot and blocks.
        platform::os::Thread main;
        // Atomic because the main thread writes it and the test's thread polls it.
        std::atomic<bool> returned { false };
        // Prepared on the test's thread before the new one starts and adopted inside it, so there
        // is no gap in which the thread exists but has no record. It is retired as the thread's
        // last act.
        platform::os::Activity::Record* mainRecord = platform::os::Activity::prepareThread("Main");
        main.start([&, mainRecord] {
            platform::os::Activity::adoptThread(mainRecord);
            SYM::runSystem();
            returned.store(true);
            platform::os::Activity::retireThread();
        });
        oxf::test::advance(std::chrono::seconds(5));
        // A snapshot taken before terminate is called; reading returned at the end would always
        // see the later, orderly return.
        const bool returnedEarly = returned.load();
        // The PC folders are storage devices; a file dropped into one shows in
        // its catalogue.
        SDDI::test::CKnownDevices known;
        // Without a device manager the list stays empty and the comparison of names below reports
        // it. The settle lets the pending work finish before the list is used.
        if (SDDI::IDeviceMGR* devices = SDDI::IDeviceMGR::getInstance()) {
            devices->getKnownDevices(&known);
            oxf::test::settle();
        }
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the catalogue below is made.
        std::ofstream(data / "PC_CARD" / "dropped.exp") << "design";
        bool droppedShows = false;
        {
            // The block ends the catalogue's life while the system is still running. A missing
            // root leaves droppedShows false.
            SDDI::CSynchronousStorageDeviceCatalog card("PC_CARD");
            if (const PCC::CCatalogNodePtr root = card.getRoot())
                droppedShows = static_cast<bool>(static_cast<PCC::CCatalogFolder&>(*root).findChild("dropped.exp"));
        }
        // The internal memory's catalogue, from the run folder's catalogue
        // objects.
        std::vector<std::string> sewFolders;
        {
            SDDI::CSynchronousStorageDeviceCatalog sew("INTERN_SEW_STITCHES");
            if (const PCC::CCatalogNodePtr root = sew.getRoot()) {
                auto iterator = static_cast<PCC::CCatalogFolder&>(*root).getConstIterator();
                while (iterator.hasMore())
                    sewFolders.push_back(iterator.next()->getName());
            }
        }
        const bool windowOpen = UUIWin32::CWinMsgAdapter::getInstance() != nullptr;
        // Both UI window managers share the UI thread under one owner id.
        const std::vector<CPlacedOwner> uiOwners { CPlacedOwner::of(
                                                       dynamic_cast<UUIWin32::CUUIWin32MGR*>(UUII::IUUIMGR::getInstance())),
            CPlacedOwner::of(UICSimKorvinPlus::CUICSimMGR::getInstance()) };
        const bool screenPointThere = IOPI::IIOPointMGR::getInstance()->hasIOPoint("ioGraphicScreen");
        // Kept for the check at the end, and guards terminate: the system manager is only asked to
        // end if it exists.
        const bool systemThere = SYM::CSystemMGR::hasInstance();
        if (systemThere)
            SYM::CSystemMGR::getInstance()->terminate();
        // The shutdown with its final pause, in virtual time, until runSystem
        // has returned on its own thread.
        const bool terminated = oxf::test::runUntil([&] { return returned.load(); }, std::chrono::seconds(10));
        // returned is stored after runSystem has come back, so a join has only the thread's last
        // steps left to wait for. Without that signal it could block for good.
        if (terminated)
            main.join();
        else
            main.detach();
        if (sym != nullptr)
            sym->resetLevel();
        // Both are read before destroyServices: a closed window is then the work of the shutdown,
        // and a key-code map that still exists can be shown below to go with the services.
        const bool windowClosed = UUIWin32::CWinMsgAdapter::getInstance() == nullptr;
        const bool keyCodeMapThere = VFM::CKeyCodeMap::exists();
        destroyServices();
        // The latest messages the channels keep stay with the process; the
        // later tests start without the boot's.
        for (const SREG::CRegisteredObject& object : SREG::CStaticRegistration::getInstance().getObjects())
            if (object.channel != nullptr)
                object.channel->clearKeptMessage();
        // Ends the capture. From here on the test's own output reaches the console again, and the
        // checks may print and return early because everything is already torn down.
        const std::string text = testing::internal::GetCapturedStdout();
        ASSERT_NE(sym, nullptr);
        EXPECT_FALSE(returnedEarly) << "the system runs until it is told to terminate";
        EXPECT_TRUE(systemThere);
        EXPECT_TRUE(terminated) << text;
        EXPECT_TRUE(windowOpen) << "the UI manager opened the screen window on the UI thread";
        // Compares both placements in full: each manager has owner id 29, asks for the UI thread
        // and really runs on the one named "WinThread".
        EXPECT_EQ(uiOwners,
            (std::vector<CPlacedOwner> { { "UUI", 29, true, "WinThread" }, { "CUICSimKorvinPlusMGR", 29, true, "WinThread" } }));
        EXPECT_TRUE(screenPointThere);
        EXPECT_TRUE(windowClosed) << "the shutdown ended the window loop";
        EXPECT_TRUE(keyCodeMapThere) << "the screens' key functions made the key-code map";
        EXPECT_FALSE(VFM::CKeyCodeMap::exists()) << "the services' end takes it";
        EXPECT_TRUE(eepromThere);
        EXPECT_FALSE(FSAI::IEepromDevice::exists());
        EXPECT_TRUE(designManagerThere);
        EXPECT_TRUE(firstGenerationInstalled);
        // The vectors are compared with their order, so a device reported at another position
        // fails as well as a missing one.
        EXPECT_EQ(known.names,
            (std::vector<std::string> { "PC_CARD", "PC_CARD/Backup", "EBY_PC_CARD", "SEW_PC_CARD",
                "INTERN_SEW_STITCHES", "SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Practical", "Personal",
                "PersonalBinary", "MyCombination", "PatternFamilies", "Utility", "VSR", "VSR 3", "INTERN_EBY_DESIGNS",
                "EmbroideryUserDesigns", "EbyAlphabets", "Motifs", "MyDesign", "EmbroideryTestDesigns",
                "SrcFeedDogBalanceStitches", "SrcDurationRunStitches", "OverlockStitches", "OverlockStitchesFlat",
                "PTButtonhole", "PTFeedDogBalanceStitches" }));
        // Each of these folders is also a known device above, but not the reverse: Personal,
        // PersonalBinary and OverlockStitchesFlat are devices and do not appear in this catalogue.
        EXPECT_EQ(sewFolders,
            (std::vector<std::string> { "SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Practical",
                "MyCombination", "PatternFamilies", "Utility", "VSR", "VSR 3", "SrcFeedDogBalanceStitches",
                "SrcDurationRunStitches", "OverlockStitches", "PTButtonhole", "PTFeedDogBalanceStitches" }));
        EXPECT_TRUE(droppedShows);
        EXPECT_EQ(UEPI::IUepMGR::getInstance(), nullptr);

        EXPECT_FALSE(OSSI::hasInstance());
        EXPECT_FALSE(THM::CThreadMGR::hasInstance());
        EXPECT_FALSE(SYM::CSystemMGR::hasInstance());
        EXPECT_EQ(IOPI::IIOPointMGR::getInstance(), nullptr);
        EXPECT_EQ(FSAI::IAbstractFactory::getInstance(), nullptr);
        EXPECT_EQ(CUCSWin32MGR::getChannel(), nullptr);
        EXPECT_FALSE(THMI::IWinThread::hasInstance());

        // The UI thread ends after the TCP channel, the IO-point loader's list,
        // the observables and the thread manager, before file access and the OS
        // services.
        EXPECT_EQ(uiThread.terminations, 1);
        EXPECT_TRUE(uiThread.channelGone);
        EXPECT_TRUE(uiThread.loaderGone);
        EXPECT_TRUE(uiThread.observablesGone);
        EXPECT_TRUE(uiThread.threadManagerGone);
        EXPECT_TRUE(uiThread.fileAccessThere);
        EXPECT_TRUE(uiThread.osServicesThere);

        // The create step, the first step of every manager, in table order.
        const std::string step = "->doCreateSubSystem()";
        std::vector<std::string> created;
        // Finds every create step in a trace text and walks back over letters and digits to get
        // the manager's name. In "boot CSI->doCreateSubSystem()" the step is at 8, begin moves
        // back to the 5 after the space, and substr(5, 3) gives "CSI".
        auto collect = [&](const std::string& from) {
            for (std::size_t at = from.find(step); at != std::string::npos; at = from.find(step, at + 1)) {
                std::size_t begin = at;
                // The cast is needed because isalnum is undefined for negative values, which a
                // plain char may have.
                while (begin > 0 && std::isalnum(static_cast<unsigned char>(from[begin - 1])))
                    --begin;
                created.push_back(from.substr(begin, at - begin));
            }
        };
        // The early records come first: they hold what was traced before the trace manager had its
        // own controller, and the captured text holds what followed. The other way round the names
        // would be out of table order.
        for (const std::string& record : early.records)
            collect(record);
        collect(text);
        std::vector<std::string> expected;
        for (const CManagerEntry& entry : getManagerTable())
            expected.emplace_back(entry.name);
        // Full equality, so a manager that was skipped, created twice or created out of turn
        // fails.
        EXPECT_EQ(created, expected) << text;
        EXPECT_NE(text.find("Starting Application"), std::string::npos) << text;
        EXPECT_EQ(early.assertionCount(), 0u);
        EXPECT_EQ(text.find("Assertion"), std::string::npos) << text;
        EXPECT_EQ(text.find("Fatal"), std::string::npos) << text;
    }

} // namespace
} // namespace ROOT
