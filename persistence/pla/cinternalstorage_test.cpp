#include "persistence/pla/cinternalstorage.h"

#include "parameters/pari/paramids.h"
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/pla/cfilebaseddevice.h"
#include "persistence/testing/cinternaldevicetest.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PLA {
namespace {

    using test::boolProperty;
    using test::entryNode;
    using test::folderNode;
    using test::intProperty;

    constexpr const char* kSew = "INTERN_SEW_STITCHES";
    constexpr const char* kSewPath = "SEW_DATA\\INTERN_SEW_STITCHES";
    constexpr const char* kRows
        = "INTERN_SEW_STITCHES\tCClassClass\t300\tIntern.oba\tINTERN_SEW_STITCHES\t.xml\t-\ttrue\t20\n"
          "DECORATIVE\tCClassClass\t301\tDecorative.oba\tDecorative\t.xml\t-\ttrue\n";

    // A stored pattern.
    class CPattern : public SERI::IComplexType {
    public:
        const char* getClassName() const override { return "CPattern"; }
        void describe(SERI::ISerContext& sink) override
        {
            SERI::CSimpleAttribute<std::int32_t> n("N", &number);
            sink.addSimpleAttribute(n);
        }
        std::uint16_t getObjectId() const override { return id; }
        void setObjectId(std::uint16_t value) override { id = value; }
        std::uint16_t id = 0;
        std::int32_t number = 0;
    };

    class CInternalStorageTest : public test::CInternalDeviceTest {
    protected:
        // The sew tree: object 1 holds the top folder, object 2 "Decorative"
        // and "vsr 3", object 3 Decorative's entries.
        void startTree(const std::vector<test::CStoredNode>& decorative)
        {
            start(kRows);
            ASSERT_TRUE(storeCatalogue(kSew, 1, { folderNode(kSew, 2) }));
            ASSERT_TRUE(storeCatalogue(kSew, 2, { folderNode("Decorative", 3), folderNode("vsr 3", 4) }));
            ASSERT_TRUE(storeCatalogue(kSew, 3, decorative));
            ASSERT_TRUE(storeCatalogue(kSew, 4, {}));
        }
        PCC::CCatalogNodePtr open(SDDI::ILogicDeviceProvider& device)
        {
            test::CAnswers answers;
            device.openCatalog(&answers);
            return answers.folder;
        }
        bool patternStored(std::uint16_t id)
        {
            CPattern pattern;
            pattern.id = id;
            return handler->loadObject(pattern, "DECORATIVE");
        }
        void storePattern(std::uint16_t id)
        {
            CPattern pattern;
            pattern.id = id;
            PLAI::CAccessSynch synch;
            handler->storeObject(pattern, &synch, "DECORATIVE");
            synch.waitForCompletion();
            ASSERT_TRUE(synch.isSuccess());
        }
        CArchiveBasedDevice* device(const char* name, std::int32_t root = 2)
        {
            auto* made = new CArchiveBasedDevice(kSew, name, root, handler.get(), kSewPath, -1);
            mDevices.emplace_back(made);
            return made;
        }

        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> mDevices;
    };

