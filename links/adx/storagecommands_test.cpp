/*
 * Tests the storage, object and parameter commands from the PC's side: a frame goes into a fake
 * port, and the frame that comes back is parsed and checked. The fixture boots the real exchange
 * manager over fake devices kept in memory, so a test prepares a device, asks, and then looks at
 * both the reply and the device. Failures are told apart by the message number in the Status
 * reply. Work runs on other threads, so deliver settles them before a test looks at results.
 * Listeners for messages to other parts of the machine are created and destroyed on the peer
 * thread.
 */
#include "links/adx/storagequerycommands.h"
#include "links/adx/storecommands.h"

#include "links/adx/cdataexchangemgr.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/cservice.h"
#include "links/adx/objectcommands.h"
#include "links/testing/adxfakedevices.h"
#include "links/testing/adxtestsupport.h"
#include "messaging/testing/mgctestsupport.h"
#include "messaging/testing/msbitestsupport.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "embroidery/ebyi/cmsgebyloadstitchdata.h"
#include "swc/swci/cmsgswcloadnewcombination.h"
#include "trace/testing/ctestfileaccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ADX {
namespace {

    using ADXTest::command;
    using ADXTest::element;
    using namespace std::chrono_literals;

    // Devices whose list of known devices can be kept back and sent later.
    class CLateDeviceMGR : public ADXTest::CFakeDeviceMGR {
    public:
        using CFakeDeviceMGR::CFakeDeviceMGR;
        // With holdKnownDevices set, the callback is only remembered and the asking command gets
        // no answer, which lets a test run it into its timeout. There is room for one callback, so
        // a second held request would replace the first.
        void getKnownDevices(SDDI::IDeviceNotificationCB* callback) override
        {
            if (holdKnownDevices) {
                held = callback;
                return;
            }
            CFakeDeviceMGR::getKnownDevices(callback);
        }
        // Calls the base class directly, so the answer goes out even if holdKnownDevices is still
        // set. A request must have been held before.
        void answerHeld()
        {
            CFakeDeviceMGR::getKnownDevices(held);
            held = nullptr;
        }
        bool holdKnownDevices = false;
        SDDI::IDeviceNotificationCB* held = nullptr;
    };

    // The service with its manager over the fake protocol, and devices kept
    // in memory that answer on the worker thread.
    class ADXStorageTest : public MSBITest::WorkerFixture {
    protected:
        // The devices are installed as the manager instance before the exchange manager boots, so
        // that its commands find them. What the start itself sends is thrown away, and the
        // acknowledge brings the service to AcceptCommand, the state each test begins in.
        void SetUp() override
        {
            WorkerFixture::SetUp();
            devices = std::make_unique<CLateDeviceMGR>(worker.thread.get());
            SDDI::IDeviceMGR::setInstance(devices.get());
            booted = std::make_unique<MGCTest::CBootedManager<CDataExchangeMGR>>();
            port = booted->protocol->port(4);
            booted->onManager([this] { booted->manager->doStart(); });
            port->takeSent();
            deliver(ADXTest::acknowledge());
            ASSERT_STREQ(booted->manager->getService()->getStateName(), "AcceptCommand");
        }
        // Takes things down in the opposite order. Pending work is settled first, then the manager
        // goes while the devices it may still use are alive, and only then are the devices
        // unregistered and destroyed.
        void TearDown() override
        {
            oxf::test::settle();
            booted.reset();
            SDDI::IDeviceMGR::clearInstance(devices.get());
            devices.reset();
            WorkerFixture::TearDown();
        }
        // Settles after handing over the bytes, so when it returns the command has run and its
        // reply can be fetched with takeSent.
        void deliver(const std::string& bytes)
        {
            port->deliver(bytes);
            oxf::test::settle();
        }
        // Expects exactly one frame per command, so a missing or a doubled answer fails here with
        // the command's name. The empty reply handed back in the first case lets the caller carry
        // on without touching an empty list.
        ADXTest::CReply ask(const std::string& name, const std::string& parameters = {})
        {
            deliver(command(name, parameters));
            const std::vector<std::string> frames = port->takeSent();
            EXPECT_EQ(frames.size(), 1u) << name;
            return frames.empty() ? ADXTest::CReply() : ADXTest::parse(frames.front());
        }
        ADXTest::CReply askPath(const std::string& name, const std::string& path)
        {
            return ask(name, element("Path", path));
        }
        // Message numbers travel as raw 4-byte values and not as digits, so the expected number is
        // packed the same way before it is compared.
        static std::string code(std::uint32_t value) { return ADXTest::u32(value); }
        // An ASSERT leaves only this helper, not the test that called it. It still has to come
        // first, because at() throws when a field is missing.
        static void expectFailure(const ADXTest::CReply& reply, std::uint32_t message)
        {
            ASSERT_TRUE(reply.valid);
            EXPECT_EQ(reply.name, "Status");
            EXPECT_EQ(reply.fields.at("Result"), "false");
            EXPECT_EQ(reply.fields.at("Message"), code(message));
        }
        static void expectSuccess(const ADXTest::CReply& reply)
        {
            ASSERT_TRUE(reply.valid);
            EXPECT_EQ(reply.name, "Status");
            EXPECT_EQ(reply.fields.at("Result"), "true");
        }

        std::unique_ptr<CLateDeviceMGR> devices;
        std::unique_ptr<MGCTest::CBootedManager<CDataExchangeMGR>> booted;
        // Points into the protocol of the booted manager and is not owned, so it must not be used
        // once booted is reset.
        SPDI::test::CFakePort* port = nullptr;
    };

