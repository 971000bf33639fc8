/*
 * Drives the folder-based device against files in a real folder and checks both what it answers
 * and what it leaves on disk. A test typically opens a root from the device and hands that root
 * back into later calls, so the tests also pin down when a root that is already listed keeps its
 * listing and when it reads the folder again. Answers are collected in CAnswers and taken right
 * after a call, which relies on the device answering before the call returns. Properties are
 * checked through the meta files, content through readers and writers, and free space through the
 * number of files.
 */
#include "persistence/pla/cfolderbaseddevice.h"

#include "parameters/pari/paramids.h"
#include "persistence/sdd/cfsfilefilter.h"
#include "persistence/testing/cinternaldevicetest.h"
#include "persistence/testing/crawbytes.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace PLA {
namespace {

    using test::boolProperty;
    using test::intProperty;

    // A small object with one text and one id: the text shows what went through the file, the id
    // shows what the writer assigned.
    class CNote : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CNote"; }
        void describe(SERI::ISerContext& sink) override
        {
            // The attribute is bound to the address of text, so one description serves both
            // directions: a write takes the value from there and a read puts it there.
            SERI::CSimpleAttribute<std::string> t("Text", &text);
            sink.addSimpleAttribute(t);
        }
        std::uint16_t getObjectId() const override { return id; }
        void setObjectId(std::uint16_t value) override { id = value; }
        // Starts at 0, so a 3 found here after a write must have been set from outside.
        std::uint16_t id = 0;
        std::string text;
    };

    class CFolderBasedDeviceTest : public test::CInternalDeviceTest {
    protected:
        void SetUp() override
        {
            CInternalDeviceTest::SetUp();
            start("PERSONAL\tCClassClass\t300\tPersonal.oba\tPersonal\t.xml\t-\ttrue\t3\n");
            // The devices below name this folder by the relative path "Personal" while the tests
            // reach it through data, so both have to lead to the same place.
            std::filesystem::create_directory(data / "Personal");
        }
        // A limit of -1 means no limit, as 0 or less does. The device keeps the handler as a plain
        // pointer, so the fixture's handler has to outlive its use by the device.
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> device(const char* name, std::int32_t form, std::int32_t limit = -1)
        {
            // The filter has two jobs: it picks the files to list, and its extension ends the
            // names the device makes up, here ".usd".
            return new CFolderBasedDevice(
                name, "Personal", "personal", form, limit, handler.get(), std::make_shared<SDD::CFSSewFileFilter>());
        }
        // Gives a new root on each call. Its folder is read only when the children are first asked
        // for, so files made between this call and the first listing are still seen.
        PCC::CCatalogNodePtr open(SDDI::ILogicDeviceProvider& device)
        {
            test::CAnswers answers;
            device.openCatalog(&answers);
            return answers.folder;
        }
        // The stream is a temporary, so the file is flushed and closed at the end of the statement
        // and the device can see it at once. A stream makes no folders: the parent has to exist
        // already.
        void file(const std::string& name, const std::string& text = "x") const { std::ofstream(data / name) << text; }
    };

    TEST_F(CFolderBasedDeviceTest, ListsTheFilesTheFilterAcceptsAndSubFoldersWithTheirMetaProperties)
    {
        file("Personal/p1.usd");
        file("Personal/notes.txt");
        std::filesystem::create_directory(data / "Personal/Sub");
        PARI::CReadParamSet properties;
        properties.addParameter(intProperty(PARI::ZEL_CATALOG_NODE_INDEX, 4));
        // A folder's own properties lie inside it, in ".folder.meta", whereas an entry's lie
        // beside it: "personal3.usd" has ".personal3.meta".
        ASSERT_TRUE(CFolderBasedNodeFactory::writeMetaFile("Personal/Sub/.folder.meta", properties));
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        // The filter turns "notes.txt" away but is no bar to the sub-folder, which has no ".usd"
        // ending.
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "p1.usd", "Sub" }));
        const PCC::CCatalogNodePtr sub = static_cast<PCC::CCatalogFolder&>(*root).findChild("Sub");
        ASSERT_TRUE(sub);
        const PARI::CParameterPtr index = sub->getProperty(PARI::ZEL_CATALOG_NODE_INDEX);
        ASSERT_TRUE(index);
        EXPECT_EQ(index->getValue(PARI::LAYER_TEMP)->getInt(), 4);
    }

    TEST_F(CFolderBasedDeviceTest, ANewEntryGetsAnIdAndAnIndexInAMetaFileOfTheByteStream)
    {
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        test::CAnswers answers;
        personal->makeUniqueEntryName(root, &answers);
        // No file carries a number yet, so the largest counts as 0 and the name gets 0 + 1.
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name personal1.usd" });
        MMU::CRcPtr<SDDI::CPropertySet> properties(new SDDI::CPropertySet);
        properties->addParameter(boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true));
        personal->createCatalogEntry("personal3.usd", properties.get(), root, &answers);
        // The script after this check walks the meta file: a string is a 16-bit length and its
        // characters, so the parameter count lies at 2 + n, behind the class name. Searching for
        // length and name together finds each "Parameter" record, and its id follows the name. One
        // property was passed in but three are stored, since the device adds an object id and an
        // index.
        EXPECT_EQ(answers.take(), std::vector<std::string> { "entry personal3.usd" });
        // The class's first id; the ids of the set's parameters, in order.
        EXPECT_EQ(python("b = open('Personal/.personal3.meta', 'rb').read()\n"
                         "n, = struct.unpack_from('<H', b, 0)\n"
                         "count, = struct.unpack_from('<i', b, 2 + n)\n"
                         "marker = struct.pack('<H', 9) + b'Parameter'\n"
                         "at, ids = b.find(marker), []\n"
                         "while at >= 0:\n"
                         "    ids.append(struct.unpack_from('<H', b, at + len(marker))[0])\n"
                         "    at = b.find(marker, at + 1)\n"
                         "first = b.find(struct.pack('<H', 7) + b'VARIANT', b.find(marker) + len(marker) + 2 + 11)\n"
                         "kind, value = struct.unpack_from('<Hi', b, first + 9)\n"
                         "print(b[2:2 + n].decode(), count, ids, kind, value)"),
            "ParameterSet 3 [45, 78, 195] 2 3\n");
        personal->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name personal1.usd" })
            << "no file was written yet: the name is still free";
        // Once the file exists, the largest number is 3 and the next name gets 4; the free numbers
        // 1 and 2 are not filled. The file is counted although the root was opened before it was
        // made.
        file("Personal/personal3.usd");
        personal->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name personal4.usd" });
    }

    TEST_F(CFolderBasedDeviceTest, AChangeKeepsTheStoredPropertiesAndMayDeleteTheFile)
    {
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        test::CAnswers answers;
        // Null properties are allowed: the meta file is still written, with the object id and the
        // index.
        personal->createCatalogEntry("personal1.usd", nullptr, root, &answers);
        // Creating an entry writes only its meta file, so the entry file has to be put there by
        // hand before a listing can show it.
        file("Personal/personal1.usd");
        const PCC::CCatalogNodePtr entry
            = static_cast<PCC::CCatalogFolder&>(*open(*personal)).findChild("personal1.usd");
        ASSERT_TRUE(entry);
        MMU::CRcPtr<SDDI::CPropertySet> change(new SDDI::CPropertySet);
        change->addParameter(boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true));
        personal->changeCatalogEntry(entry, change.get(), false, &answers);
        // Only the last answer counts here: the one from createCatalogEntry has not been taken and
        // still stands in front of it.
        EXPECT_EQ(answers.take().back(), "entry personal1.usd");

        // Looked up from a new root, so the values come from the meta file and not from the node
        // that was changed in memory.
        const PCC::CCatalogNodePtr listed
            = static_cast<PCC::CCatalogFolder&>(*open(*personal)).findChild("personal1.usd");
        ASSERT_TRUE(listed);
        EXPECT_TRUE(listed->isReadOnly());
        EXPECT_TRUE(listed->hasProperty(PARI::ZEL_PERSISTENT_OBJECT_ID)) << "the object id stays in the meta file";

        // Deleting the file still answers the entry, not a plain success. The same call repeated
        // on the same node fails, because there is no file left to delete.
        personal->changeCatalogEntry(listed, change.get(), true, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "entry personal1.usd" });
        EXPECT_FALSE(exists("Personal/personal1.usd"));
        personal->changeCatalogEntry(listed, change.get(), true, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" }) << "the file is gone";
    }

    TEST_F(CFolderBasedDeviceTest, AFailedRemovalKeepsTheListingAndASuccessfulOneReloadsIt)
    {
        file("Personal/a.usd");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "a.usd" });
        // The check before this made the root list its folder, so this file stays unseen until
        // that listing is dropped.
        file("Personal/b.usd");
        test::CAnswers answers;
        // No meta file: the removal fails after the file went.
        personal->deleteCatalogEntry("missing.usd", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
        // Had the failed removal dropped the listing, "b.usd" would show up here.
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "a.usd" });
        // Removing an entry takes its meta file too and fails without one; an empty property set
        // is enough to provide it.
        ASSERT_TRUE(CFolderBasedNodeFactory::writeMetaFile("Personal/.a.meta", PARI::CReadParamSet()));
        personal->deleteCatalogEntry("a.usd", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "success" });
        // The same root now shows "b.usd": the successful removal made it read the folder again.
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "b.usd" });
        EXPECT_FALSE(exists("Personal/.a.meta"));
    }

    TEST_F(CFolderBasedDeviceTest, RemovingAFolderAnswersTheFolderItLayIn)
    {
        std::filesystem::create_directory(data / "Personal/Old");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        test::CAnswers answers;
        // The folder has no ".folder.meta", and unlike an entry it can be removed without one.
        personal->deleteCatalogFolder("Old", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "folder Personal" });
        EXPECT_FALSE(exists("Personal/Old"));
        personal->deleteCatalogFolder("Old", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
    }

    // A folder not listed yet is still listed from the disk after a folder
    // could not be made in it.
    TEST_F(CFolderBasedDeviceTest, AFolderThatCannotBeMadeLeavesTheFolderToBeListed)
    {
        file("Personal/a.usd");
        std::filesystem::create_directory(data / "Personal/Sub");
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2);
        const PCC::CCatalogNodePtr root = open(*personal);
        test::CAnswers answers;
        // The root has not been listed at this point. If the failure marked it as loaded, the
        // check below would find no children instead of the two on the disk.
        personal->createCatalogFolder("Sub", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" }) << "the folder is there already";
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "a.usd", "Sub" }));
    }

    TEST_F(CFolderBasedDeviceTest, TheBinaryDeviceReadsAndWritesTheFilesOfThePersonalFolder)
    {
        // Another device name and form over the same "Personal" folder: the name is only a label,
        // the path decides where the files lie.
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> binary = device("PersonalBinary", 3);
        const PCC::CCatalogNodePtr root = open(*binary);
        test::CAnswers answers;
        binary->createCatalogEntry("p.usd", nullptr, root, &answers);
        ASSERT_TRUE(answers.entry);
        // Until the write there is only the meta file; the object id stored for the entry is what
        // ends up in the written object.
        binary->openCatalogEntryWriter(answers.entry, &answers);
        ASSERT_TRUE(answers.writer);
        CNote written;
        written.text = "hem";
        EXPECT_TRUE(answers.writer->write(written));
        EXPECT_TRUE(exists("Personal/p.usd"));
        EXPECT_EQ(written.id, 3) << "the entry's object id, the first of the class";

        binary->openCatalogEntryReader(answers.entry, &answers);
        ASSERT_TRUE(answers.reader);
        // A second object with an empty text, so "hem" can only have come from the file.
        CNote read;
        EXPECT_TRUE(answers.reader->read(read));
        EXPECT_EQ(read.text, "hem");
    }

    TEST_F(CFolderBasedDeviceTest, AnObjectThatReadsTheFileItselfGetsTheBytesOfACompactXmlEntry)
    {
        // The line ends and the indentation are part of the check: a reader that parsed the
        // document and wrote it out again would hardly give back the same bytes.
        const std::string document = "<root>\r\n  <CNote ID=\"3\" VERSION=\"0\"><Text>hem</Text></CNote>\r\n</root>\r\n";
        file("Personal/personal1.usd", document);
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", SERI::CTextFileOutput::eCompactXml);
        const PCC::CCatalogNodePtr root = open(*personal);
        auto& folder = static_cast<PCC::CCatalogFolder&>(*root);
        const PCC::CCatalogNodePtr entry = folder.findChild("personal1.usd");
        ASSERT_TRUE(entry);
        test::CAnswers answers;
        personal->openCatalogEntryReader(entry, &answers);
        ASSERT_TRUE(answers.reader);
        SDDI::test::CRawBytes read;
        answers.reader->read(read);
        EXPECT_EQ(read.bytes, document);
        // The reader is used a second time, so the raw read must not have used it up: this read
        // has to start from the beginning of the file again.
        CNote note;
        EXPECT_TRUE(answers.reader->read(note)) << "an object of the file's form is read as one";
        EXPECT_EQ(note.text, "hem");
    }

    TEST_F(CFolderBasedDeviceTest, TheFreeUserSpaceShrinksWithTheEntriesAgainstTheLimit)
    {
        struct CCase {
            int entries;
            const char* expected;
        };
        // With a limit of 96, 48 entries leave (96 - 48) / 96 = 0.5 of 5242880, which is 2621440.
        // At 96 nothing is left, and at 97 the ratio is -1/96, about -54613 bytes: this device
        // does not raise a negative result to 0.
        const CCase cases[] = { { 48, "half" }, { 96, "none" }, { 97, "negative" } };
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> personal = device("Personal", 2, 96);
        // Carried over from case to case, so the cases must be in rising order: they add 48, 48
        // and 1 files.
        int made = 0;
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.entries);
            for (; made < c.entries; ++made)
                file("Personal/p" + std::to_string(made) + ".usd");
            const float space = personal->getFreeUserSpace();
            if (std::string(c.expected) == "half") {
                EXPECT_LE(space, 2621440.0F);
                EXPECT_GT(space, 2621000.0F);
            } else if (std::string(c.expected) == "none") {
                EXPECT_EQ(space, 0.0F);
            } else {
                EXPECT_LT(space, 0.0F);
            }
        }
    }

} // namespace
} // namespace PLA