    TEST_F(CInternalStorageTest, OpeningPicksTheRootObjectsChildOfTheDevicesNameWithoutRegardToCase)
    {
        startTree({});
        struct CCase {
            const char* device;
            std::int32_t root;
            std::vector<std::string> answers;
        };
        const CCase cases[] = {
            { kSew, 1, { "folder INTERN_SEW_STITCHES" } },
            { "VSR 3", 2, { "folder vsr 3" } },
            { "decorative", 2, { "folder Decorative" } },
            { "Quilt", 2, { "error" } },
            // A root object without children.
            { "Empty", 4, { "error" } },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.device);
            test::CAnswers answers;
            device(c.device, c.root)->openCatalog(&answers);
            EXPECT_EQ(answers.take(), c.answers);
        }
        EXPECT_TRUE(exceptions.take().empty());
    }

    TEST_F(CInternalStorageTest, TheFoldersBelowTheRootLoadTheirOwnObjects)
    {
        startTree({ entryNode("1", { intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 5) }), folderNode("Sub", 9) });
        const PCC::CCatalogNodePtr root = open(*device(kSew, 1));
        ASSERT_TRUE(root);
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "Decorative", "vsr 3" }));
        const PCC::CCatalogNodePtr decorative = static_cast<PCC::CCatalogFolder&>(*root).findChild("Decorative");
        ASSERT_TRUE(decorative);
        EXPECT_EQ(test::namesOf(decorative), (std::vector<std::string> { "1", "Sub" }));
        EXPECT_TRUE(exceptions.take().empty());

        // Object 9 was never stored.
        const PCC::CCatalogNodePtr sub = static_cast<PCC::CCatalogFolder&>(*decorative).findChild("Sub");
        ASSERT_TRUE(sub);
        EXPECT_TRUE(test::namesOf(sub).empty());
        EXPECT_EQ(traced("Catalog Sub was not loaded"), 1u);
        EXPECT_EQ(exceptions.take(), std::vector<std::string> { "3 Catalog Sub was not loaded" });
        EXPECT_TRUE(test::namesOf(sub).empty());
        EXPECT_TRUE(exceptions.take().empty()) << "not tried again until the children are released";
    }

    // A client (the UI's catalogue) may still hold and list a folder when the
    // device's last reference has gone (its passivation at shutdown).
    TEST_F(CInternalStorageTest, AFolderHeldPastItsDevicesEndStillListsItsStoredChildren)
    {
        startTree({ entryNode("1", { intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 5) }), folderNode("Sub", 4) });
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> gone(
            new CArchiveBasedDevice(kSew, kSew, 1, handler.get(), kSewPath, -1));
        const PCC::CCatalogNodePtr root = open(*gone);
        ASSERT_TRUE(root);
        const PCC::CCatalogNodePtr decorative = static_cast<PCC::CCatalogFolder&>(*root).findChild("Decorative");
        ASSERT_TRUE(decorative);
        auto* factory = dynamic_cast<CInternalCatalogNodeFactory*>(decorative->getChildNodeFactory());
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->getStorage(), gone.get());

        gone.reset();
        EXPECT_EQ(factory->getStorage(), nullptr);
        // Reloaded, as after a change: the folders made now get the link.
        root->getChildNodeFactory()->releaseChildren();
        factory->releaseChildren();
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "Decorative", "vsr 3" }));
        EXPECT_EQ(test::namesOf(decorative), (std::vector<std::string> { "1", "Sub" }));
        const PCC::CCatalogNodePtr sub = static_cast<PCC::CCatalogFolder&>(*decorative).findChild("Sub");
        ASSERT_TRUE(sub);
        EXPECT_TRUE(test::namesOf(sub).empty());
        EXPECT_TRUE(exceptions.take().empty());
    }

    TEST_F(CInternalStorageTest, AnUnloadableRootCatalogueAnswersAnError)
    {
        start(kRows);
        test::CAnswers answers;
        device(kSew, 7)->openCatalog(&answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
        EXPECT_EQ(traced("Catalog was not loaded"), 1u);
        EXPECT_EQ(exceptions.take(), std::vector<std::string> { "3 Catalog was not loaded" });
    }

    TEST_F(CInternalStorageTest, AFilterDropsOtherEntriesAndTheRestIsNumberedFromOne)
    {
        startTree({ entryNode("a", { boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true) }), entryNode("b"),
            folderNode("F", 9), entryNode("c", { boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, false) }),
            entryNode("d", { boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true) }) });
        // A root factory on Decorative's object.
        CArchiveBasedDevice* owner = device("Decorative", 3);
        MMU::CRcPtr<SDDI::CPropertySet> filter(new SDDI::CPropertySet);
        filter->addParameter(boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true));
        CArchiveBasedDeviceNodeFactory factory(filter.get(), owner);
        std::vector<std::string> listed;
        for (const PCC::CCatalogNodePtr& child : factory.getChildren()) {
            const PARI::CParameterPtr index = child->getProperty(PARI::ZEL_CATALOG_NODE_INDEX);
            listed.push_back(child->getName() + " " + std::to_string(index->getValue(PARI::LAYER_TEMP)->getInt()));
        }
        EXPECT_EQ(listed, (std::vector<std::string> { "a 1", "F 2", "d 3" }));
    }

    TEST_F(CInternalStorageTest, AFilteredOpeningIsFollowedByAnUnfilteredOne)
    {
        start("INTERN_EBY_DESIGNS\tCClassClass\t302\tEby.oba\tINTERN_EBY_DESIGNS\t.xml\t-\ttrue\t20\n");
        ASSERT_TRUE(storeCatalogue("INTERN_EBY_DESIGNS", 1, { folderNode("MyDesign", 2) }));
        ASSERT_TRUE(storeCatalogue("INTERN_EBY_DESIGNS", 2,
            { entryNode("x.exp", { boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true) }), entryNode("y.exp") }));
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> designs(
            new CFileBasedDevice("INTERN_EBY_DESIGNS", "MyDesign", 1, handler.get(), "EBY_DATA", ".exp", 100));
        MMU::CRcPtr<SDDI::CPropertySet> filter(new SDDI::CPropertySet);
        filter->addParameter(boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true));
        test::CAnswers answers;
        designs->openCatalogPF(filter.get(), &answers);
        EXPECT_EQ(test::namesOf(answers.folder), std::vector<std::string> { "x.exp" });
        designs->openCatalog(&answers);
        EXPECT_EQ(test::namesOf(answers.folder), (std::vector<std::string> { "x.exp", "y.exp" }));
    }

    TEST_F(CInternalStorageTest, CreatingAFolderOfAnExistingNameGivesNoneAndTakesNoId)
    {
        startTree({ folderNode("Old", 9) });
        const PCC::CCatalogNodePtr root = open(*device("Decorative"));
        ASSERT_TRUE(root);
        PCC::IChildNodeFactory* factory = root->getChildNodeFactory();
        EXPECT_FALSE(factory->createFolder("Old"));
        const PCC::CCatalogNodePtr made = factory->createFolder("New");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getObjectId(), 20) << "the first id the class hands out";
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "Old", "New" })) << "stored and read back";
        const PCC::CCatalogNodePtr stored = static_cast<PCC::CCatalogFolder&>(*root).findChild("New");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->getObjectId(), 20);
        EXPECT_TRUE(test::namesOf(stored).empty());
        EXPECT_TRUE(exceptions.take().empty()) << "the new folder's empty catalogue was stored";
    }

    TEST_F(CInternalStorageTest, CreatingAFolderWhoseCatalogueStoreFailsAnswersAnError)
    {
        startTree({});
        CArchiveBasedDevice* decorative = device("Decorative");
        const PCC::CCatalogNodePtr root = open(*decorative);
        ASSERT_TRUE(root);
        test::CAnswers answers;
        decorative->createCatalogFolder("Fine", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "folder Fine" });
        // A folder in place of the catalogue archive: storing the catalogue fails.
        std::filesystem::remove(data / "ClassCatalog.oba");
        std::filesystem::create_directory(data / "ClassCatalog.oba");
        decorative->createCatalogFolder("Lost", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
        decorative->createCatalogFolder("..", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" }) << "a name is never a path";
    }

    TEST_F(CInternalStorageTest, ChangingWithTheDeleteFlagRemovesTheStoredObjectFirst)
    {
        startTree({ entryNode("1", { intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 5) }) });
        storePattern(5);
        CArchiveBasedDevice* decorative = device("Decorative");
        const PCC::CCatalogNodePtr root = open(*decorative);
        ASSERT_TRUE(root);
        const PCC::CCatalogNodePtr entry = static_cast<PCC::CCatalogFolder&>(*root).findChild("1");
        ASSERT_TRUE(entry);

        // Whether the object was still there when the entry was answered.
        struct CWhen : test::CAnswers {
            std::function<bool()> stored;
            bool storedThen = true;
            void logicDeviceReceiveEntry(const PCC::CCatalogNodePtr& node) override
            {
                storedThen = stored();
                CAnswers::logicDeviceReceiveEntry(node);
            }
        } answers;
        answers.stored = [&] { return patternStored(5); };
        MMU::CRcPtr<SDDI::CPropertySet> change(new SDDI::CPropertySet);
        change->addParameter(boolProperty(PARI::ZEL_CATALOG_IS_READ_ONLY, true));
        decorative->changeCatalogEntry(entry, change.get(), true, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "entry 1" });
        EXPECT_FALSE(answers.storedThen);
        EXPECT_TRUE(answers.entry->isReadOnly());

        // Now there is no object to delete: the change is answered all the same.
        decorative->changeCatalogEntry(entry, change.get(), true, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "entry 1" });
    }

    TEST_F(CInternalStorageTest, ArchiveEntriesComeWithAnIdAndGoEvenWhenTheirObjectCannotBeDeleted)
    {
        startTree({ entryNode("1", { intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 5) }), entryNode("loose") });
        storePattern(5);
        const PCC::CCatalogNodePtr root = open(*device("Decorative"));
        ASSERT_TRUE(root);
        PCC::IChildNodeFactory* factory = root->getChildNodeFactory();

        EXPECT_FALSE(factory->createEntry("1")) << "the name is taken";
        const PCC::CCatalogNodePtr made = factory->createEntry("2");
        ASSERT_TRUE(made);
        EXPECT_EQ(CArchiveBasedDevice::objectIdOf(*made, "test", __LINE__), 1) << "the first id, none lost before";

        EXPECT_FALSE(factory->removeEntry("loose")) << "no object id";
        EXPECT_TRUE(factory->removeEntry("1"));
        EXPECT_FALSE(patternStored(5));
        // The stored object of "2" was never written: the failure is traced and the entry goes all the same.
        EXPECT_TRUE(factory->removeEntry("2"));
        EXPECT_EQ(traced("CArchiveBasedDeviceNodeFactory::removeEntry: 2 failed"), 1u);
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "loose" }));
        // And it stays gone once the folder's catalogue is read back.
        factory->releaseChildren();
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "loose" }));
    }

    TEST_F(CInternalStorageTest, ArchiveNamesAreNumbersAndFoldersAreNotRemoved)
    {
        startTree({});
        CArchiveBasedDevice* decorative = device("Decorative");
        const PCC::CCatalogNodePtr root = open(*decorative);
        ASSERT_TRUE(root);
        test::CAnswers answers;
        decorative->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name 1" });
        ASSERT_TRUE(storeCatalogue(kSew, 3, { entryNode("3"), entryNode("12"), entryNode("x") }));
        decorative->makeUniqueEntryName(root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "name 13" });

        decorative->deleteCatalogFolder("x", root, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
    }

} // namespace
} // namespace PLA