    // The order follows the byte values: Z (0x5A), A (0x41), 1 (0x31), the dot (0x2E) and the
    // minus (0x2D). The dot is the listed folder itself and is sorted in among its sub-folders.
    // Files come after all folders, b (0x62) before A.
    TEST_F(ADXStorageTest, DirectoryListsFoldersThenFilesInDescendingByteOrder)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        for (const char* name : { "A1", "ZETA", "-X", "1X" })
            card.folder(name);
        card.folder("ZETA")->setReadOnly(true);
        card.entry("b.exp", std::string(12, 'x'));
        card.entry("A.TXT", "abc")->setReadOnly(true);

        ADXTest::CReply reply = askPath("DirectoryRequest", "PC_CARD");
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "DirectoryInfo");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < reply.records.size(); ++i) {
            // The number in a field's key counts all records, not those of one kind. With five
            // directories in front, the first file is therefore File#5.
            const std::string at = reply.records[i] + "#" + std::to_string(i) + "/";
            names.push_back(reply.records[i] + " " + reply.fields[at + "Name"] + " " + reply.fields[at + "ReadOnly"]);
        }
        const std::vector<std::string> expected = { "Directory ZETA true", "Directory A1 false", "Directory 1X false",
            "Directory . false", "Directory -X false", "File b.exp false", "File A.TXT true" };
        EXPECT_EQ(names, expected);
        EXPECT_EQ(reply.fields["File#5/Size"], "12");
        EXPECT_EQ(reply.fields["File#5/Type"], "design");
        EXPECT_EQ(reply.fields["File#6/Type"], "unknown");

        card.entry("ZETA/IN.EXP");
        // A path with backslashes and one at its end is understood as well. The dot entry now
        // carries the read-only mark of ZETA itself.
        reply = askPath("DirectoryRequest", "PC_CARD\\ZETA\\");
        ASSERT_EQ(reply.records.size(), 2u);
        EXPECT_EQ(reply.fields["Directory#0/Name"], ".");
        EXPECT_EQ(reply.fields["Directory#0/ReadOnly"], "true");
        EXPECT_EQ(reply.fields["File#1/Name"], "IN.EXP");

        // A missing folder and a path that runs through a file both give 17, while an unknown
        // device or no path at all gives 20. A device that refuses its catalog is reported like a
        // missing folder.
        expectFailure(askPath("DirectoryRequest", "PC_CARD/NOFOLDER"), 17);
        expectFailure(askPath("DirectoryRequest", "PC_CARD/b.exp/X"), 17);
        expectFailure(askPath("DirectoryRequest", "USB"), 20);
        expectFailure(ask("DirectoryRequest"), 20);
        card.refuseCatalog = true;
        expectFailure(askPath("DirectoryRequest", "PC_CARD"), 17);
    }

    // The two devices are searched in different places: PC_CARD in its catalog,
    // EmbroideryUserDesigns in the stored files. That is why a.exp is put into the file access and
    // the second device stays empty.
    TEST_F(ADXStorageTest, FileExistLooksInThePathsFolderAndRefusesARequestWithoutItsElements)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        devices->addDevice("EmbroideryUserDesigns");
        card.entry("A.EXP");
        card.entry("SUB/b.exp");
        card.folder("C.EXP");
        SERI::CTestFileAccess files;
        FSAI::CFileInfo stored;
        stored.name = "a.exp";
        files.folders[SERI::CTestFileAccess::key("")] = { stored };

        // Both FileName and Path must be present; with either one missing the answer is a plain
        // failure with message 0.
        expectFailure(ask("FileExist"), 0);
        expectFailure(askPath("FileExist", "PC_CARD/A.EXP"), 0);
        expectFailure(ask("FileExist", element("FileName", "A.EXP")), 0);
        // Only the last part of the path comes back in upper case, so nosuch keeps its letters.
        // C.EXP is a folder and does not count as a file, and b.exp is not found at the top
        // because it lies in SUB.
        struct {
            std::string path;
            std::string fileName;
            std::string found;
        } const cases[] = {
            { "PC_CARD/a.exp", "PC_CARD/A.EXP", "true" },
            { "PC_CARD/SUB/b.EXP", "PC_CARD/SUB/B.EXP", "true" },
            { "PC_CARD/b.exp", "PC_CARD/B.EXP", "false" },
            { "PC_CARD/c.exp", "PC_CARD/C.EXP", "false" },
            { "PC_CARD/nosuch/a.exp", "PC_CARD/nosuch/A.EXP", "false" },
            { "EmbroideryUserDesigns/a.EXP", "EmbroideryUserDesigns/A.EXP", "true" },
            { "EmbroideryUserDesigns/B.EXP", "EmbroideryUserDesigns/B.EXP", "false" },
            { "USB/A.EXP", "USB/A.EXP", "false" },
        };
        for (const auto& c : cases) {
            // The FileName sent is "x" in each case, which shows that the search goes by Path
            // alone.
            ADXTest::CReply reply = ask("FileExist", element("FileName", "x") + element("Path", c.path));
            ASSERT_TRUE(reply.valid) << c.path;
            EXPECT_EQ(reply.name, "FileExistResult");
            EXPECT_EQ(reply.fields["FileName"], c.fileName);
            EXPECT_EQ(reply.fields["FileFound"], c.found) << c.path;
        }
    }

    // Tells the failures apart: 16 for a missing file, 17 for a missing folder, 0 without a path
    // and 11 when the device refuses.
    TEST_F(ADXStorageTest, DeleteFileFindsTheNameWithoutRegardToCase)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        card.entry("NEW/Star.exp");
        expectFailure(askPath("DeleteFile", "PC_CARD/NEW/MOON.EXP"), 16);
        expectFailure(askPath("DeleteFile", "PC_CARD/OLD/STAR.EXP"), 17);
        expectFailure(ask("DeleteFile"), 0);
        card.refuseDelete = true;
        expectFailure(askPath("DeleteFile", "PC_CARD/NEW/star.EXP"), 11);
        card.refuseDelete = false;
        expectSuccess(askPath("DeleteFile", "PC_CARD/NEW/star.EXP"));
        EXPECT_EQ(card.find("NEW/Star.exp").get(), nullptr);
        // The device is asked to delete the name as it is stored, Star.exp, and not the spelling
        // the PC sent.
        EXPECT_EQ(card.requests().back(), "deleteCatalogEntry Star.exp");
    }

    // Covers the device check, the search for the folder, the test for content and the refusal by
    // the device, each with its own message where the command tells them apart.
    TEST_F(ADXStorageTest, DeleteFolderRemovesOnlyEmptyFoldersOfTheEmbroideryCard)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        ADXTest::CFakeDevice& eby = devices->addDevice("EBY_PC_CARD");
        card.folder("X");
        eby.folder("New");
        eby.entry("FULL/A.EXP");
        eby.folder("TOP/EMPTY");

        expectFailure(askPath("DeleteFolder", "PC_CARD/X"), 25);
        // Another device than the embroidery card is turned down before anything is asked of it,
        // so its list of requests stays empty.
        EXPECT_TRUE(card.requests().empty());
        expectFailure(askPath("DeleteFolder", "/X"), 21);
        expectFailure(ask("DeleteFolder"), 0);
        // The folder is stored as New and is not found by "new", whereas "full" finds FULL. So the
        // requested name is upper-cased, but the stored one is compared as it stands.
        expectFailure(askPath("DeleteFolder", "EBY_PC_CARD/new"), 23);
        expectFailure(askPath("DeleteFolder", "EBY_PC_CARD/full"), 24);
        expectFailure(askPath("DeleteFolder", "EBY_PC_CARD/NONE/X"), 17);
        eby.refuseDelete = true;
        expectFailure(askPath("DeleteFolder", "EBY_PC_CARD/TOP/empty"), 17);
        eby.refuseDelete = false;
        expectSuccess(askPath("DeleteFolder", "EBY_PC_CARD/TOP/empty"));
        EXPECT_EQ(eby.find("TOP/EMPTY").get(), nullptr);
        // TOP is empty after its only sub-folder has gone, yet it stays: parents are not cleaned
        // up.
        EXPECT_NE(eby.find("TOP").get(), nullptr);
    }

    // The record and the file's bytes share one frame, and the parser hands them back separately
    // as fields and data.
    TEST_F(ADXStorageTest, LoadFileSendsTheRecordThenTheFileUnchanged)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        card.entry("EMPTY.TXT");
        std::string bytes;
        // As 7 and 256 have no common factor, the pattern runs through all 256 byte values, zeros
        // and line ends included. A text conversion on the way would show up in the comparison.
        for (int i = 0; i < 10000; ++i)
            bytes.push_back(static_cast<char>(i * 7));
        PCC::CCatalogNodePtr star = card.entry("NEW/Star.exp", bytes);
        star->setReadOnly(true);

        ADXTest::CReply reply = askPath("LoadFile", "PC_CARD/empty.txt");
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "LoadResult");
        EXPECT_TRUE(reply.data.empty()) << "the frame holds the record alone";
        EXPECT_EQ(reply.fields["FileName"], "EMPTY.TXT");
        EXPECT_EQ(reply.fields["Valid"], "true");
        EXPECT_EQ(reply.fields["Type"], "unknown");
        EXPECT_EQ(reply.fields["ReadOnly"], "false");
        // DesignInfo is left out, not sent empty, when the entry has no colour information.
        EXPECT_EQ(reply.fields.count("DesignInfo"), 0u);

        reply = askPath("LoadFile", "PC_CARD/NEW/STAR.EXP");
        ASSERT_TRUE(reply.valid);
        // The reply names the file as it is stored, although the request used capitals.
        EXPECT_EQ(reply.fields["FileName"], "Star.exp");
        EXPECT_EQ(reply.fields["Type"], "design");
        EXPECT_EQ(reply.fields["ReadOnly"], "true");
        EXPECT_EQ(reply.data, bytes);

        PARI::CParameterPtr colours(
            new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(std::string("RGB"))));
        // The colour property set on the entry is what comes back as DesignInfo in the next load.
        star->setProperty(colours.get());
        reply = askPath("LoadFile", "PC_CARD/NEW/STAR.EXP");
        EXPECT_EQ(reply.fields["DesignInfo"], "RGB");

        expectFailure(askPath("LoadFile", "PC_CARD/NEW/MOON.EXP"), 16);
        expectFailure(askPath("LoadFile", "USB/A.EXP"), 20);
        // A device that refuses to open the file for reading gives 17, the same message as for a
        // missing folder elsewhere.
        card.refuseReader = true;
        expectFailure(askPath("LoadFile", "PC_CARD/NEW/STAR.EXP"), 17);
    }

    // Free space of -1 stands for unknown: the device is listed with Available false and FreeSpace
    // 0, but its total space is still given.
    TEST_F(ADXStorageTest, DeviceListShowsUnknownSpaceAsUnavailable)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        ADXTest::CFakeDevice& user = devices->addDevice("EmbroideryUserDesigns");
        ADXTest::CFakeDevice& mine = devices->addDevice("MyDesign");
        card.freeSpace = -1;
        card.totalSpace = 1024;
        user.freeSpace = 5;
        mine.freeSpace = 123456789;
        // This value is exact as a float, so the digits can be compared one by one. It is also
        // larger than a signed 32-bit number can hold.
        mine.totalSpace = 2.5e9f;

        ADXTest::CReply reply = ask("GetDeviceList");
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "DeviceList");
        ASSERT_EQ(reply.records.size(), 3u);
        EXPECT_EQ(reply.fields["Device#0/Name"], "PC_CARD");
        EXPECT_EQ(reply.fields["Device#0/Available"], "false");
        EXPECT_EQ(reply.fields["Device#0/FreeSpace"], "0");
        EXPECT_EQ(reply.fields["Device#0/TotalSpace"], "1024");
        // 5 and 123456789 are reported alike, so the PC cannot take FreeSpace for the exact room
        // on a device.
        EXPECT_EQ(reply.fields["Device#1/FreeSpace"], reply.fields["Device#2/FreeSpace"]);
        EXPECT_EQ(reply.fields["Device#1/Available"], "true");
        EXPECT_EQ(reply.fields["Device#2/TotalSpace"], "2500000000");
    }

    // Checks that an answer arriving too late neither reaches the PC nor disturbs the state of the
    // service.
    TEST_F(ADXStorageTest, ADeviceListThatComesAfterTheTimeoutAndTheNextFrameAnswersNothing)
    {
        devices->addDevice("PC_CARD");
        devices->holdKnownDevices = true;
        deliver(command("GetDeviceList"));
        ASSERT_NE(devices->held, nullptr);
        // Ten seconds bring the service back to AcceptCommand by timeout, and nothing is sent to
        // the PC about it.
        oxf::test::advance(10000ms);
        ASSERT_STREQ(booted->manager->getService()->getStateName(), "AcceptCommand");
        EXPECT_TRUE(port->takeSent().empty());

        // The next frame lets the service drop the timed-out command.
        devices->holdKnownDevices = false;
        EXPECT_EQ(ask("GetDeviceList").fields["Device#0/Name"], "PC_CARD");
        // The remembered callback belongs to the first command, which is over by now. Its late
        // device list must end without a frame, and the last request shows that the service still
        // answers.
        devices->answerHeld();
        oxf::test::settle();
        EXPECT_TRUE(port->takeSent().empty());
        EXPECT_STREQ(booted->manager->getService()->getStateName(), "AcceptCommand");
        EXPECT_EQ(ask("GetDeviceList").name, "DeviceList");
    }

    // A stored name is put into capitals first, so star.exp meets the existing STAR.EXP and is
    // refused with 14, leaving the old content alone.
    TEST_F(ADXStorageTest, StoreFileWritesANewUpperCasedEntryAndNeverOverwrites)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        card.entry("NEW/STAR.EXP", "old");
        card.folder("LOCKED")->setReadOnly(true);
        const std::string bytes(3000, 'q');
        // The file's bytes stand behind the closing tag of the command but inside the same frame,
        // which is why ask cannot be used here.
        auto store = [this](const std::string& path, const std::string& body, const std::string& extra = {}) {
            deliver(ADXTest::frame(element("StoreFile", element("Path", path) + extra) + body));
            const std::vector<std::string> frames = port->takeSent();
            EXPECT_EQ(frames.size(), 1u) << path;
            return frames.empty() ? ADXTest::CReply() : ADXTest::parse(frames.front());
        };

        expectFailure(store("PC_CARD/NEW/star.exp", bytes), 14);
        EXPECT_EQ(card.contents("NEW/STAR.EXP"), "old");
        // The refusals differ by cause: 13 for a read-only folder, 17 for a missing folder or a
        // name with ".." or a colon, 21 for an empty device name and 20 for an unknown device.
        expectFailure(store("PC_CARD/LOCKED/A.EXP", bytes), 13);
        expectFailure(store("PC_CARD/NOPE/A.EXP", bytes), 17);
        expectFailure(store("PC_CARD/../X.EXP", bytes), 17);
        expectFailure(store("PC_CARD/A:B", bytes), 17);
        expectFailure(store("/A.EXP", bytes), 21);
        expectFailure(store("USB/A.EXP", bytes), 20);

        // 65535 bytes is the longest Bitmap that is accepted. One byte more, in Bitmap or
        // DesignInfo, is refused below with 5 and leaves no entry behind.
        expectSuccess(store("PC_CARD/pattern.usd", bytes, element("Bitmap", std::string(65535, 'b'))));
        EXPECT_EQ(card.contents("PATTERN.USD"), bytes);
        const PCC::CCatalogNodePtr stored = card.find("PATTERN.USD");
        ASSERT_NE(stored.get(), nullptr);
        EXPECT_EQ(stored->getSize(), 3000u);
        // A file without content and without an extension is stored as well.
        expectSuccess(store("PC_CARD/NEW/plain", ""));
        EXPECT_NE(card.find("NEW/PLAIN").get(), nullptr);

        expectFailure(store("PC_CARD/BIG.EXP", bytes, element("Bitmap", std::string(65536, 'b'))), 5);
        expectFailure(store("PC_CARD/BIG.EXP", bytes, element("DesignInfo", std::string(65536, 'd'))), 5);
        EXPECT_EQ(card.find("BIG.EXP").get(), nullptr);

        // Unknown space counts as no space, so even an empty file is refused with 8. With 100
        // bytes free, the 3000 bytes do not fit and give the same message.
        card.freeSpace = -1;
        expectFailure(store("PC_CARD/EMPTY.TXT", ""), 8);
        card.freeSpace = 100;
        expectFailure(store("PC_CARD/LARGE.TXT", bytes), 8);
    }

    // Reads the bytes of each combination the sewing controller is asked to load.
    class CCombinationListener : public SWCI::CMsgSWCLoadNewCombination::CMsgSWCLoadNewCombinationReceiver {
    public:
        // Runs on the thread that receives the message while the test reads the list on its own,
        // hence the lock. A message without a reader is recorded as an empty text, so it is still
        // counted.
        void onMessage(const SWCI::CMsgSWCLoadNewCombination& message) override
        {
            CCmdLoadFile::CDesignData data;
            auto reader = message.getCombinationReader();
            if (reader.get() != nullptr)
                reader->read(data);
            std::lock_guard<std::mutex> lock(mutex);
            loaded.push_back(data.data);
        }
        // Hands over the list and leaves an empty one behind, so each check sees only what was
        // loaded since the last.
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(loaded, {});
        }
        std::mutex mutex;
        std::vector<std::string> loaded;
    };

    // Loading follows storing only under conditions: the pattern must lie below a folder and its
    // name must have an extension. TOP.USD fails the first condition and NODOT the second, yet
    // both are stored with success.
    TEST_F(ADXStorageTest, AStoredPatternBelowAFolderIsLoadedIntoTheSewingController)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        devices->addDevice("PersonalBinary").folder("NEW");
        card.folder("NEW");
        std::unique_ptr<CCombinationListener> listener;
        runOn(peer, [&listener] { listener = std::make_unique<CCombinationListener>(); });
        auto store = [this](const std::string& path, const std::string& body) {
            deliver(ADXTest::frame(element("StoreFile", element("Path", path)) + body));
            expectSuccess(ADXTest::parse(port->takeSent().at(0)));
        };

        store("PC_CARD/NEW/pattern.usd", "<usd/>");
        EXPECT_EQ(listener->take(), std::vector<std::string> { "<usd/>" });
        store("PC_CARD/TOP.USD", "x");
        store("PC_CARD/NEW/NODOT", "y");
        EXPECT_TRUE(listener->take().empty()) << "nothing loaded from the top folder or without an extension";

        // Traces are recorded only from here on, for the one case in which the design loader finds
        // no device.
        traces->connected = true;
        // For a pattern stored on PersonalBinary the loader asks for the device Personal, which
        // this test does not add. The store still succeeds, and the missing device appears only in
        // the trace.
        store("PersonalBinary/NEW/P.USD", "z");
        EXPECT_EQ(devices->requested().back(), "Personal");
        bool traced = false;
        for (const std::string& record : traces->records)
            traced |= record.find("CCmdStoreFile::CDesignLoader::deviceNotificationReceiveDevice: device is null!")
                != std::string::npos;
        EXPECT_TRUE(traced);
        // The loader must be gone even after it failed to get a device; a count above 0 would mean
        // that one was left over.
        EXPECT_EQ(CCmdStoreFile::CDesignLoader::getLivingCount(), 0u);
        // The listener is destroyed on the thread it was created on.
        runOn(peer, [&listener] { listener.reset(); });
    }

    // Takes the designs handed to the embroidery control; reads them on its
    // own thread when asked to.
    class CStitchDataListener : public EBYI::CMsgEBYLoadStitchData::CMsgEBYLoadStitchDataReceiver {
    public:
        // Records a dash for a missing node. The brackets around the colours tell an empty
        // property, "[]", from one that is not there, "none".
        void onMessage(const EBYI::CMsgEBYLoadStitchData& message) override
        {
            auto node = message.getNode();
            std::lock_guard<std::mutex> lock(mutex);
            names.push_back(node.get() != nullptr ? node->getName() : std::string("-"));
            colours.push_back(node.get() != nullptr && node->hasProperty(PARI::EBY_DESIGN_COLOR_INFORMATION)
                    ? "[" + propertyBytes(*node, PARI::EBY_DESIGN_COLOR_INFORMATION) + "]"
                    : std::string("none"));
            // Reading happens inside the handler, before the sender gets control back. With read
            // set to false the design is left untouched, which the sender must notice.
            if (read) {
                CCmdLoadFile::CDesignData data;
                message.getReader()->read(data);
                designs.push_back(data.data);
            }
        }
        std::mutex mutex;
        // Changed by the test while the handler may run on its own thread, so it is set only under
        // the mutex.
        bool read = true;
        std::vector<std::string> names;
        std::vector<std::string> colours;
        std::vector<std::string> designs;
    };

    // No device is added here, so success shows that a stitch-out does not store the design but
    // hands it over by message.
    TEST_F(ADXStorageTest, AStitchOutHandsTheDesignToTheEmbroideryControl)
    {
        std::unique_ptr<CStitchDataListener> listener;
        runOn(peer, [&listener] { listener = std::make_unique<CStitchDataListener>(); });
        std::string design;
        for (int i = 0; i < 5000; ++i)
            design.push_back(static_cast<char>(i * 13));
        const std::string stitchOut = element("Action", "stitchout") + element("Path", "PC_CARD/star.exp");

        // An empty DesignInfo still sets the colour property, which the listener records as "[]".
        deliver(ADXTest::frame(element("StoreFile", stitchOut + element("DesignInfo", "")) + design));
        expectSuccess(ADXTest::parse(port->takeSent().at(0)));
        {
            // The lock is confined to this block. If it were held during the next deliver, the
            // listener's handler would wait for it and the command could not finish.
            std::lock_guard<std::mutex> lock(listener->mutex);
            EXPECT_EQ(listener->names, std::vector<std::string> { "star.exp" }) << "the name as given";
            EXPECT_EQ(listener->colours, std::vector<std::string> { "[]" });
            ASSERT_EQ(listener->designs.size(), 1u);
            EXPECT_EQ(listener->designs[0], design);
            listener->read = false;
        }

        // The message arrives with its colours, but nobody reads the design, so the answer is 25
        // and not success.
        deliver(ADXTest::frame(element("StoreFile", stitchOut + element("DesignInfo", "RGB")) + design));
        expectFailure(ADXTest::parse(port->takeSent().at(0)), 25);
        EXPECT_EQ(listener->colours.back(), "[RGB]");
        // The next frame is read from its start.
        EXPECT_EQ(ask("GetDeviceList").name, "DeviceList");

        // A DesignInfo of 65536 bytes is refused before the message is sent, so the listener still
        // has just the two names from before.
        expectFailure(ask("StoreFile", stitchOut + element("DesignInfo", std::string(65536, 'd'))), 5);
        EXPECT_EQ(listener->names.size(), 2u) << "nothing sent";
        runOn(peer, [&listener] { listener.reset(); });
    }

    // With no listener there is nobody to read the design, and the PC gets the same 25 as when a
    // listener leaves it unread.
    TEST_F(ADXStorageTest, AStitchOutNobodyTakesAnswersNotRead)
    {
        deliver(ADXTest::frame(
            element("StoreFile", element("Action", "stitchout") + element("Path", "PC_CARD/A.EXP")) + "design"));
        expectFailure(ADXTest::parse(port->takeSent().at(0)), 25);
    }

    // The name is held by a stored file and not by an entry of the device. The check has to look
    // there and ignore case, as a.exp blocks A.EXP.
    TEST_F(ADXStorageTest, StoreFileRefusesANameOfAStoredUserDesign)
    {
        devices->addDevice("EmbroideryUserDesigns");
        SERI::CTestFileAccess files;
        FSAI::CFileInfo stored;
        stored.name = "a.exp";
        files.folders[SERI::CTestFileAccess::key("")] = { stored };
        deliver(ADXTest::frame(element("StoreFile", element("Path", "EmbroideryUserDesigns/A.EXP")) + "xyz"));
        const std::vector<std::string> frames = port->takeSent();
        ASSERT_EQ(frames.size(), 1u);
        expectFailure(ADXTest::parse(frames.front()), 14);
    }

    // Folders can be created on the embroidery card only; the other card gives 25, an empty device
    // name 21 and a missing parent folder 17.
    TEST_F(ADXStorageTest, StoreFolderCreatesOnTheEmbroideryCardAndUpdatesAnExistingOne)
    {
        ADXTest::CFakeDevice& eby = devices->addDevice("EBY_PC_CARD");
        devices->addDevice("PC_CARD");
        eby.folder("OLD")->setReadOnly(true);

        expectFailure(askPath("StoreFolder", "PC_CARD/X"), 25);
        expectFailure(askPath("StoreFolder", "/X"), 21);
        expectFailure(askPath("StoreFolder", "EBY_PC_CARD/NONE/X"), 17);
        expectFailure(
            ask("StoreFolder", element("Path", "EBY_PC_CARD/Y") + element("Bitmap", std::string(65536, 'b'))), 5);

        // The new folder gets its name in capitals, like a stored file.
        expectSuccess(askPath("StoreFolder", "EBY_PC_CARD/new"));
        EXPECT_NE(eby.find("NEW").get(), nullptr);

        // The existing folder is updated and created again: one answer.
        expectSuccess(ask("StoreFolder", element("Path", "EBY_PC_CARD/old") + element("Bitmap", "png")));
        // The update reached the existing folder: its read-only mark is gone and the Bitmap has
        // become its thumbnail.
        const PCC::CCatalogNodePtr old = eby.find("OLD");
        EXPECT_FALSE(old->isReadOnly());
        EXPECT_EQ(propertyBytes(*old, PARI::ZEL_THUMBNAIL), "png");
        // ask has already taken the one answer, so an empty port shows that the second step did
        // not send another.
        EXPECT_TRUE(port->takeSent().empty());
    }

    // The source is found without regard to case, and the entry stays in its folder: SUB/C.EXP
    // becomes SUB/D.EXP.
    TEST_F(ADXStorageTest, RenameFileGivesTheEntryTheUpperCasedName)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        card.entry("A.EXP");
        card.entry("SUB/C.EXP");
        auto rename = [this](const std::string& source, const std::string& destination) {
            return ask("RenameFile", element("SourcePath", source) + element("DestinationName", destination));
        };
        expectSuccess(rename("PC_CARD/a.exp", "b.exp"));
        EXPECT_NE(card.find("B.EXP").get(), nullptr);
        EXPECT_EQ(card.find("A.EXP").get(), nullptr);
        expectSuccess(rename("PC_CARD/SUB/c.exp", "d.exp"));
        EXPECT_NE(card.find("SUB/D.EXP").get(), nullptr);

        // A missing file gives 16, but a missing folder gives 23 here, where loading and deleting
        // a file answer 17.
        expectFailure(rename("PC_CARD/MISSING.EXP", "x.exp"), 16);
        expectFailure(rename("PC_CARD/NOPE/B.EXP", "x.exp"), 23);
        // The destination is a bare name. One with a slash or a backslash is refused with 15, the
        // same message as when the device turns the change down.
        expectFailure(rename("PC_CARD/B.EXP", "../evil.exp"), 15);
        expectFailure(rename("PC_CARD/B.EXP", "a\\b"), 15);
        card.refuseChange = true;
        expectFailure(rename("PC_CARD/B.EXP", "x.exp"), 15);
        EXPECT_NE(card.find("B.EXP").get(), nullptr);
        expectFailure(ask("RenameFile", element("DestinationName", "x")), 0);
    }

    // Follows one parameter through refused requests, a subscription and its removal, and sends a
    // change after each stage to see whether the PC hears of it.
    TEST_F(ADXStorageTest, ParameterRequestSwitchesTheReportsOfOneParameter)
    {
        auto request = [this](const std::string& id, const std::string& action) {
            return ask("ParameterRequest", element("ParameterId", id) + element("Action", action));
        };
        // Sends the change on the peer thread, as another part of the machine would, and returns
        // the frames that reached the PC because of it.
        auto change = [this](std::int32_t value) {
            runOn(peer, [value] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_ID, new PARI::CVariant(value))));
            });
            return port->takeSent();
        };
        CADXParamHandler& handler = booted->manager->getService()->getParamHandler();
        const std::string id = ADXTest::u32(PARI::SEW_COMBINATION_ID);

        // Actions are matched letter by letter, so "Notify" counts as no action and gives 1, like
        // an empty one.
        expectFailure(request(id, "Notify"), 1);
        expectFailure(request(id, ""), 1);
        // Both ids lie above the highest id of the key set, and the third value has 2 bytes in
        // place of 4. All three give 5, and none leaves a subscription behind.
        expectFailure(request(ADXTest::u32(70000), "notify"), 5);
        expectFailure(request(ADXTest::u32(1120), "notify"), 5);
        expectFailure(request("\x01\x02", "notify"), 5);
        EXPECT_FALSE(handler.isSubscribed(PARI::SEW_COMBINATION_ID));
        EXPECT_TRUE(change(3).empty());

        expectSuccess(request(id, "notify"));
        const std::vector<std::string> frames = change(4);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(ADXTest::parse(frames[0]).name, "ParameterData");
        // Acknowledges the report before the next command is sent, as SetUp does for the start.
        deliver(ADXTest::acknowledge());

        expectSuccess(request(id, "remove"));
        EXPECT_TRUE(change(5).empty());
    }

    TEST_F(ADXStorageTest, LoadIconAnswersTheThumbnail)
    {
        ADXTest::CFakeDevice& card = devices->addDevice("PC_CARD");
        card.entry("NEW/PLAIN.EXP");
        PCC::CCatalogNodePtr star = card.entry("NEW/star.exp");
        // The length is given because the bytes contain a zero: three letters, the zero and a 1
        // make five. Without it the text would end after "png".
        PARI::CParameterPtr thumbnail = byteProperty(PARI::ZEL_THUMBNAIL, std::string("png\0\x01", 5));
        star->setProperty(thumbnail.get());

        ADXTest::CReply reply = askPath("LoadIcon", "PC_CARD/NEW/STAR.EXP");
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "LoadResult");
        EXPECT_EQ(reply.fields["Valid"], "true");
        EXPECT_EQ(reply.fields["DesignInfo"], std::string("png\0\x01", 5));
        // PLAIN.EXP exists but has no thumbnail, which gives 18 and so differs from a missing file
        // with 16. A missing folder gives 17, an unknown device 20 and a request without a path 0.
        expectFailure(askPath("LoadIcon", "PC_CARD/NEW/plain.exp"), 18);
        expectFailure(askPath("LoadIcon", "PC_CARD/NEW/NONE.EXP"), 16);
        expectFailure(askPath("LoadIcon", "PC_CARD/OLD/STAR.EXP"), 17);
        expectFailure(askPath("LoadIcon", "USB/STAR.EXP"), 20);
        expectFailure(ask("LoadIcon"), 0);
    }

    // OBJ is an empty folder found by its id, so the whole text can be compared. ITEMS is found by
    // name and shows the data item of its entry.
    TEST_F(ADXStorageTest, LoadObjectWritesTheFolderAsObjectText)
    {
        ADXTest::CFakeDevice& designs = devices->addDevice("Designs");
        designs.folder("OBJ")->setObjectId(12);
        designs.entry("ITEMS/one");
        // The id is shorter than four bytes, so the command is refused while its parameters are
        // read and the device is not searched.
        expectFailure(ask("LoadObject", element("ClassName", "Designs") + element("ObjectId", "\x0c\x00")), 5);

        ADXTest::CReply reply
            = ask("LoadObject", element("ClassName", "Designs") + element("ObjectId", ADXTest::u32(12)));
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "LoadResult");
        EXPECT_EQ(reply.fields["Valid"], "true");
        // The blank after 12 belongs to the format, and the empty folder leaves nothing between
        // the opening and the closing Element.
        EXPECT_EQ(reply.data,
            "<OBJECT>\r\n<SRC_INFO ID=\"12 \">\r\n<FolderEntries SIZE=\"0\">\r<Element TYPE=\"CatalogEntry\">\r\n"
            "</Element>\r\n</FolderEntries>\r\n</SRC_INFO>\r\n</OBJECT>\r\n");

        // Object names are compared exactly, so obj does not find OBJ. A path such as ITEMS/one is
        // no name of a direct child either, and both give 7; an unknown device gives 20.
        expectFailure(ask("LoadObject", element("ClassName", "Designs") + element("ObjectName", "obj")), 7);
        expectFailure(ask("LoadObject", element("ClassName", "Designs") + element("ObjectName", "ITEMS/one")), 7);
        expectFailure(ask("LoadObject", element("ClassName", "None") + element("ObjectName", "OBJ")), 20);
        reply = ask("LoadObject", element("ClassName", "Designs") + element("ObjectName", "ITEMS"));
        EXPECT_NE(reply.data.find("<DataItem name=\"one\">\r\n"), std::string::npos) << reply.data;
    }

    // Loads an object, edits the text and stores it again, so that writer and reader of the format
    // are tested against each other.
    TEST_F(ADXStorageTest, StoreObjectSetsThePropertiesOfTheDataItems)
    {
        ADXTest::CFakeDevice& designs = devices->addDevice("Designs");
        PCC::CCatalogNodePtr one = designs.entry("ITEMS/one");
        PARI::CParameterPtr version(
            new PARI::CParameter(PARI::SEW_DESIGN_VERSION, new PARI::CVariant(std::int32_t { 31 })));
        one->setProperty(version.get());
        const std::string object = element("ClassName", "Designs") + element("ObjectName", "ITEMS");
        std::string text = ask("LoadObject", object).data;
        // Takes the first place where the digits occur. If the text in front of the value ever
        // contained 31, the edit would hit the wrong spot.
        const std::size_t at = text.find("31");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 2, "47");

        deliver(ADXTest::frame(element("StoreObject", object) + text));
        expectSuccess(ADXTest::parse(port->takeSent().at(0)));
        PARI::CParameterPtr changed = one->getProperty(PARI::SEW_DESIGN_VERSION);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->getValue(PARI::LAYER_TEMP)->getInt(), 47);

        // An item whose name matches no entry is passed over, and a request with nothing to change
        // still succeeds.
        deliver(ADXTest::frame(element("StoreObject", object) + "<DataItem name=\"other\">\r\n</DataItem>"));
        expectSuccess(ADXTest::parse(port->takeSent().at(0)));
        deliver(
            ADXTest::frame(element("StoreObject", element("ClassName", "Designs") + element("ObjectName", "NONE"))));
        expectFailure(ADXTest::parse(port->takeSent().at(0)), 7);
        // An entry of that name is no object: answered at once, left as it is.
        designs.entry("LOOSE")->setProperty(version.get());
        deliver(ADXTest::frame(element("StoreObject", element("ClassName", "Designs") + element("ObjectName", "LOOSE"))
            + "<DataItem name=\"LOOSE\">\r\n<Content></ParameterSet></DataItem>"));
        expectFailure(ADXTest::parse(port->takeSent().at(0)), 7);

        // A name from the PC that is a path is refused by the device.
        PARI::CParameterPtr marker(
            new PARI::CParameter(PARI::SEW_DESIGN_VERSION, new PARI::CVariant(std::string("zzz"))));
        one->setProperty(marker.get());
        text = ask("LoadObject", object).data;
        const std::size_t id = text.find("<PARAM_ID>168 </PARAM_ID>");
        const std::size_t value = text.find("zzz");
        ASSERT_NE(id, std::string::npos);
        ASSERT_NE(value, std::string::npos) << text;
        // The replacement is one character longer than "zzz". It is made before the id is changed,
        // so that the offset found for the id, which stands further in front, still holds. The 25
        // below is the length of the whole id element.
        text.replace(value, 3, "../X");
        text.replace(id, 25, "<PARAM_ID>76 </PARAM_ID>");
        deliver(ADXTest::frame(element("StoreObject", object) + text));
        // The refusal by the device comes back through onRefused as 17, and the entry is still
        // found under its old name.
        expectFailure(ADXTest::parse(port->takeSent().at(0)), 17);
        EXPECT_NE(designs.find("ITEMS/one").get(), nullptr);
    }

    // The text of SUB stands as an object of its own inside that of ITEMS. Storing must go down
    // into the sub-folder to reach "two", though the request names only ITEMS.
    TEST_F(ADXStorageTest, StoreObjectChangesTheEntriesOfItsSubFolders)
    {
        ADXTest::CFakeDevice& designs = devices->addDevice("Designs");
        PCC::CCatalogNodePtr inner = designs.entry("ITEMS/SUB/two");
        PARI::CParameterPtr version(
            new PARI::CParameter(PARI::SEW_DESIGN_VERSION, new PARI::CVariant(std::int32_t { 4711 })));
        inner->setProperty(version.get());
        const std::string object = element("ClassName", "Designs") + element("ObjectName", "ITEMS");
        std::string text = ask("LoadObject", object).data;
        const std::size_t at = text.find("4711");
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, 4, "4712");

        deliver(ADXTest::frame(element("StoreObject", object) + text));
        expectSuccess(ADXTest::parse(port->takeSent().at(0)));
        // Read from the node itself and not from a reply, which shows that the new value arrived
        // at the entry in the sub-folder.
        PARI::CParameterPtr changed = inner->getProperty(PARI::SEW_DESIGN_VERSION);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->getValue(PARI::LAYER_TEMP)->getInt(), 4712);
    }

} // namespace
} // namespace ADX
