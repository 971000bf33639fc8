#include "persistence/pla/cflatdevice.h"

#include "parameters/pari/paramids.h"
#include "persistence/pla/carchivebaseddevice.h"
#include "persistence/testing/cinternaldevicetest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace PLA {
namespace {

    using test::entryNode;
    using test::folderNode;
    using test::intProperty;

    constexpr const char* kSew = "INTERN_SEW_STITCHES";

    class CFlatDeviceTest : public test::CInternalDeviceTest {
    protected:
        void SetUp() override
        {
            CInternalDeviceTest::SetUp();
            start("INTERN_SEW_STITCHES\tCClassClass\t300\tIntern.oba\tINTERN_SEW_STITCHES\t.xml\t-\ttrue\t20\n");
            ASSERT_TRUE(storeCatalogue(kSew, 2, { folderNode("OverlockStitches", 3) }));
            ASSERT_TRUE(storeCatalogue(kSew, 3,
                { entryNode("a"), entryNode("b", { intProperty(PARI::ZEL_PERSISTENT_OBJECT_ID, 7) }),
                    folderNode("Sub", 4) }));
            ASSERT_TRUE(storeCatalogue(kSew, 4, { entryNode("c") }));
            overlock = new CArchiveBasedDevice(kSew, "OverlockStitches", 2, handler.get(), "SEW_DATA", -1);
            flat = new CFlatDevice("OverlockStitchesFlat", overlock.get());
        }

        MMU::CRcPtr<SDDI::ILogicDeviceProvider> overlock;
        MMU::CRcPtr<SDDI::ILogicDeviceProvider> flat;
    };

    TEST_F(CFlatDeviceTest, ListsEveryEntryBelowTheUnderlyingRootNumberedFromZero)
    {
        test::CAnswers answers;
        flat->openCatalog(&answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "folder OverlockStitchesFlat" });
        std::vector<std::string> listed;
        auto iterator = static_cast<PCC::CCatalogFolder&>(*answers.folder).getConstIterator();
        while (iterator.hasMore()) {
            const PCC::CCatalogNodePtr entry = iterator.next();
            listed.push_back(entry->getName() + " " + std::to_string(entry->getObjectId()));
        }
        EXPECT_EQ(listed, (std::vector<std::string> { "a 0", "b 1", "c 2" }));

        // A reader comes from the underlying device, for the entry it stands for.
        const PCC::CCatalogNodePtr b = static_cast<PCC::CCatalogFolder&>(*answers.folder).findChild("b");
        ASSERT_TRUE(b);
        flat->openCatalogEntryReader(b, &answers);
        EXPECT_EQ(answers.take(), std::vector<std::string> { "reader" });
        EXPECT_STREQ(answers.reader->getClassName(), "ARCHIVE_BASESD_DEVICE_READER");
    }

    TEST_F(CFlatDeviceTest, RefusesEveryChange)
    {
        test::CAnswers answers;
        flat->openCatalog(&answers);
        const PCC::CCatalogNodePtr root = answers.folder;
        const PCC::CCatalogNodePtr entry = static_cast<PCC::CCatalogFolder&>(*root).findChild("a");
        ASSERT_TRUE(entry);
        answers.take();
        const std::vector<std::pair<const char*, std::function<void()>>> requests = {
            { "create entry", [&] { flat->createCatalogEntry("n", nullptr, root, &answers); } },
            { "create folder", [&] { flat->createCatalogFolder("n", root, &answers); } },
            { "delete entry", [&] { flat->deleteCatalogEntry("a", root, &answers); } },
            { "delete folder", [&] { flat->deleteCatalogFolder("Sub", root, &answers); } },
            { "change entry", [&] { flat->changeCatalogEntry(entry, nullptr, false, &answers); } },
            { "writer", [&] { flat->openCatalogEntryWriter(entry, &answers); } },
            { "unique name", [&] { flat->makeUniqueEntryName(root, &answers); } },
        };
        for (const auto& [what, request] : requests) {
            SCOPED_TRACE(what);
            request();
            EXPECT_EQ(answers.take(), std::vector<std::string> { "error" });
        }
        EXPECT_EQ(test::namesOf(root), (std::vector<std::string> { "a", "b", "c" }));
    }

} // namespace
} // namespace PLA
