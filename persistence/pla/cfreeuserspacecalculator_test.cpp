/*
 * Checks the user-space budget from two sides. One fixture puts files of known size on disk and
 * compares the byte sums and the cap by free disk space; the other publishes a limit parameter and
 * asks a device whose catalogue is built in memory with a chosen number of entries. The second one
 * needs the messaging worker, since the limit reaches the calculator as a parameter-changed
 * message.
 */
#include "persistence/pla/cfreeuserspacecalculator.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogentry.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/ilogicdeviceclientcb.h"
#include "persistence/testing/cdatafoldertest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PLA {
namespace {

    class CFreeUserSpaceTest : public test::CDataFolderTest {
    protected:
        // Writes exactly size bytes, so the expected sums can be read off the calls.
        void file(const std::string& name, std::size_t size) const
        {
            // Lets a name carry folders that do not exist yet, such as "deep/deeper"; for a plain
            // name the parent is the data folder itself.
            std::filesystem::create_directories((data / name).parent_path());
            data.folder().write(name, std::string(size, 'x'));
        }
    };

    TEST_F(CFreeUserSpaceTest, TheBudgetIsFiveMebibytesAtMostTheDisksFreeSpace)
    {
        // Nothing is stored yet, so the whole budget is left; this needs the fixture to report at
        // least that much free disk space.
        EXPECT_EQ(CFreeUserspaceCalculator::getBaseFreeUserSpace(), 5242880.0F);
        files.freeSpace = 1000;
        EXPECT_EQ(CFreeUserspaceCalculator::getBaseFreeUserSpace(), 1000.0F);
    }

    TEST_F(CFreeUserSpaceTest, PersonalFilesDesignsAndCombinationArchivesAreCountedWhereverTheyLie)
    {
        file("Personal/a.usd", 100);
        file("Personal/notes.txt", 10);
        file("x.exp", 200);
        file("deep/y.exp", 300);
        file("MyCombination.oba", 50);
        file("deep/deeper/MyCombination.oba", 60);
        // Not counted: another letter case, files that are no design.
        file("mycombination.oba", 70);
        file("z.txt", 40);
        // 100 + 10 from "Personal", where "notes.txt" counts too, 200 + 300 for the designs and 50
        // + 60 for the archives make 720.
        EXPECT_EQ(CFreeUserspaceCalculator::getUsedUserBytes(), 720);
        EXPECT_EQ(CFreeUserspaceCalculator::getBaseFreeUserSpace(), 5242880.0F - 720.0F);
    }

    TEST_F(CFreeUserSpaceTest, LinksAreNotFollowed)
    {
        // Lies outside the data folder, so its 500 bytes can enter the sum only through the link;
        // following it would give 505 instead of 5.
        const platform::testing::TempFolder elsewhere { "zel-far" };
        elsewhere.write("far.exp", std::string(500, 'x'));
        std::filesystem::create_directory_symlink(elsewhere.path(), data / "outside");
        // Points back at the data folder itself: a walk that followed it would come round to the
        // same link again and again.
        std::filesystem::create_directory_symlink(data.path(), data / "loop");
        file("near.exp", 5);
        EXPECT_EQ(CFreeUserspaceCalculator::getUsedUserBytes(), 5);
    }

    // A device of a fixed number of entries, two of them in a sub-folder.
    class CCountedDevice : public CFreeUserspaceCalculator::CInternalSpaceProvider {
    public:
        // Makes its nodes when they are first asked for, as a folder on disk would be listed.
        class CFactory : public PCC::IChildNodeFactory {
        public:
            explicit CFactory(int entries)
                : mEntries(entries)
            {
            }
            // Counting only reads children, so creating and removing are left without effect.
            PCC::CCatalogNodePtr createEntry(const std::string&, const PARI::IParameterSet&) override { return {}; }
            PCC::CCatalogNodePtr createEntry(const std::string&) override { return {}; }
            PCC::CCatalogNodePtr createFolder(const std::string&) override { return {}; }
            const TNodeList& getChildren() override
            {
                // Builds only while the list is empty, so repeated calls give the same nodes
                // instead of adding more; with 0 entries it stays empty.
                if (mChildren.empty() && mEntries > 0) {
                    // For 20 entries, 18 lie directly in the folder and 2 go into the sub-folder
                    // "f". The factory of "f" gets 2, which is not above 2, so it makes plain
                    // entries and the nesting ends there.
                    const int own = mEntries > 2 ? mEntries - 2 : mEntries;
                    for (int i = 0; i < own; ++i)
                        mChildren.emplace_back(new PCC::CCatalogEntry("e" + std::to_string(i), mOwner));
                    if (own < mEntries)
                        mChildren.emplace_back(new PCC::CCatalogFolder("f", mOwner, new CFactory(mEntries - own)));
                }
                return mChildren;
            }
            // An empty list makes the next getChildren build the nodes anew.
            void releaseChildren() override { mChildren.clear(); }
            bool removeEntry(const std::string&) override { return false; }
            bool removeFolder(const std::string&) override { return false; }
            bool storeChildren() override { return true; }

