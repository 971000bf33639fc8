/*
 * Checks PC card folders as storage devices, using real files in a temporary data folder. Some
 * tests make a device directly and pass it a CAnswers object, whose log shows which callback came
 * last and whose fields hold the node, reader or writer that came with it. Others start the device
 * manager, attach the registered devices and go through the blocking catalogue class. Results are
 * compared with the answers and with what is on the disk. The file access factory must be
 * registered before a device is made, and the manager goes before that factory does.
 */
#include "persistence/sddwin32/cwin32fsdevice.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sdd/cfsfilefilter.h"
#include "persistence/sddi/csynchronousstoragedevicecatalog.h"
#include "persistence/testing/crawbytes.h"
#include "persistence/testing/sdditestsupport.h"
#include "persistence/sddwin32/cwin32devicereader.h"
#include "persistence/sddwin32/cwin32devicewriter.h"
#include "oxf/TestRunner.h"
#include "platform/testing/Isolation.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SDDWin32 {
namespace {

    using TNames = std::vector<std::string>;

    // "a", eight lower-case hex digits, then the extension.
    bool isUniqueName(const std::string& name, const std::string& extension)
    {
        // The length test comes first because substr(9) would throw on a shorter name. With ".exp"
        // a name such as "a0123abcd.exp" has 13 characters, 9 + 4. With an empty extension
        // substr(9) of a nine-character name is just empty.
        if (name.size() != 9 + extension.size() || name[0] != 'a' || name.substr(9) != extension)
            return false;
        return name.substr(1, 8).find_first_not_of("0123456789abcdef") == std::string::npos;
    }

    // Takes every answer and keeps the last of each kind.
    class CAnswers : public SDDI::ILogicDeviceClientCB {
    public:
        void logicDeviceError() override { log.push_back("error"); }
        void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& node) override
        {
            log.push_back("entry " + node->getName());
            entry = node;
        }
        void logicDeviceReceiveEntryName(const std::string& text) override
        {
            log.push_back("name " + text);
            name = text;
        }
        void logicDeviceReceiveFolder(const PCC::CCatalogNodePtr& node) override
        {
            log.push_back("folder " + node->getName());
            folder = node;
        }
        void logicDeviceReceiveReader(SDDI::CDeviceCatalogReader* r) override
        {
            log.push_back("reader");
            reader = r;
        }
        void logicDeviceReceiveWriter(SDDI::CDeviceCatalogWriter* w) override
        {
            log.push_back("writer");
            writer = w;
        }
        void logicDeviceSuccess() override { log.push_back("success"); }
        // An empty string means that no callback has come yet, which differs from "error".
        std::string last() const { return log.empty() ? std::string() : log.back(); }

