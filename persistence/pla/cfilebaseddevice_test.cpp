/*
 * Checks the file-based device through its callback interface, with real files below a test data
 * folder. The fixture stores a root catalogue and builds the device; the tests then fill the
 * folder's child list and open the catalogue. Replies are collected in an answers object, which
 * hands over the entries, readers and writers for the next step. Results are checked both in the
 * node list and on disk, since an operation has to keep the two in agreement.
 */
#include "persistence/pla/cfilebaseddevice.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include "persistence/testing/cinternaldevicetest.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLA {
namespace {

    using test::entryNode;
    using test::folderNode;

    constexpr const char* kEby = "INTERN_EBY_DESIGNS";
    // The same directory appears with forward slashes where the tests look for files.
    constexpr const char* kPath = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";

    // A minimal complex type with one number, enough to compare a value before and after a round
    // trip.
    class CDesign : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CDesign"; }
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CSimpleAttribute<std::int32_t> n("Stitches", &stitches);
            sink.addSimpleAttribute(n);
        }
        std::uint16_t getObjectId() const override { return 1; }
        void setObjectId(std::uint16_t) override {}
        std::int32_t stitches = 0;
    };

    class CFileBasedDeviceTest : public test::CInternalDeviceTest {
    protected:
        void SetUp() override
        {
            CInternalDeviceTest::SetUp();
            start("INTERN_EBY_DESIGNS\tCClassClass\t300\tEby.oba\tINTERN_EBY_DESIGNS\t.xml\t-\ttrue\t20\n");
            // Object 3 is the root the device is built with. It lists the folder MyDesign, whose
            // own children are in object 7, so the tests store their child lists under 7.
            ASSERT_TRUE(storeCatalogue(kEby, 3, { folderNode("MyDesign", 7) }));
            std::filesystem::create_directories(data / "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign");
            // Built directly, so the extension .exp and the limit of 100 come from these arguments
            // and not from the line given to start. The name and free space tests depend on them.
            device = new CFileBasedDevice(kEby, "MyDesign", 3, handler.get(), kPath, ".exp", 100);
        }
        PCC::CCatalogNodePtr open()
        {
            test::CAnswers answers;
            device->openCatalog(&answers);
            // The returned pointer keeps the folder alive after the local answers are gone. It is
            // null if the device sent no folder, hence the assertions at the callers.
            return answers.folder;
        }

        MMU::CRcPtr<SDDI::ILogicDeviceProvider> device;
    };

    TEST_F(CFileBasedDeviceTest, NewNamesCountOnlyTheNamesWithTheFoldersStem)
    {
        struct CCase {
            std::vector<test::CStoredNode> children;
            const char* name;
        };
        // No children gives 1. Numbers 1 and 7 give 8, so the gap between them stays. Motif3.exp
        // has another stem and is ignored, so 2 leads to 3.
        const CCase cases[] = {
            { {}, "name MyDesign1.exp" },
            { { entryNode("MyDesign1.exp"), entryNode("MyDesign7.exp") }, "name MyDesign8.exp" },
            { { entryNode("Motif3.exp"), entryNode("MyDesign2.exp") }, "name MyDesign3.exp" },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Stored before the catalogue is opened, so the case is counted on its own children.
            ASSERT_TRUE(storeCatalogue(kEby, 7, c.children));
            const PCC::CCatalogNodePtr root = open();
            ASSERT_TRUE(root);
            test::CAnswers answers;
            device->makeUniqueEntryName(root, &answers);
            // The whole list is compared, so an additional reply would fail the test as well.
            EXPECT_EQ(answers.take(), std::vector<std::string> { c.name });
        }
    }

    TEST_F(CFileBasedDeviceTest, AnEntryIsWrittenAndReadBackAtOnePlaceAndGoesWithItsFile)
    {
        ASSERT_TRUE(storeCatalogue(kEby, 7, {}));
        const PCC::CCatalogNodePtr root = open();
        ASSERT_TRUE(root);
        test::CAnswers answers;
        device->createCatalogEntry("MyDesign1.exp", nullptr, root, &answers);
        ASSERT_TRUE(answers.entry);
        device->openCatalogEntryWriter(answers.entry, &answers);
        ASSERT_TRUE(answers.writer);
        CDesign written;
        // Differs from the default of 0, so a read that leaves the object untouched is noticed.
        written.stitches = 812;
        EXPECT_TRUE(answers.writer->write(written));
        const std::string file = "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/MyDesign1.exp";
        EXPECT_TRUE(exists(file));

        device->openCatalogEntryReader(answers.entry, &answers);
        ASSERT_TRUE(answers.reader);
        CDesign read;
        EXPECT_TRUE(answers.reader->read(read));
        EXPECT_EQ(read.stitches, 812);

        // Confirms the entry is listed first; otherwise the empty list after the deletion would
        // prove nothing.
        EXPECT_EQ(test::namesOf(root), std::vector<std::string> { "MyDesign1.exp" });
        device->deleteCatalogEntry("MyDesign1.exp", root, &answers);
        // Only the last reply belongs to the deletion; the earlier ones come from creating and
        // opening the entry.
        EXPECT_EQ(answers.take().back(), "success");
        EXPECT_FALSE(exists(file));
        EXPECT_TRUE(test::namesOf(root).empty());
    }

    // A design document is no complex type: it reads the entry's bytes itself.
    TEST_F(CFileBasedDeviceTest, APlainSerializableReadsTheEntrysBytes)
    {
        ASSERT_TRUE(storeCatalogue(kEby, 7, { entryNode("MyDesign1.exp") }));
        // The test writes the file itself, so the expected bytes do not depend on the device's
        // writer.
        write("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/MyDesign1.exp", std::string("\x80\x04", 2));
        const PCC::CCatalogNodePtr root = open();
        ASSERT_TRUE(root);
        test::CAnswers answers;
        device->openCatalogEntryReader(root->findEntry("MyDesign1.exp"), &answers);
        ASSERT_TRUE(answers.reader);
        // Has no describe method, so the read can succeed only through readFrom. Two different
        // bytes also show that their order is kept.
        struct CPlain : SERI::ISerializable {
            const char* getClassName() const override { return "CPlain"; }
            void readFrom(SERI::IInputStreamer& in) override
            {
                in.readUChar(&first);
                in.readUChar(&second);
            }
            void writeTo(SERI::IOutputStreamer&) override {}
            unsigned char first = 0;
            unsigned char second = 0;
        } plain;
        EXPECT_TRUE(answers.reader->read(plain));
        EXPECT_EQ(plain.first, 0x80);
        EXPECT_EQ(plain.second, 0x04);
    }

    // What a replacing save relies on: an entry written under one name takes
    // another over with its file, and never the name of another entry.
    TEST_F(CFileBasedDeviceTest, ANewNameMovesTheFileAndIsRefusedOverAnotherEntry)
    {
        ASSERT_TRUE(storeCatalogue(kEby, 7, {}));
        const PCC::CCatalogNodePtr root = open();
        ASSERT_TRUE(root);
        test::CAnswers answers;
        // Only the catalogue knows B.exp, as no file is written for it. The refusal below must
        // therefore come from the node names and not from a file in the way.
        device->createCatalogEntry("B.exp", nullptr, root, &answers);
        device->createCatalogEntry("A.exp.tmp", nullptr, root, &answers);
        ASSERT_TRUE(answers.entry);
        // Kept apart because later replies may replace the entry in answers, while both renames
        // must act on this node.
        const PCC::CCatalogNodePtr written = answers.entry;
        device->openCatalogEntryWriter(written, &answers);
        ASSERT_TRUE(answers.writer);
        CDesign design;
        EXPECT_TRUE(answers.writer->write(design));
        // Empties the replies collected so far, so that the rename calls return only their own.
        answers.take();
        const std::string folder = "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";
        auto rename = [&](const std::string& name) {
            const MMU::CRcPtr<SDDI::CPropertySet> naming(new SDDI::CPropertySet());
            naming->addParameterRef(
                PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_CATALOG_NODE_NAME, new PARI::CVariant(name))));
            device->changeCatalogEntry(written, naming.get(), false, &answers);
            return answers.take();
        };

        EXPECT_EQ(rename("B.exp"), std::vector<std::string> { "error" });
        // A refused rename must leave the file where it was.
        EXPECT_TRUE(exists(folder + "A.exp.tmp"));
        EXPECT_EQ(rename("A.exp"), std::vector<std::string> { "entry A.exp" });
        EXPECT_TRUE(exists(folder + "A.exp"));
        EXPECT_FALSE(exists(folder + "A.exp.tmp"));
        // The renamed entry keeps its place after B.exp, so it was changed in place and not
        // removed and added again.
        EXPECT_EQ(test::namesOf(open()), (std::vector<std::string> { "B.exp", "A.exp" }));
    }

    TEST_F(CFileBasedDeviceTest, TheFreeUserSpaceFollowsTheRootsChildrenAgainstTheLimit)
    {
        struct CCase {
            int children;
            float expected;
        };
        // With a limit of 100, one entry is worth 52428.8: 50 free places give 50 * 52428.8 =
        // 2621440, a full folder gives 0, and one entry too many gives -52428.8. The result is not
        // cut off at zero.
        for (const CCase& c : { CCase { 50, 2621440.0F }, CCase { 100, 0.0F }, CCase { 101, -52428.8F } }) {
            SCOPED_TRACE(c.children);
            std::vector<test::CStoredNode> children;
            for (int i = 0; i < c.children; ++i)
                children.push_back(entryNode("MyDesign" + std::to_string(i) + ".exp"));
            ASSERT_TRUE(storeCatalogue(kEby, 7, children));
            EXPECT_FLOAT_EQ(device->getFreeUserSpace(), c.expected);
        }
    }

} // namespace
} // namespace PLA