        private:
            int mEntries;
            TNodeList mChildren;
        };

        explicit CCountedDevice(int entries)
            : mEntries(entries)
        {
        }
        // Only opening the catalogue matters for the count, so the calls that change something do
        // nothing and answer nothing.
        void changeCatalogEntry(
            const PCC::CCatalogNodePtr&, SDDI::CPropertySet*, bool, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void createCatalogEntry(
            const std::string&, SDDI::CPropertySet*, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void createCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void deleteCatalogEntry(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        void deleteCatalogFolder(const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override
        {
        }
        std::string getName() override { return "MyCombination"; }
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        void openCatalog(SDDI::ILogicDeviceClientCB* callback) override
        {
            // Answers before returning, with a new root and a new factory each time, so one count
            // leaves nothing behind for the next.
            callback->logicDeviceReceiveFolder(
                PCC::CCatalogNodePtr(new PCC::CCatalogFolder("MyCombination", nullptr, new CFactory(mEntries))));
        }
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* callback) override
        {
            // The filter is ignored: both ways of opening give the same entries.
            openCatalog(callback);
        }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB*) override {}
        bool isAvailable() override { return true; }

    private:
        int mEntries;
    };

    class CLimitParameterTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            // The latest values outlive a single test. Clearing them before and after keeps a
            // published limit from reaching another test, and the check for "nothing published
            // yet" depends on it.
            PARI::resetLatestValues();
            FSAI::IAbstractFactory::registerInstance(&files);
        }
        void TearDown() override
        {
            // The registration holds the address of a member, so it has to end before the fixture
            // is destroyed.
            FSAI::IAbstractFactory::unregisterInstance(&files);
            PARI::resetLatestValues();
            WorkerFixture::TearDown();
        }
        void publish(std::int32_t value)
        {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_MAX_COMBINATION_FOLDERS, new PARI::CVariant(value))));
            // The value travels as a message, so the test waits for its delivery; asking earlier
            // could still see the old limit.
            oxf::test::settle();
        }

        // Has to stay declared before files, which is constructed from its path: members are built
        // in the order of their declaration.
        platform::testing::TempDataFolder data;
        test::CSpaceFactory files { data.path() };
    };

    TEST_F(CLimitParameterTest, TheLatestLimitCutsTheBudgetByTheEntriesBelowTheRoot)
    {
        MMU::CRcPtr<CCountedDevice> device(new CCountedDevice(20));
        EXPECT_EQ(device->getFreeUserSpace(), 5242880.0F) << "without a limit parameter";
        device->setLimitParameterId(PARI::ZEL_MAX_COMBINATION_FOLDERS);
        EXPECT_EQ(device->getFreeUserSpace(), 5242880.0F) << "nothing published yet";
        publish(80);
        // Gives 3932160. The data folder is empty, so the base is the full budget and does not cut
        // the result further.
        EXPECT_EQ(device->getFreeUserSpace(), 5242880.0F * 60.0F / 80.0F) << "20 entries, folders not counted";
        // 100 entries against the limit of 80 make the ratio -0.25; the shared provider clamps it,
        // so the answer is exactly 0.
        MMU::CRcPtr<CCountedDevice> full(new CCountedDevice(100));
        full->setLimitParameterId(PARI::ZEL_MAX_COMBINATION_FOLDERS);
        EXPECT_EQ(full->getFreeUserSpace(), 0.0F) << "over the limit, raised to nothing";
    }

} // namespace
} // namespace PLA