        TNames log;
        PCC::CCatalogNodePtr entry;
        PCC::CCatalogNodePtr folder;
        std::string name;
        // Reader and writer arrive as raw pointers and are kept in counting pointers, so they can
        // still be used after the callback has returned.
        MMU::CRcPtr<SDDI::CDeviceCatalogReader> reader;
        MMU::CRcPtr<SDDI::CDeviceCatalogWriter> writer;
    };

    class CPCFolderTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            traces->connected = true;
            FSAI::IAbstractFactory::registerInstance(&files);
        }
        void TearDown() override
        {
            // The manager exists only in tests that called startDevices(). The devices are
            // detached and the pending work has run before the manager is deleted, and the file
            // factory stays registered until then, since devices use it to reach their files.
            if (manager != nullptr) {
                CWin32FsDevice::unregisterDevices();
                oxf::test::settle();
                delete manager;
            }
            FSAI::IAbstractFactory::unregisterInstance(&files);
            WorkerFixture::TearDown();
        }

        // A device over the folder, called directly.
        MMU::CRcPtr<CWin32FsDevice> device(const std::string& name, PCC::IChildNodeValidator* filter)
        {
            return MMU::CRcPtr<CWin32FsDevice>(new CWin32FsDevice(name, filter));
        }
        // Uses a fresh CAnswers, so a null result means that this very call brought no folder.
        PCC::CCatalogNodePtr open(CWin32FsDevice& on)
        {
            CAnswers answers;
            on.openCatalog(&answers);
            return answers.folder;
        }
        // The node must be a non-null folder, as the cast is unchecked. Each call asks the folder
        // for its children again, so files written between two calls show up. The expected lists
        // follow the name without regard to case: "old.exp" comes before "P.usd", although a
        // capital P has the smaller character code.
        static TNames names(const PCC::CCatalogNodePtr& folder)
        {
            TNames out;
            auto children = static_cast<PCC::CCatalogFolder&>(*folder).getConstIterator(PARI::ZEL_CATALOG_NODE_NAME);
            while (children.hasMore())
                out.push_back(children.next()->getName());
            return out;
        }
        // Gives an empty string when the property is missing, has no value or holds something
        // other than bytes. An empty byte array looks the same, so tests compare with text that is
        // not empty.
        static std::string bytesOf(const PCC::CCatalogNodePtr& node, PARI::PARAM_ID id)
        {
            PARI::CParameterPtr property = node->getProperty(id);
            const PARI::CVariant* value = property ? property->getValue(PARI::LAYER_TEMP, true) : nullptr;
            if (value == nullptr || !value->isByteArray())
                return {};
            // The length is passed along because the bytes carry no terminating zero and may
            // contain zeros.
            return std::string(
                reinterpret_cast<const char*>(value->getByteArray().getData()), value->getByteArray().getLength());
        }
        void write(const std::string& name, const std::string& text) const { data.folder().write(name, text); }
        bool exists(const std::string& name) const { return std::filesystem::exists(data / name); }
        // The device manager with the four PC folders attached.
        void startDevices()
        {
            // The manager has to be the current instance before the devices register, because they
            // are attached to it. settle() then lets the posted work finish, so a test sees the
            // devices attached when this returns.
            manager = new SDD::CDeviceMGR();
            SDDI::IDeviceMGR::setInstance(manager);
            CWin32FsDevice::registerDevices();
            oxf::test::settle();
        }

        // Must stay declared before the factory below: members are constructed in order of
        // declaration, and the factory takes the path of this folder.
        platform::testing::TempDataFolder data;
        FSAWin32::CFileAccessFactory files { data.path() };
        SDD::CDeviceMGR* manager = nullptr;
    };

    TEST_F(CPCFolderTest, AFolderMissingWhenTheDeviceIsMadeHasNoCatalogue)
    {
        auto eby = device("EBY_PC_CARD", new SDD::CFSEbyFileFilter);
        CAnswers answers;
        // Whether there is a catalogue is decided when the device is made. Creating the folder
        // between the two calls does not help this device, while one made afterwards opens
        // normally.
        eby->openCatalog(&answers);
        std::filesystem::create_directory(data / "EBY_PC_CARD");
        eby->openCatalog(&answers);
        EXPECT_EQ(answers.log, (TNames { "error", "error" }));
        EXPECT_TRUE(open(*device("EBY_PC_CARD", new SDD::CFSEbyFileFilter)));
        // Availability follows the folder as it is now, so the old device reports true although
        // its catalogue still answers with an error.
        EXPECT_TRUE(eby->isAvailable());
    }

    TEST_F(CPCFolderTest, TheFilterDecidesWhichFilesShowAndDesignsCarryTheirColours)
    {
        for (const char* folder : { "EBY_PC_CARD", "PC_CARD" }) {
            write(std::string(folder) + "/A.exp", "design");
            write(std::string(folder) + "/A.inf", "colours");
            write(std::string(folder) + "/B.txt", "notes");
            write(std::string(folder) + "/Sub/C.exp", "design");
        }
        // The device is a temporary that ends with this statement, while its tree is used further
        // down. That works because the nodes' factories share ownership of the filter.
        PCC::CCatalogNodePtr eby = open(*device("EBY_PC_CARD", new SDD::CFSEbyFileFilter));
        PCC::CCatalogNodePtr card = open(*device("PC_CARD", new SDD::CFSFileFilter));
        ASSERT_TRUE(eby && card);
        EXPECT_EQ(eby->getName(), "\\");
        // "A.inf" is hidden by this filter, yet its bytes must still reach "A.exp" as a property.
        // "Sub" has no extension and shows all the same, since folders are not filtered.
        EXPECT_EQ(names(eby), (TNames { "A.exp", "Sub" }));
        EXPECT_EQ(names(card), (TNames { "A.exp", "A.inf", "B.txt", "Sub" }));
        for (const PCC::CCatalogNodePtr& root : { eby, card }) {
            PCC::CCatalogNodePtr design = static_cast<PCC::CCatalogFolder&>(*root).findChild("A.exp");
            ASSERT_TRUE(design);
            EXPECT_EQ(bytesOf(design, PARI::EBY_DESIGN_COLOR_INFORMATION), "colours");
        }
        // The filter is passed down to sub-folders and applies to the files in them.
        EXPECT_EQ(names(static_cast<PCC::CCatalogFolder&>(*eby).findChild("Sub")), (TNames { "C.exp" }));
    }

    TEST_F(CPCFolderTest, ACreatedEntryShowsOnceItsFileIsWrittenAndReadsBack)
    {
        write("SEW_PC_CARD/old.exp", "x");
        auto sew = device("SEW_PC_CARD", new SDD::CFSExternalSewFileFilter);
        PCC::CCatalogNodePtr root = open(*sew);
        CAnswers answers;
        // Creating an entry only makes a node. It stays out of the listing, which is built from
        // the files on the disk, until the writer has produced the file.
        sew->createCatalogEntry("P.usd", nullptr, root, &answers);
        ASSERT_EQ(answers.last(), "entry P.usd");
        EXPECT_FALSE(exists("SEW_PC_CARD/P.usd")) << "no file before the entry is written";
        EXPECT_EQ(names(root), (TNames { "old.exp" }));

        sew->openCatalogEntryWriter(answers.entry, &answers);
        ASSERT_EQ(answers.last(), "writer");
        auto* writer = static_cast<CWin32DeviceWriter*>(answers.writer.get());
        // The literal stands for three backslashes in a row: the root node is itself named "\", so
        // its name sits between two separators.
        EXPECT_EQ(writer->getFileName(), "SEW_PC_CARD\\\\\\P.usd");
        PARI::CRwParamSet stored;
        stored.addParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_SIZE, new PARI::CVariant(7))));
        ASSERT_TRUE(writer->write(stored));
        EXPECT_EQ(names(root), (TNames { "old.exp", "P.usd" }));
        // The finished file must stand alone, with no companion of the same name plus "~" left
        // behind.
        EXPECT_FALSE(exists("SEW_PC_CARD/P.usd~"));
        std::ifstream file(data / "SEW_PC_CARD" / "P.usd");
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str().substr(0, 1), "<") << "compact XML: " << text.str();

        sew->openCatalogEntryReader(answers.entry, &answers);
        ASSERT_EQ(answers.last(), "reader");
        PARI::CRwParamSet loaded;
        // The value 7 stored above has to come back from the file through a reader opened on the
        // same entry.
        ASSERT_TRUE(answers.reader->read(loaded));
        ASSERT_TRUE(loaded.contains(PARI::ZEL_CATALOG_NODE_SIZE));
        EXPECT_EQ(loaded.find(PARI::ZEL_CATALOG_NODE_SIZE)->getValue(PARI::LAYER_TEMP, true)->getInt(), 7);

        // A file that is not an object of the class reads as a failure.
        write("SEW_PC_CARD/broken.usd", "<root><ParameterSet");
        // Here the file is there before its entry is created, which is no error. The XML breaks
        // off inside a tag, so opening the reader may succeed while read() must return false.
        sew->createCatalogEntry("broken.usd", nullptr, root, &answers);
        sew->openCatalogEntryReader(answers.entry, &answers);
        PARI::CRwParamSet none;
        EXPECT_FALSE(answers.reader->read(none));
        // A null node is answered with an error rather than with a reader.
        sew->openCatalogEntryReader(PCC::CCatalogNodePtr(), &answers);
        EXPECT_EQ(answers.last(), "error");

        // A file named like a container member is neither read nor written.
        write("SEW_PC_CARD/a.zip|b.usd", "<root/>");
        // The file was written just before, so this failure cannot come from a missing file. The
        // writer below must give up before it puts anything on the disk, including the name with
        // "~".
        EXPECT_FALSE(CWin32DeviceReader("SEW_PC_CARD\\a.zip|b.usd").read(none));
        EXPECT_FALSE(CWin32DeviceWriter("SEW_PC_CARD\\c.zip|d.usd").write(stored));
        EXPECT_FALSE(exists("SEW_PC_CARD/c.zip|d.usd~"));
    }

    TEST_F(CPCFolderTest, AnObjectThatReadsTheFileItselfGetsItsBytesWhateverTheName)
    {
        // The CR LF pairs are part of the comparison: the bytes must arrive exactly as stored,
        // without line end conversion or XML handling, whatever the extension is.
        const std::string document = "<root>\r\n  <ElementTreePacker ID=\"1\" VERSION=\"3\">\r\n"
                                     "  </ElementTreePacker>\r\n</root>\r\n";
        for (const char* name : { "TwoPatterns.usd", "A.XML", "notes.txt", "design.exp" }) {
            SCOPED_TRACE(name);
            write(std::string("PC_CARD/") + name, document);
            SDDI::test::CRawBytes read;
            // Only the bytes collected by the object count here, and the return value is left out
            // of the check.
            CWin32DeviceReader(std::string("PC_CARD\\") + name).read(read);
            EXPECT_EQ(read.bytes, document);
        }
    }

    TEST_F(CPCFolderTest, FoldersAreMadeAndOnlyEmptyOnesRemoved)
    {
        write("PC_CARD/Full/x.txt", "x");
        auto card = device("PC_CARD", new SDD::CFSFileFilter);
        PCC::CCatalogNodePtr root = open(*card);
        CAnswers answers;
        card->createCatalogFolder("New", root, &answers);
        ASSERT_EQ(answers.last(), "folder New");
        EXPECT_TRUE(std::filesystem::is_directory(data / "PC_CARD" / "New"));
        card->createCatalogFolder("New", root, &answers);
        EXPECT_EQ(answers.last(), "error") << "it exists";
        // "Full" still contains x.txt, so its removal is refused, and it is still listed after
        // "New" has gone.
        card->deleteCatalogFolder("Full", root, &answers);
        EXPECT_EQ(answers.last(), "error");
        card->deleteCatalogFolder("New", root, &answers);
        // A removed folder is answered with the parent that was passed in, here the root named
        // "\", whereas a removed entry further down is answered with a plain success.
        EXPECT_EQ(answers.last(), "folder \\") << "the given folder";
        EXPECT_EQ(names(root), (TNames { "Full" }));
        // The entry is given by name relative to the folder node, so "x.txt" is looked up in
        // PC_CARD/Full and not in the root.
        card->deleteCatalogEntry("x.txt", static_cast<PCC::CCatalogFolder&>(*root).findChild("Full"), &answers);
        EXPECT_EQ(answers.last(), "success");
        EXPECT_FALSE(exists("PC_CARD/Full/x.txt"));
    }

    TEST_F(CPCFolderTest, AFailedRemovalLeavesTheListingFresh)
    {
        write("PC_CARD/a.txt", "a");
        auto card = device("PC_CARD", new SDD::CFSFileFilter);
        PCC::CCatalogNodePtr root = open(*card);
        EXPECT_EQ(names(root), (TNames { "a.txt" }));
        CAnswers answers;
        // The listing was already read once above. A removal that fails must not freeze that
        // state: b.txt, written afterwards, has to appear in the next listing.
        card->deleteCatalogEntry("missing.txt", root, &answers);
        EXPECT_EQ(answers.last(), "error");
        write("PC_CARD/b.txt", "b");
        EXPECT_EQ(names(root), (TNames { "a.txt", "b.txt" }));
    }

    TEST_F(CPCFolderTest, TreesOpenedWithAPropertyFilterShareTheLastOne)
    {
        write("EBY_PC_CARD/A.exp", "a");
        write("EBY_PC_CARD/A.inf", "red");
        write("EBY_PC_CARD/B.exp", "b");
        write("EBY_PC_CARD/B.inf", "blue");
        write("EBY_PC_CARD/Sub/C.exp", "c");
        auto eby = device("EBY_PC_CARD", new SDD::CFSEbyFileFilter);
        // Builds a property set with a single byte array. strlen leaves out the terminating zero,
        // so "red" gives 3 bytes, the same as the content of A.inf, and matches A.exp.
        auto colours = [](const char* text) {
            MMU::CRcPtr<SDDI::CPropertySet> filter(new SDDI::CPropertySet);
            auto* bytes = new BTI::CByteArray(static_cast<std::uint32_t>(std::strlen(text)));
            std::memcpy(bytes->getData(), text, bytes->getLength());
            filter->addParameter(PARI::CParameterPtr(
                new PARI::CParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, new PARI::CVariant(bytes))));
            return filter;
        };
        CAnswers first;
        // The set made here is a temporary. Listings made after this statement still filter by it,
        // so the tree must hold its own reference.
        eby->openCatalogPF(colours("red").get(), &first);
        EXPECT_EQ(names(first.folder), (TNames { "A.exp", "Sub" }));
        CAnswers second;
        eby->openCatalogPF(colours("blue").get(), &second);
        EXPECT_EQ(names(second.folder), (TNames { "B.exp", "Sub" }));
        // The first tree was opened with "red" and listed A.exp. Opening the second with "blue"
        // changes it too, so its next listing shows B.exp. "Sub" stays in both, as the property
        // filter applies to entries only.
        EXPECT_EQ(names(first.folder), (TNames { "B.exp", "Sub" })) << "the filter given last";
        // Opening without a property filter shows both designs again.
        EXPECT_EQ(names(open(*eby)), (TNames { "A.exp", "B.exp", "Sub" }));
    }

    TEST_F(CPCFolderTest, AChangeCannotRenameAndMayDeleteTheFile)
    {
        write("PC_CARD/a.txt", "a");
        auto card = device("PC_CARD", new SDD::CFSFileFilter);
        PCC::CCatalogNodePtr root = open(*card);
        PCC::CCatalogNodePtr entry = static_cast<PCC::CCatalogFolder&>(*root).findChild("a.txt");
        MMU::CRcPtr<SDDI::CPropertySet> rename(new SDDI::CPropertySet);
        rename->addParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant("b.txt"))));
        CAnswers answers;
        // The new name arrives as an ordinary property of the set. The device refuses it, and the
        // entry can still be used for the changes below.
        card->changeCatalogEntry(entry, rename.get(), false, &answers);
        EXPECT_EQ(answers.last(), "error") << "renaming is not supported";

        MMU::CRcPtr<SDDI::CPropertySet> readOnly(new SDDI::CPropertySet);
        readOnly->addParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));
        card->changeCatalogEntry(entry, readOnly.get(), false, &answers);
        EXPECT_EQ(answers.last(), "entry a.txt");
        EXPECT_TRUE(answers.entry->isReadOnly());
        // With true as the third argument the file is deleted, yet the answer is still the entry
        // and not a success. A repeat then finds no file and ends in an error.
        card->changeCatalogEntry(entry, readOnly.get(), true, &answers);
        EXPECT_EQ(answers.last(), "entry a.txt");
        EXPECT_FALSE(exists("PC_CARD/a.txt"));
        card->changeCatalogEntry(entry, readOnly.get(), true, &answers);
        EXPECT_EQ(answers.last(), "error") << "the entry is gone";
    }

    TEST_F(CPCFolderTest, AUniqueNameCarriesTheExtensionAndNamesNoFileYet)
    {
        std::filesystem::create_directories(data / "EBY_PC_CARD" / "Sub");
        std::filesystem::create_directories(data / "PC_CARD");
        auto eby = device("EBY_PC_CARD", new SDD::CFSEbyFileFilter);
        PCC::CCatalogNodePtr root = open(*eby);
        PCC::CCatalogNodePtr sub = static_cast<PCC::CCatalogFolder&>(*root).findChild("Sub");
        CAnswers answers;
        // Seeding with the same number twice makes the generator start with the same candidate.
        // Since that name has been written to the folder in between, the second call must move on
        // to another one.
        CWin32FsDevice::seedUniqueNames(5);
        eby->makeUniqueEntryName(sub, &answers);
        const std::string first = answers.name;
        EXPECT_TRUE(isUniqueName(first, ".exp")) << first;
        write("EBY_PC_CARD/Sub/" + first, "taken");
        CWin32FsDevice::seedUniqueNames(5);
        eby->makeUniqueEntryName(sub, &answers);
        EXPECT_NE(answers.name, first) << "a name taken in the folder is skipped";
        EXPECT_TRUE(isUniqueName(answers.name, ".exp"));
        EXPECT_FALSE(exists("EBY_PC_CARD/Sub/" + answers.name));

        auto card = device("PC_CARD", new SDD::CFSFileFilter);
        card->makeUniqueEntryName(open(*card), &answers);
        // This filter brings no extension, so the name is nine characters long and has no dot.
        EXPECT_TRUE(isUniqueName(answers.name, "")) << answers.name;
        EXPECT_GT(card->getTotalSpace(), 0.0F);
        // The disk of the working directory, which other writers change meanwhile.
        EXPECT_GT(card->getFreeUserSpace(), 0.0F);
        // Free space can change between two calls, so only limits are checked and never exact
        // figures.
        EXPECT_LE(card->getFreeSpace(), card->getTotalSpace());
    }

    TEST_F(CPCFolderTest, TheFourFoldersAreAttachedInOrder)
    {
        // Three paths make four folders, because creating PC_CARD/Backup creates PC_CARD as well.
        // They have to exist before the devices do, otherwise those would have no catalogue.
        for (const char* folder : { "PC_CARD/Backup", "EBY_PC_CARD", "SEW_PC_CARD" })
            std::filesystem::create_directories(data / folder);
        {
            // No manager is registered yet, so the catalogue has no root and leaves a trace. The
            // block ends its life before the devices start.
            SDDI::CSynchronousStorageDeviceCatalog early("PC_CARD");
            EXPECT_FALSE(early.getRoot());
        }
        EXPECT_TRUE(SERI::test::traced(*traces, "CUIStorageDevice: no SDDI::IDeviceMGR available!"));
        startDevices();
        SDDI::test::CKnownDevices known;
        manager->getKnownDevices(&known);
        oxf::test::settle();
        EXPECT_EQ(known.names, (TNames { "PC_CARD", "PC_CARD/Backup", "EBY_PC_CARD", "SEW_PC_CARD" }));
        SDDI::CSynchronousStorageDeviceCatalog backup("PC_CARD/Backup");
        ASSERT_TRUE(backup.getRoot());
        write("PC_CARD/Backup/saved.usd", "x");
        // The file was written after the root had been fetched, so the count must come from a new
        // look at the folder.
        EXPECT_EQ(backup.countEntries(backup.getRoot(), false), 1);
    }

    // Provides a PC_CARD with two files in the root, two in Sub and one in Sub/Deeper, five in
    // total. The files are written before the devices start, since a device made without its
    // folder has no catalogue. EBY_PC_CARD is left out and serves as the unavailable device.
    class CSynchronousCatalogueTest : public CPCFolderTest {
    protected:
        void SetUp() override
        {
            CPCFolderTest::SetUp();
            write("PC_CARD/one.txt", "1");
            write("PC_CARD/two.txt", "2");
            write("PC_CARD/Sub/a.txt", "a");
            write("PC_CARD/Sub/b.txt", "b");
            write("PC_CARD/Sub/Deeper/c.txt", "c");
            startDevices();
        }
    };

    TEST_F(CSynchronousCatalogueTest, AnUnknownOrUnavailableDeviceAnswersNothing)
    {
        SDDI::CSynchronousStorageDeviceCatalog unknown("NO_CARD");
        // An unknown name leaves no such trace. This has to be checked before the next catalogue
        // is made, because that one does leave it.
        EXPECT_FALSE(SERI::test::traced(*traces, "not available"));
        SDDI::CSynchronousStorageDeviceCatalog missing("EBY_PC_CARD");
        EXPECT_TRUE(SERI::test::traced(*traces, "StorageDevice: EBY_PC_CARD not available"));
        SDDI::CSynchronousStorageDeviceCatalog card("PC_CARD");
        const PCC::CCatalogNodePtr folder = card.getRoot();
        ASSERT_TRUE(folder);
        // The folder node comes from the working device, so the empty answers are due to the
        // catalogue that is asked and not to a bad node.
        for (SDDI::CSynchronousStorageDeviceCatalog* catalogue : { &unknown, &missing }) {
            EXPECT_FALSE(catalogue->getRoot());
            EXPECT_EQ(catalogue->countEntries(folder, true), 0);
            EXPECT_FALSE(catalogue->openReader(folder));
            EXPECT_FALSE(catalogue->openWriter(folder));
            EXPECT_FALSE(catalogue->createEntry(folder, "x.txt", nullptr));
            EXPECT_FALSE(catalogue->changeFolder(folder, nullptr));
            EXPECT_FALSE(catalogue->findNodeByIndex(folder, 0));
            // Returns nothing to check, so the file looked up at the end of the test shows that
            // nothing was deleted.
            catalogue->deleteEntries(folder, true);
        }
        EXPECT_FALSE(unknown.deleteNode(static_cast<PCC::CCatalogFolder&>(*folder).findChild("one.txt")));
        EXPECT_TRUE(exists("PC_CARD/one.txt"));
    }

    TEST_F(CSynchronousCatalogueTest, EntriesAreCountedAndDeletedWithOrWithoutTheSubtree)
    {
        SDDI::CSynchronousStorageDeviceCatalog card("PC_CARD");
        const PCC::CCatalogNodePtr root = card.getRoot();
        ASSERT_TRUE(root);
        const PCC::CCatalogNodePtr sub = static_cast<PCC::CCatalogFolder&>(*root).findChild("Sub");
        EXPECT_EQ(card.countEntries(sub, false), 2);
        // Folders are not counted: Sub has 2 files and Deeper adds 1, which gives 3. From the root
        // it is 2 + 2 + 1 = 5.
        EXPECT_EQ(card.countEntries(sub, true), 3);
        EXPECT_EQ(card.countEntries(root, false), 2);
        EXPECT_EQ(card.countEntries(root, true), 5);

        // Searches by a property: the name is every node's.
        auto named = [](const char* name) {
            return PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(name)));
        };
        const PCC::CCatalogNodePtr deeper = card.findFolder(root, named("Deeper"));
        ASSERT_TRUE(deeper);
        // The root contributes "/\" because its name is a backslash, and the names of the folders
        // below follow.
        EXPECT_EQ(deeper->getPath(), "/\\/Sub/Deeper");
        EXPECT_FALSE(card.findFolder(root, named("c.txt"))) << "entries are not folders";
        const PCC::CCatalogNodePtr c = card.findNodeByProperty(root, named("c.txt"));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getParent()->getName(), "Deeper");
        EXPECT_FALSE(card.findFolder(root, PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME))))
            << "a parameter without value";

        // Without the subtree only a.txt and b.txt go. The later call on the root with true also
        // reaches c.txt in Deeper.
        card.deleteEntries(sub, false);
        EXPECT_FALSE(exists("PC_CARD/Sub/a.txt"));
        EXPECT_FALSE(exists("PC_CARD/Sub/b.txt"));
        EXPECT_TRUE(exists("PC_CARD/Sub/Deeper/c.txt"));
        card.deleteEntries(root, true);
        EXPECT_EQ(card.countEntries(root, true), 0);
        EXPECT_TRUE(std::filesystem::is_directory(data / "PC_CARD" / "Sub" / "Deeper")) << "folders stay";

        write("PC_CARD/last.txt", "x");
        const PCC::CCatalogNodePtr last = static_cast<PCC::CCatalogFolder&>(*root).findChild("last.txt");
        EXPECT_TRUE(card.deleteNode(last));
        // The node is still held here although its file has gone, so the second attempt reaches
        // the device and fails there.
        EXPECT_FALSE(card.deleteNode(last)) << "the device's own answer";
    }

    TEST_F(CSynchronousCatalogueTest, ReadersWritersAndEntriesComeFromTheDevice)
    {
        SDDI::CSynchronousStorageDeviceCatalog card("PC_CARD");
        const PCC::CCatalogNodePtr root = card.getRoot();
        const PCC::CCatalogNodePtr made = card.createEntry(root, "new.usd", nullptr);
        ASSERT_TRUE(made);
        SDDI::CSynchronousStorageDeviceCatalog::TWriterPtr writer = card.openWriter(made);
        ASSERT_TRUE(writer);
        PARI::CRwParamSet stored;
        // Even an empty parameter set produces a file, which the reader opened next depends on.
        EXPECT_TRUE(writer->write(stored));
        EXPECT_TRUE(card.openReader(made));
        EXPECT_FALSE(card.changeFolder(static_cast<PCC::CCatalogFolder&>(*root).findChild("Sub"), nullptr))
            << "folders of a PC card do not change";

        // A passive device answers every request with an error.
        CWin32FsDevice::unregisterDevices();
        oxf::test::settle();
        EXPECT_FALSE(card.openReader(made));
    }

    TEST_F(CSynchronousCatalogueTest, ABlockingCallOnTheDeviceThreadAnswersAtOnce)
    {
        SDDI::CSynchronousStorageDeviceCatalog card("PC_CARD");
        const PCC::CCatalogNodePtr root = card.getRoot();
        ASSERT_TRUE(root);
        oxf::test::Runner onDeviceThread(manager->getThread());
        bool answered = false;
        bool empty = false;
        // The blocking calls run on the very thread that would have to answer them, so waiting
        // would never end. They must return empty at once. The task refers to local variables, and
        // settle() makes sure it has run before they go.
        onDeviceThread.post([&] {
            empty = !card.openReader(root) && !card.createEntry(root, "x.txt", nullptr);
            answered = true;
        });
        oxf::test::settle();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(empty);
        // One assertion for each of the two calls. Because of the &&, the second call happens only
        // if the first came back empty. The expected assertions are then cleared before the
        // fixture is taken down.
        EXPECT_EQ(traces->assertionCount(), 2u);
        traces->assertions.clear();
    }

} // namespace
} // namespace SDDWin32
